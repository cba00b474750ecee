// The open and save dialogs of the main window and its panels, over QFileDialog, with the file-type
// lists they offer and the names the save dialogs propose. Every dialog goes through one replaceable
// function, so that tests can choose files from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// One entry of a dialog's file-type list: the text shown and its patterns ("*.jpg;*.jpeg").
struct s_FileFilter {
  const char* text;
  const char* pattern;
};
using TFileFilterList = std::vector<s_FileFilter>;

// The lists of the File menu.
const TFileFilterList& OpenFileFilters();     // File > Open: images and projects
const TFileFilterList& ImageFileFilters();    // images only
const TFileFilterList& ProjectFileFilters();  // File > Save As
const TFileFilterList& ExportFileFilters();   // File > Export image

// The flags every dialog of the main window passes (hide read-only, path and file must exist, sizable).
inline constexpr uint32_t kFileDialogFlags = 0x881804;
inline constexpr uint32_t kOverwritePrompt = 2;

// What a dialog is asked to show.
struct s_FileDialogRequest {
  bool save = false;
  QWidget* owner = nullptr;
  std::string initialFolder;  // empty: the dialog's own choice
  std::string proposedName;   // save only
  uint32_t flags = 0;
  const TFileFilterList* filters = nullptr;
};
// The chosen path, or nothing when the dialog was cancelled; `filterIndex` is the 1-based entry
// selected when it closed.
using TFileDialogFunction = std::function<std::optional<std::string>(const s_FileDialogRequest&, int& filterIndex)>;
// Replaces the dialogs with `function` (null restores the real ones); returns the previous one.
TFileDialogFunction SetFileDialogFunction(TFileDialogFunction function);

class CFileDialog {
 public:
  // Null when cancelled; the path stays valid until the next OpenFile.
  const char* OpenFile(QWidget* owner, const char* initialFolder, uint32_t flags, const TFileFilterList& filters,
                       int* filterIndex);
  // As OpenFile, proposing `proposedName`; an existing file is confirmed before it is chosen.
  const char* SaveFile(QWidget* owner, const char* initialFolder, const char* proposedName, uint32_t flags,
                       const TFileFilterList& filters, int* filterIndex);
};

// True for a project file: a name ending in ".tmvz", in any case.
bool IsProjectPath(const std::string& path);
// The folder (with its trailing '/') and the project name proposed for saving `documentName`
// (its base name + ".tmvz"); both empty for a name of 3 characters or fewer.
void ProposeProjectName(const std::string& documentName, std::string& folder, std::string& name);

// The folder and file name proposed for exporting `documentName` as an image: its own name for the
// extensions the export writes as they stand, else its base name + ".jpg"; both empty for a name of
// 3 characters or fewer.
void ProposeImageName(const std::string& documentName, std::string& folder, std::string& name);
// True when the file-name part of `path` (after its last '/') holds a '.'.
bool FileNameHasDot(const std::string& path);
// A chosen path whose file name has no '.' gets the extension of the file type picked in `filters`, the
// list the dialog showed (1-based entry); any other path, or a type the image writer does not take,
// stays as it is.
std::string CompleteImageName(const std::string& path, int filterIndex, const TFileFilterList& filters);
