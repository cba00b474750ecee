// The main window's start-up part for the frames and papers panels: their catalogues, built once
// from the fixed file names under the program folder's resource/ tree.
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "language/text_ids.h"
#include "platform/os/program_folder.h"

namespace {

constexpr int kPictureSide = 64;

struct s_FrameCategory {
  int32_t textId;
  const char* folder;
  int32_t firstPreview;
  int32_t files;
};

// In category order (the labels' Tags); the files are 001.pnx onwards, their previews numbered on.
constexpr s_FrameCategory kFrameCategories[] = {
    {LANG_RIGHTFRAME_FRAME_LOVE, "resource/frames/amore/", 30, 4},
    {LANG_RIGHTFRAME_FRAME_ARTNOUVEAU, "resource/frames/artnouveau/", 0, 4},
    {LANG_RIGHTFRAME_FRAME_CARDS, "resource/frames/carte/", 4, 4},
    {LANG_RIGHTFRAME_FRAME_FRIENDS, "resource/frames/friends/", 8, 4},
    {LANG_RIGHTFRAME_FRAME_OCCASIONS, "resource/frames/occasioni/", 20, 4},
    {LANG_RIGHTFRAME_FRAME_SIMPLE, "resource/frames/semplici/", 12, 4},
    {LANG_RIGHTFRAME_FRAME_BLURED, "resource/frames/sfumate/", 16, 4},
    {LANG_RIGHTFRAME_FRAME_VARIOUS, "resource/frames/vari/", 24, 5},
};
constexpr int32_t kFramePreviews = 34;  // 000.jpg to 033.jpg; 029 belongs to no frame

struct s_PaperCategory {
  int32_t category;
  int32_t textId;
  int32_t firstFile;
  int32_t lastFile;
};

constexpr s_PaperCategory kPaperCategories[] = {
    {1, LANG_RIGHTFRAME_PAPER_PAPERS, 1, 5},  {2, LANG_RIGHTFRAME_PAPER_WOOD, 6, 11},
    {3, LANG_RIGHTFRAME_PAPER_CHILD, 12, 17}, {4, LANG_RIGHTFRAME_PAPER_WALL, 18, 23},
    {5, LANG_RIGHTFRAME_PAPER_CANVAS, 24, 29}, {6, LANG_RIGHTFRAME_PAPER_VARIOUS, 30, 35},
};
constexpr int32_t kPaperIcons = 35;  // 001.jpg to 035.jpg

std::string Numbered(int32_t number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d.%s", number, extension);
  return name;
}

// The pictures first to last of `folder` into `list` (64 x 64); a missing or unreadable one keeps
// no place in the list. Per number: its index in the list, or -1.
std::vector<int32_t> LoadPictures(const std::string& folder, int32_t first, int32_t last, std::vector<QIcon>& list) {
  list.clear();
  std::vector<int32_t> index(static_cast<size_t>(last + 1), -1);
  // Read on a worker thread: a reader there leaves the window's progress bar and cursor alone,
  // which for pictures this small cost many times the decode.
  std::vector<QImage> pictures(static_cast<size_t>(last + 1));
  std::thread reader([&] {
    for (int32_t n = first; n <= last; ++n)
      pictures[static_cast<size_t>(n)] = LoadInterfacePicture(folder + Numbered(n, "jpg"));
  });
  reader.join();
  for (int32_t n = first; n <= last; ++n) {
    QImage& picture = pictures[static_cast<size_t>(n)];
    if (picture.isNull()) continue;
    if (picture.width() != kPictureSide || picture.height() != kPictureSide)
      picture = picture.scaled(kPictureSide, kPictureSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    index[static_cast<size_t>(n)] = static_cast<int32_t>(list.size());
    // Every pixel the reader gives is opaque: marked so, the pixmap skips its scan for alpha.
    if (picture.format() == QImage::Format_ARGB32) picture.reinterpretAsFormat(QImage::Format_RGB32);
    list.emplace_back(QPixmap::fromImage(picture));
  }
  return index;
}

}  // namespace

void TfrmMain::LoadFrameCatalogue() {
  TframeMainRight* right = frameMainRight;
  right->ClearFrameCatalogue();
  const std::string base = tvx::os::ProgramFolder();
  const std::vector<int32_t> index =
      LoadPictures("resource/frames/preview/", 0, kFramePreviews - 1, right->imglistFrame);
  for (int32_t c = 0; c < static_cast<int32_t>(std::size(kFrameCategories)); ++c) {
    const s_FrameCategory& category = kFrameCategories[c];
    for (int32_t f = 0; f < category.files; ++f) {
      const int32_t preview = category.firstPreview + f;
      const int32_t picture = index[static_cast<size_t>(preview)];
      right->AddFrameItem(c, category.textId, preview, picture, base + category.folder, Numbered(f + 1, "pnx"),
                          picture >= 0 ? 1 : 0);
    }
  }
}

void TfrmMain::LoadPaperCatalogue() {
  TframeMainRight* right = frameMainRight;
  right->ClearPaperCatalogue();
  const std::string folder = tvx::os::ProgramFolder() + "resource/papers/";
  const std::vector<int32_t> index = LoadPictures("resource/papers/icone/", 1, kPaperIcons, right->imglistPapers);
  for (const s_PaperCategory& category : kPaperCategories) {
    for (int32_t k = category.firstFile; k <= category.lastFile; ++k) {
      const int32_t picture = index[static_cast<size_t>(k)];
      right->AddPaperItem(category.category, category.textId, k, picture, folder, Numbered(k, "xtp"),
                          picture >= 0 ? 1 : 0);
    }
  }
}
