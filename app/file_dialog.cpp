/*
 * Asks the user for a file to open or save, and works out the names to propose and the extensions
 * to add. OpenFile and SaveFile pack their arguments into a request; RunDialog hands it to the
 * installed replacement function, or to a Qt dialog when there is none, and the chosen path is
 * kept in a static string whose characters the caller receives. The filter lists link the parts:
 * their order gives the 1-based filter index, which CompleteImageName later turns into an
 * extension, so a caller must pass it the same list as the dialog had.
 */
#include "app/file_dialog.h"

#include <QFileDialog>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace {

// An empty function means that the Qt dialog is used. The static is made on first use, so it is
// ready even for calls during program start.
TFileDialogFunction& CurrentDialog() {
  static TFileDialogFunction dialog;
  return dialog;
}

// "Text (*.a *.b)" for Qt, which reads the patterns from the parentheses at the end.
QString QtFilter(const s_FileFilter& filter) {
  // "PNG files(*.png)" with "*.png" becomes "PNG files(*.png) (*.png)"; semicolons between
  // patterns become the spaces Qt expects.
  QString patterns = QString::fromUtf8(filter.pattern);
  patterns.replace(';', ' ');
  return QString::fromUtf8(filter.text) + " (" + patterns + ")";
}

// `request.filters` must not be null. An empty list is accepted, since value(0) then gives an
// empty string instead of failing.
std::optional<std::string> ShowDialog(const s_FileDialogRequest& request, int& filterIndex) {
  QStringList filters;
  for (const s_FileFilter& filter : *request.filters) filters << QtFilter(filter);
  QFileDialog dialog(request.owner, QString(), QString::fromStdString(request.initialFolder));
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(0));
  if (request.save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.proposedName.empty()) dialog.selectFile(QString::fromStdString(request.proposedName));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Finds the chosen filter's place and counts it from 1; a filter that is not in the list (-1)
  // gives 0. Two identical entries would both report the first one's number.
  filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles().constFirst().toStdString();
}

// The index starts at 1, so a replacement that does not set it reports the first entry. The
// caller's variable is written only when a path was chosen.
std::optional<std::string> RunDialog(const s_FileDialogRequest& request, int* filterIndex) {
  int index = 1;
  std::optional<std::string> path =
      CurrentDialog() ? CurrentDialog()(request, index) : ShowDialog(request, index);
  if (path && filterIndex) *filterIndex = index;
  return path;
}

// The path last returned by each kind of dialog.
std::string& OpenPath() {
  static std::string path;
  return path;
}
std::string& SavePath() {
  static std::string path;
  return path;
}

}  // namespace

// Returns the function installed before, so that a caller can put it back later. Passing an empty
// function brings back the Qt dialog.
TFileDialogFunction SetFileDialogFunction(TFileDialogFunction function) {
  return std::exchange(CurrentDialog(), std::move(function));
}

// The order matters beyond the display: ImageFileFilters copies entries from here by position.
const TFileFilterList& OpenFileFilters() {
  static const TFileFilterList list = {
      {"All files supported",
       "*.bmp;*.tmvz;*.jpg;*.jpeg;*.pcx;*.png;*.tga;*.tif;*.tiff;*.pnm;*.pbm;*.pgm;*.ppm;*.psd;*.iff;*.hdr;*.ras;"
       "*.wmf;*.wbmp;*.dng;*.crw;*.cr2;*.nef;*.orf;*.pef;*.arw"},
      {"Bitmap files (*.bmp)", "*.bmp"},
      {"Tavrix Photo Ozm files (*.tmvz)", "*.tmvz"},
      {"JPEG files(*.jpg;*.jpeg)", "*.jpg;*.jpeg"},
      {"Digital Camera (*.dng;*.crw;*.cr2;*.nef;*.orf;*.pef;*.arw)", "*.dng;*.crw;*.cr2;*.nef;*.orf;*.pef;*.arw"},
      {"PCX files(*.pcx)", "*.pcx"},
      {"PNG files(*.png)", "*.png"},
      {"TGA files(*.tga)", "*.tga"},
      {"TIFF files(*.tiff;*.tif)", "*.tiff;*.tif"},
      {"PNM files(*.pnm;*.pbm;*.pgm;*.ppm)", "*.pnm;*.pbm;*.pgm;*.ppm"},
      {"Photoshop files(*.psd)", "*.psd"},
      {"Amiga Iff files(*.iff)", "*.iff"},
      {"HDRI files(*.hdr)", "*.hdr"},
      {"Sun Raster files(*.ras)", "*.ras"},
      {"Windows Meta files(*.wmf)", "*.wmf"},
      {"WBMP files(*.wbmp)", "*.wbmp"},
  };
  return list;
}

