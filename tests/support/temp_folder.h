// A temporary folder removed with its contents when the object goes.
#pragma once

#include <string>

namespace tvx::test {

class TempFolder {
 public:
  explicit TempFolder(const std::string& tag = "t");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }  // with a trailing '/'
  // Makes this folder the program folder (restored to the previous one by the destructor).
  void MakeProgramFolder();
  // Number of entries in a subfolder (0 when it does not exist).
  int CountFiles(const std::string& sub) const;

 private:
  std::string path_;
  std::string previousProgramFolder_;
  bool isProgramFolder_ = false;
};

}  // namespace tvx::test
