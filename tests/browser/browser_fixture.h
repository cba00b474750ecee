// Folder trees made in a temporary folder, roots that point at them, and pictures written by our
// own writer.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/browser/folder_roots.h"
#include "formats/file_format.h"
#include "support/temp_folder.h"
#include "surface/surface_data.h"

namespace tvx::test {

namespace fs = std::filesystem;

class TestRoots : public IFolderRoots {
 public:
  TestRoots(std::vector<TFolderRoot> folders, std::vector<TFolderRoot> volumes)
      : folders_(std::move(folders)), volumes_(std::move(volumes)) {}
  std::vector<TFolderRoot> UserFolders() override { return folders_; }
  std::string ComputerName() override { return "testhost"; }
  std::vector<TFolderRoot> Volumes() override { return volumes_; }

 private:
  std::vector<TFolderRoot> folders_;
  std::vector<TFolderRoot> volumes_;
};

inline void MakeFolders(const std::string& base, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) fs::create_directories(base + folder);
}

inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A picture of one colour (0xAARRGGBB as stored, B G R A in memory) saved by the format of the name.
inline void WritePicture(const std::string& path, int width, int height, uint32_t color) {
  CSurfaceData* surface = new CSurfaceData(width, height, 4, CMemManager::ModeRam);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) std::memcpy(surface->GetPixelPtr(x, y), &color, 4);
  CFileFormat writer;
  ASSERT_EQ(writer.Save(surface, path.c_str()), FMT_OK) << path;
  delete surface;
}

// Lets the user-interface thread run until `done` holds (at most a few seconds).
inline bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

}  // namespace tvx::test