// Built once from the open list: its own first entry without *.tmvz, then the bitmap entry, then
// everything from position 3 on, which leaves out the project entry at position 2. The numbers
// shift by one as a result: JPEG is filter 4 in the open list and 3 here.
const TFileFilterList& ImageFileFilters() {
  static const TFileFilterList list = [] {
    const TFileFilterList& open = OpenFileFilters();
    TFileFilterList images = {{"All files supported",
                               "*.bmp;*.jpg;*.jpeg;*.pcx;*.png;*.tga;*.tif;*.tiff;*.pnm;*.pbm;*.pgm;*.ppm;*.psd;*.iff;"
                               "*.hdr;*.ras;*.wmf;*.wbmp;*.dng;*.crw;*.cr2;*.nef;*.orf;*.pef;*.arw"},
                              open[1]};
    images.insert(images.end(), open.begin() + 3, open.end());
    return images;
  }();
  return list;
}

const TFileFilterList& ProjectFileFilters() {
  static const TFileFilterList list = {{"All files supported ( *.tmvz )", "*.tmvz"},
                                       {"Tavrix Photo Ozm Project files (*.tmvz)", "*.tmvz"}};
  return list;
}

const TFileFilterList& ExportFileFilters() {
  static const TFileFilterList list = {
      {"All files supported", "*.bmp;*.jpg;*.jpeg;*.pcx;*.png;*.tga;*.tif;*.tiff;*.pnm;*.pbm;*.pgm;*.ppm;*.wmf;*.wbmp"},
      {"Bitmap files (*.bmp)", "*.bmp"},
      {"JPEG files(*.jpg;*.jpeg)", "*.jpg;*.jpeg"},
      {"PCX files(*.pcx)", "*.pcx"},
      {"PNG files(*.png)", "*.png"},
      {"TGA files(*.tga)", "*.tga"},
      {"TIFF files(*.tiff;*.tif)", "*.tiff;*.tif"},
      {"PNM files(*.pnm;*.pbm;*.pgm;*.ppm)", "*.pnm;*.pbm;*.pgm;*.ppm"},
      {"Windows Meta files(*.wmf)", "*.wmf"},
      {"WBMP files(*.wbmp)", "*.wbmp"},
  };
  return list;
}

// Returns null when the user cancels. Otherwise the pointer stays valid until the next successful
// OpenFile, which overwrites the string, so a caller that needs the path longer must copy it.
const char* CFileDialog::OpenFile(QWidget* owner, const char* initialFolder, uint32_t flags,
                                  const TFileFilterList& filters, int* filterIndex) {
  s_FileDialogRequest request;
  request.owner = owner;
  request.initialFolder = initialFolder ? initialFolder : "";
  request.flags = flags;
  request.filters = &filters;
  std::optional<std::string> path = RunDialog(request, filterIndex);
  if (!path) return nullptr;
  OpenPath() = *path;
  return OpenPath().c_str();
}

// Follows OpenFile but keeps its path in a string of its own, so saving does not disturb a pointer
// obtained from OpenFile.
const char* CFileDialog::SaveFile(QWidget* owner, const char* initialFolder, const char* proposedName, uint32_t flags,
                                  const TFileFilterList& filters, int* filterIndex) {
  s_FileDialogRequest request;
  request.save = true;
  request.owner = owner;
  request.initialFolder = initialFolder ? initialFolder : "";
  request.proposedName = proposedName ? proposedName : "";
  // The overwrite prompt is requested whatever flags the caller passes.
  request.flags = flags | kOverwritePrompt;
  request.filters = &filters;
  std::optional<std::string> path = RunDialog(request, filterIndex);
  if (!path) return nullptr;
  SavePath() = *path;
  return SavePath().c_str();
}

// Ignores case in the path, so "A.TMVZ" matches. Only the path's characters are lowered, which is
// why the constant must be lower case.
bool IsProjectPath(const std::string& path) {
  static constexpr char kExtension[] = ".tmvz";
  // The terminating zero is not counted, which leaves 5 characters.
  constexpr size_t n = sizeof kExtension - 1;
  // Without this test, end() - n would point before the start of a shorter path.
  if (path.size() < n) return false;
  return std::equal(path.end() - n, path.end(), kExtension,
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

namespace {

// Splits a document name into its folder (with the trailing '/'), base name and extension (from the
// last dot of the file name, lower case); false for a name of 3 characters or fewer.
bool SplitDocumentName(const std::string& documentName, std::string& folder, std::string& base,
                       std::string& extension) {
  // "/p/My.Photo.JPG" splits into "/p/", "My.Photo" and ".jpg". A refused name leaves the three
  // outputs untouched.
  if (documentName.size() <= 3) return false;
  const size_t slash = documentName.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : documentName.substr(0, slash + 1);
  base = slash == std::string::npos ? documentName : documentName.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  extension = dot == std::string::npos ? std::string() : base.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The base is cut last, because the extension was copied out of it.
  if (dot != std::string::npos) base.erase(dot);
  return true;
}

}  // namespace

// Swaps the extension for the project's: "/p/a.jpg" gives "/p/" and "a.tmvz". A name too short to
// split leaves both outputs empty. They are cleared first, so neither may be the same string as
// `documentName`.
void ProposeProjectName(const std::string& documentName, std::string& folder, std::string& name) {
  folder.clear();
  name.clear();
  std::string base, extension;
  if (!SplitDocumentName(documentName, folder, base, extension)) return;
  name = base + ".tmvz";
}

// Keeps a name whose extension is in the list below and turns any other into a JPEG name:
// "/a/Pic.PNG" stays "Pic.PNG", while "/a/raw.nef" becomes "raw.jpg".
void ProposeImageName(const std::string& documentName, std::string& folder, std::string& name) {
  folder.clear();
  name.clear();
  std::string base, extension;
  if (!SplitDocumentName(documentName, folder, base, extension)) return;
  static const char* const kKept[] = {".bmp", ".jpg", ".jpeg", ".pcx", ".tga", ".tif", ".png", ".pnm"};
  const bool kept = std::find(std::begin(kKept), std::end(kKept), extension) != std::end(kKept);
  // A kept name is taken from the original text after the folder, since `extension` has lost its
  // upper case.
  name = kept ? documentName.substr(folder.size()) : base + ".jpg";
}

// A dot anywhere in the file name counts, even a first or last one; without a slash the whole path
// is searched.
bool FileNameHasDot(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

// With the export list, "pic" and filter 3 (JPEG) give "pic.jpg", while filter 1, or an index
// outside the list, returns "pic" unchanged.
std::string CompleteImageName(const std::string& path, int filterIndex, const TFileFilterList& filters) {
  // Only the file name counts: a dot in a folder name ("~/my.photos/x") still gets its extension.
  if (FileNameHasDot(path)) return path;
  // Entry 1 of every list is "all files"; an entry gives the first of its extensions that the image
  // writer takes (a JPEG entry ".jpg", a TIFF one ".tif"); an entry with none of them gives nothing.
  if (filterIndex < 2 || static_cast<size_t>(filterIndex) > filters.size()) return path;
  // The spelling decides which pattern wins: in "*.tiff;*.tif" the first is not listed, so the
  // search goes on to ".tif".
  static const char* const kWritten[] = {".bmp", ".jpg", ".pcx", ".png", ".tga", ".tif", ".pnm"};
  const std::string patterns = filters[static_cast<size_t>(filterIndex - 1)].pattern;
  size_t start = 0;
  while (start < patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    const std::string pattern = patterns.substr(start, end - start);
    // A pattern must be a star with something after it; dropping the star from "*.png" leaves
    // ".png".
    if (pattern.size() > 1 && pattern[0] == '*') {
      const std::string extension = pattern.substr(1);
      if (std::find(std::begin(kWritten), std::end(kWritten), extension) != std::end(kWritten)) return path + extension;
    }
    // After the last pattern this lies beyond the end of the text, which ends the loop.
    start = end + 1;
  }
  return path;
}
