/*
 * Checks the frames and papers panels from their catalogues to the engine, using pictures written
 * into a temporary program folder and, at the end, the pictures the build generates. The fixture
 * wraps the command spy of its base class, so a test clicks a label or button and then reads the
 * command numbers from sent and the paths from loads. A catalogue has to be loaded after its
 * pictures are written, because loading decides which items get an image and are enabled. The
 * content tests at the end read the generated files directly, without a window.
 */
#include <QCoreApplication>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/retouch_test_support.h"
#include "controls/my_button.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"
#include "engine/paper.h"
#include "engine/tavrix_ozm.h"
#include "engine/transform.h"
#include "formats/format_codes.h"
#include "formats/jpg.h"
#include "formats/pcx.h"
#include "formats/png.h"
#include "platform/os/program_folder.h"
#include "surface/surface_data.h"

namespace tvx::test {
namespace {

// Pads the number to three digits, so "resource/papers/icone/" and 6 give
// "resource/papers/icone/006.jpg". The folder has to end in a slash, and snprintf cuts a result
// longer than 63 characters.
std::string Numbered(const char* folderName, int32_t n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%03d.jpg", folderName, n);
  return name;
}

// The window with a spy that also keeps the path of the frame and paper loads and the paper's ratio.
class FramesPapersTest : public RetouchPanelTest {
 protected:
  // hasPath keeps a null parameter, which the panel sends to remove a frame or paper, apart from a
  // path that is merely empty. The path is copied into a string, so it can be compared after the
  // command has returned.
  struct s_Load {
    int32_t id;
    bool hasPath;
    std::string path;
  };
  void SetUp() override {
    RetouchPanelTest::SetUp();
    // The spy of the base class is copied before the member is replaced, and the new one calls it
    // first. Without that call sent would stay empty, and Ids, Count and Last with it.
    auto spy = window->commandSpy;
    window->commandSpy = [this, spy](int32_t id, const s_CommandParams& p) {
      spy(id, p);
      if (id == 138 || id == 149) loads.push_back({id, p.p1 != nullptr, p.p1 ? static_cast<const char*>(p.p1) : ""});
      if (id == 144 && p.p1) ratios.push_back(*static_cast<const float*>(p.p1));
    };
  }
  // A small picture of one colour written with our own writers under the program folder.
  void WritePicture(const std::string& relative, int32_t side, bool png = false) {
    // The four bytes of a pixel become 40, 100, 160 and 255: x % 4 picks the channel and the
    // fourth is full alpha. A failed assertion here leaves only this helper; the calling test runs
    // on.
    const std::string path = folder.Path() + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto* surface = new CSurfaceData(side, side, 4);
    surface->MapPixels();
    for (int32_t y = 0; y < side; ++y) {
      uint8_t* row = surface->GetRowPtr(y);
      for (int32_t x = 0; x < 4 * side; ++x) row[x] = static_cast<uint8_t>(x % 4 == 3 ? 255 : 40 + x % 4 * 60);
    }
    surface->UnmapPixels();
    const int result = png ? CFormat_PNG().Save(surface, path.c_str()) : CFormat_JPG().Save(surface, path.c_str());
    // Freed before the assertion, which returns from the function when the save failed.
    delete surface;
    ASSERT_EQ(result, FMT_OK) << path;
  }
  void WriteBytes(const std::string& relative, const std::string& bytes) {
    const std::string path = folder.Path() + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps the bytes exactly as given. The unnamed stream closes at the end of the
    // statement, so the file is complete before a catalogue is loaded.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void Open(const char* panel) {
    TMyGroupBox* box = right->Panel(panel);
    ASSERT_NE(box, nullptr);
    // Calls the handler directly with the group box as sender, in place of a mouse click on its
    // header.
    right->OpenClick(box);
  }
  std::vector<bool> Visible(const std::array<QToolButton*, 6>& buttons) const {
    std::vector<bool> shown;
    // Asks for isHidden, not isVisible: a button inside a window that was not shown is not
    // visible, even when the panel means to show it.
    for (QToolButton* b : buttons) shown.push_back(!b->isHidden());
    return shown;
  }
  void Click(TMyStaticText* label) { label->OnClick(label); }
  // The panel's commands, without the one the tool switch sends when the frame's handles go (159).
  std::vector<int32_t> Commands() const {
    // Filters a copy, so sent still holds 159 for a test that looks there.
    std::vector<int32_t> ids = Ids();
    std::erase(ids, 159);
    return ids;
  }

  // Grows with each 138 and 149 command and is not emptied by sent.clear(). That is why later
  // steps of a test look at loads.back().
  std::vector<s_Load> loads;
  std::vector<float> ratios;
};

// Two of the four preview files can be decoded, so the image list gets two entries. imageIndex
// counts decoded pictures, not files: preview 000 gets 0 and preview 030 gets 1, although the item
// using 030 stands in the first category.
TEST_F(FramesPapersTest, FrameCatalogueFollowsItsTableAndSkipsMissingOrUnreadablePreviews) {
  WritePicture("resource/frames/preview/000.jpg", 64);
  WritePicture("resource/frames/preview/030.jpg", 80);  // another size is fitted to the list
  WriteBytes("resource/frames/preview/004.jpg", "not a picture at all");
  WriteBytes("resource/frames/preview/008.jpg", std::string("\xFF\xD8\xFF", 3));  // a JPEG cut short
  window->LoadFrameCatalogue();
  EXPECT_EQ(right->imglistFrame.size(), 2u);
  // Seven categories of four frames and one of five make 33 items; the last two of the ten slots
  // stay empty.
  EXPECT_EQ(right->FrameItemCount, (std::array<int32_t, 10>{4, 4, 4, 4, 4, 4, 4, 5, 0, 0}));
  const std::string base = tvx::os::ProgramFolder();
  const auto& amore = right->FrameItems[0][0];
  EXPECT_EQ(amore.textId, 594);
  EXPECT_EQ(amore.previewNumber, 30);
  EXPECT_EQ(amore.imageIndex, 1);
  EXPECT_EQ(amore.enabled, 1);
  EXPECT_EQ(amore.folder, base + "resource/frames/amore/");
  EXPECT_EQ(amore.fileName, "001.pnx");
  EXPECT_EQ(right->FrameItems[1][0].imageIndex, 0);  // art nouveau's first: preview 000
  // Preview numbers, files and folders of the other categories; unreadable previews count as missing.
  struct s_Row {
    int32_t category, position, textId, preview;
    const char* folderName;
    const char* file;
  };
  // The file number is the position plus one, while the preview number runs on from a start of the
  // category's own. Position 3 with preview 23 puts the start of occasioni at 20, and position 4
  // with preview 28 puts that of vari at 24.
  for (const s_Row& row : {s_Row{2, 0, 596, 4, "carte", "001.pnx"}, s_Row{3, 0, 597, 8, "friends", "001.pnx"},
                           s_Row{4, 3, 598, 23, "occasioni", "004.pnx"}, s_Row{5, 1, 599, 13, "semplici", "002.pnx"},
                           s_Row{6, 2, 600, 18, "sfumate", "003.pnx"}, s_Row{7, 4, 601, 28, "vari", "005.pnx"},
                           s_Row{1, 3, 595, 3, "artnouveau", "004.pnx"}, s_Row{0, 3, 594, 33, "amore", "004.pnx"}}) {
    const auto& item = right->FrameItems[static_cast<size_t>(row.category)][static_cast<size_t>(row.position)];
    EXPECT_EQ(item.textId, row.textId) << row.folderName;
    EXPECT_EQ(item.previewNumber, row.preview) << row.folderName;
    EXPECT_EQ(item.imageIndex, -1) << row.folderName;
    EXPECT_EQ(item.enabled, 0) << row.folderName;
    EXPECT_EQ(item.folder, base + "resource/frames/" + row.folderName + "/");
    EXPECT_EQ(item.fileName, row.file);
  }
  // Built again from an empty folder: every item disabled without a picture, the list empty.
  std::filesystem::remove_all(folder.Path() + "resource");
  // The second load has to drop what the first one stored. An imageIndex kept from before would
  // point into a list that is now empty.
  window->LoadFrameCatalogue();
  EXPECT_TRUE(right->imglistFrame.empty());
  EXPECT_EQ(right->FrameItemCount[7], 5);
  for (int32_t c = 0; c < 8; ++c) {
    for (int32_t i = 0; i < right->FrameItemCount[static_cast<size_t>(c)]; ++i) {
      EXPECT_EQ(right->FrameItems[static_cast<size_t>(c)][static_cast<size_t>(i)].imageIndex, -1);
      EXPECT_EQ(right->FrameItems[static_cast<size_t>(c)][static_cast<size_t>(i)].enabled, 0);
    }
  }
}

// Papers are numbered straight through the categories, and the same number names both icon and
// file. Category 1 holds 1 to 5 and the others six each, so category 3 starts at 12 and its
// position 5 is paper 17. Category 0 is the "none" label and has no items.
TEST_F(FramesPapersTest, PaperCatalogueNumbersIconsLikeFiles) {
  WritePicture(Numbered("resource/papers/icone/", 1), 64);
  WritePicture(Numbered("resource/papers/icone/", 35), 64);
  // An empty file exists but cannot be decoded. Paper 6 therefore keeps -1, and icon 35 takes
  // index 1, not 2.
  WriteBytes(Numbered("resource/papers/icone/", 6), "");
  window->LoadPaperCatalogue();
  EXPECT_EQ(right->imglistPapers.size(), 2u);
  EXPECT_EQ(right->PaperItemCount, (std::array<int32_t, 10>{0, 5, 6, 6, 6, 6, 6, 0, 0, 0}));
  // Unlike the frames, the papers of all categories share one folder.
  const std::string folderPath = tvx::os::ProgramFolder() + "resource/papers/";
  struct s_Row {
    int32_t category, position, textId, number, imageIndex;
    const char* file;
  };
  for (const s_Row& row : {s_Row{1, 0, 648, 1, 0, "001.xtp"}, s_Row{1, 4, 648, 5, -1, "005.xtp"},
                           s_Row{2, 0, 649, 6, -1, "006.xtp"}, s_Row{3, 5, 650, 17, -1, "017.xtp"},
                           s_Row{4, 0, 651, 18, -1, "018.xtp"}, s_Row{5, 5, 652, 29, -1, "029.xtp"},
                           s_Row{6, 5, 653, 35, 1, "035.xtp"}}) {
    const auto& item = right->PaperItems[static_cast<size_t>(row.category)][static_cast<size_t>(row.position)];
    EXPECT_EQ(item.textId, row.textId) << row.file;
    EXPECT_EQ(item.previewNumber, row.number) << row.file;
    EXPECT_EQ(item.imageIndex, row.imageIndex) << row.file;
    EXPECT_EQ(item.enabled, row.imageIndex >= 0 ? 1 : 0) << row.file;
    EXPECT_EQ(item.folder, folderPath);
    EXPECT_EQ(item.fileName, row.file);
  }
}

// A category holds ten items and there are ten categories. Of twelve additions the last two are
// dropped, so slot 9 still has preview 9 and not 11; the categories 10 and -1 are ignored.
TEST_F(FramesPapersTest, AddingBeyondACategoryKeepsNothing) {
  right->ClearFrameCatalogue();
  for (int32_t i = 0; i < 12; ++i) right->AddFrameItem(2, 596, i, -1, "f/", "x.pnx", 0);
  right->AddFrameItem(10, 596, 0, -1, "f/", "x.pnx", 0);
  right->AddFrameItem(-1, 596, 0, -1, "f/", "x.pnx", 0);
  EXPECT_EQ(right->FrameItemCount, (std::array<int32_t, 10>{0, 0, 10, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(right->FrameItems[2][9].previewNumber, 9);
}

TEST_F(FramesPapersTest, OpeningTheFramePanelShowsLoveAndLabelsMoveTheChosenLook) {
  // Previews 030 and 024 belong to the first items of categories 0 and 7, so in both categories
  // just the first button is enabled with a picture.
  WritePicture("resource/frames/preview/030.jpg", 64);
  WritePicture("resource/frames/preview/024.jpg", 64);
  window->LoadFrameCatalogue();
  window->toolbutCategorieClick(window->WorkspaceButton(wsRetouch));
  // Category 7 is chosen before the panel opens; otherwise the check that opening goes back to
  // category 0 would prove nothing.
  Click(right->stFrameCat[7]);
  Open("gbFrame");
  // Opening shows the first category again.
  EXPECT_EQ(GetTag(right->toolbarFrames), 0);
  // Visibility follows the number of items and enabling follows the preview: button 1 is shown,
  // but disabled and without an icon.
  EXPECT_EQ(Visible(right->toolbutFrame), (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_TRUE(right->toolbutFrame[0]->isEnabled());
  EXPECT_FALSE(right->toolbutFrame[0]->icon().isNull());
  EXPECT_FALSE(right->toolbutFrame[1]->isEnabled());
  EXPECT_TRUE(right->toolbutFrame[1]->icon().isNull());
  EXPECT_EQ(right->toolbutFrame[0]->toolTip(), QString(window->GetLangText(594)));
  TMyStaticText* love = right->stFrameCat[0];
  EXPECT_TRUE(love->Selected());
  EXPECT_EQ(love->size(), QSize(128, 26));
  EXPECT_EQ(love->Alignment, taCenter);
  EXPECT_TRUE(love->Font().Bold);
  EXPECT_EQ(love->ColorHi(), 0x20B4E2);
  // Another label takes the chosen look; the various category shows five buttons, never the sixth.
  Click(right->stFrameCat[7]);
  EXPECT_EQ(GetTag(right->toolbarFrames), 7);
  EXPECT_EQ(Visible(right->toolbutFrame), (std::vector<bool>{true, true, true, true, true, false}));
  EXPECT_TRUE(right->toolbutFrame[0]->isEnabled());
  EXPECT_EQ(right->toolbutFrame[4]->toolTip(), QString(window->GetLangText(601)));
  EXPECT_TRUE(right->stFrameCat[7]->Selected());
  EXPECT_FALSE(love->Selected());
  // The old label has to lose the whole chosen look: size, alignment, bold and colour all go back.
  EXPECT_EQ(love->size(), QSize(118, 22));
  EXPECT_EQ(love->Alignment, taLeftJustify);
  EXPECT_FALSE(love->Font().Bold);
  EXPECT_EQ(love->ColorHi(), 0xC4C4C4);
  EXPECT_FALSE(right->butFrameLoad->isEnabled());
}

TEST_F(FramesPapersTest, OpeningThePaperPanelShowsPapersAndNoneOnlyRemovesThePaper) {
  window->LoadPaperCatalogue();
  window->toolbutCategorieClick(window->WorkspaceButton(wsArt));
  Open("gbPaper");
  // The panel opens on category 1, since label 0 stands for no paper and has no buttons to show.
  EXPECT_EQ(GetTag(right->toolbarPapers), 1);
  EXPECT_EQ(Visible(right->toolbutPaper), (std::vector<bool>{true, true, true, true, true, false}));
  EXPECT_FALSE(right->toolbutPaper[0]->isEnabled());  // no icons in this folder
  EXPECT_TRUE(right->stPaper[1]->Selected());
  Click(right->stPaper[2]);
  EXPECT_EQ(Visible(right->toolbutPaper), std::vector<bool>(6, true));
  EXPECT_EQ(right->toolbutPaper[5]->toolTip(), QString(window->GetLangText(649)));
  EXPECT_FALSE(right->stPaper[1]->Selected());
  EXPECT_EQ(right->stPaper[1]->size(), QSize(118, 22));
  // Starts from tool mode 705, the one a frame button sets, so that the return to mode 0 can be
  // seen. The list is cleared afterwards to drop whatever this switch sent.
  window->SetToolMode(705, 0);
  sent.clear();
  Click(right->stPaper[0]);
  EXPECT_EQ(Commands(), (std::vector<int32_t>{138}));
  ASSERT_EQ(loads.size(), 1u);
  // Removing a paper is the load command 138 with a null path, not a command of its own.
  EXPECT_FALSE(loads[0].hasPath);
  EXPECT_EQ(window->GetToolMode(), 0);
  // The labels and the tool bar stay as they were.
  EXPECT_EQ(GetTag(right->toolbarPapers), 2);
  EXPECT_TRUE(right->stPaper[2]->Selected());
  EXPECT_FALSE(right->stPaper[0]->Selected());
}

TEST_F(FramesPapersTest, FrameButtonsSendTheirCommands) {
  window->LoadFrameCatalogue();
  Click(right->stFrameCat[3]);
  sent.clear();
  // Button 2 of category 3 stands for the third file of friends, 003.pnx. The load 149 has to come
  // before 148.
  right->toolbutFrame_Click(right->toolbutFrame[2]);
  EXPECT_EQ(Commands(), (std::vector<int32_t>{149, 148}));
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].path, tvx::os::ProgramFolder() + "resource/frames/friends/003.pnx");
  EXPECT_EQ(window->GetToolMode(), 705);
  // Clear removes the frame and leaves the tool; Reset fits it again; Apply ends the tool first.
  sent.clear();
  right->butFrameClear->OnClick(right->butFrameClear);
  EXPECT_EQ(Commands(), (std::vector<int32_t>{149}));
  EXPECT_FALSE(loads.back().hasPath);
  EXPECT_EQ(window->GetToolMode(), 705);
  sent.clear();
  right->butFrameReset->OnClick(right->butFrameReset);
  EXPECT_EQ(Commands(), (std::vector<int32_t>{152}));
  sent.clear();
  right->butFrameApply->OnClick(right->butFrameApply);
  EXPECT_EQ(Commands(), (std::vector<int32_t>{150}));
  EXPECT_EQ(window->GetToolMode(), 0);
  // No sender, or a button beyond the category's items, sends nothing.
  sent.clear();
  right->toolbutFrame_Click(nullptr);
  // Category 3 has four items, so button 5 has none behind it; the handler has to check its index
  // even though the panel hides that button.
  right->toolbutFrame_Click(right->toolbutFrame[5]);
  right->butFrameLoadClick();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(FramesPapersTest, PaperButtonsSendTheirCommands) {
  window->LoadPaperCatalogue();
  Click(right->stPaper[6]);
  window->SetToolMode(705, 0);
  sent.clear();
  // Category 6 starts at paper 30, so its button 5 loads paper 35. Choosing a paper also ends the
  // tool mode set above.
  right->toolbutPaper_Click(right->toolbutPaper[5]);
  EXPECT_EQ(Commands(), (std::vector<int32_t>{138}));
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].path, tvx::os::ProgramFolder() + "resource/papers/035.xtp");
  EXPECT_EQ(window->GetToolMode(), 0);
  sent.clear();
  right->tbPapers_Ratio->SetPosition(2.5);
  // The test calls the handler itself after moving the slider. 2.5 has an exact float value, so
  // the ratios can be compared for equality.
  right->tbPapers_Ratio->OnChange(right->tbPapers_Ratio);
  EXPECT_EQ(Commands(), (std::vector<int32_t>{144}));
  EXPECT_EQ(ratios, (std::vector<float>{2.5f}));
  sent.clear();
  right->butPapers_Apply->OnClick(right->butPapers_Apply);
  // The order matters: 139 goes out while the paper is still loaded, then 138 with a null path
  // takes it away.
  EXPECT_EQ(Commands(), (std::vector<int32_t>{139, 138}));
  EXPECT_FALSE(loads.back().hasPath);
  sent.clear();
  Click(right->stPaper[1]);
  // Category 1 has five items, so index 5 is the first one past its end.
  right->toolbutPaper_Click(right->toolbutPaper[5]);  // papers has five items
  EXPECT_EQ(Count(138), 0);
}

// The program folder the build fills: resource/ is drawn there by the picture generator.
std::string Built(const std::string& relative) {
  // The directory path comes without a closing slash, so one is added here, whereas the tests
  // append straight to folder.Path().
  return QCoreApplication::applicationDirPath().toStdString() + "/" + relative;
}

TEST(FramesPapersContent, GeneratedFramesHaveABorderRoundAClearCentreAndPreviews) {
  static constexpr const char* kFolders[] = {"amore",     "artnouveau", "carte",   "friends",
                                             "occasioni", "semplici",   "sfumate", "vari"};
  int frames = 0;
  for (const char* name : kFolders) {
    for (int n = 1; n <= (std::string(name) == "vari" ? 5 : 4); ++n, ++frames) {
      char file[64];
      std::snprintf(file, sizeof file, "resource/frames/%s/%03d.pnx", name, n);
      CSurfaceData* frame = nullptr;
      ASSERT_EQ(CFormat_PNG().Load(frame, Built(file).c_str()), FMT_OK) << file;
      // Load hands the surface over through its reference parameter and the caller owns it. The
      // unique_ptr frees it when one of the size assertions below returns early.
      std::unique_ptr<CSurfaceData> owned(frame);
      ASSERT_EQ(frame->GetWidth(), 640);
      ASSERT_EQ(frame->GetHeight(), 480);
      ASSERT_EQ(frame->GetBytesPerPixel(), 4);
      frame->MapPixels();
      // Byte 3 of a pixel is its alpha. The first and last pixels have to be opaque and the one at
      // column 320, row 240 fully transparent, so the photo shows through. The fixed offsets rely
      // on the size and depth asserted above.
      EXPECT_EQ(frame->GetRowPtr(0)[3], 255) << file;
      EXPECT_EQ(frame->GetRowPtr(479)[4 * 639 + 3], 255) << file;
      EXPECT_EQ(frame->GetRowPtr(240)[4 * 320 + 3], 0) << file;
      frame->UnmapPixels();
    }
  }
  EXPECT_EQ(frames, 33);
  // Previews run from 0 to 33, which is 34 files, one more than there are frames.
  for (int n = 0; n <= 33; ++n) {
    CSurfaceData* preview = nullptr;
    ASSERT_EQ(CFormat_JPG().Load(preview, Built(Numbered("resource/frames/preview/", n)).c_str()), FMT_OK) << n;
    EXPECT_EQ(preview->GetWidth(), 64);
    EXPECT_EQ(preview->GetHeight(), 64);
    delete preview;
  }
}

TEST(FramesPapersContent, GeneratedPapersAreLightTexturesWithIcons) {
  for (int n = 1; n <= 35; ++n) {
    char file[64];
    std::snprintf(file, sizeof file, "resource/papers/%03d.xtp", n);
    std::ifstream in(Built(file), std::ios::binary);
    char header[4] = {};
    in.read(header, 4);
    // The .xtp files are PCX pictures under another extension: byte 0 is the format's signature
    // and byte 3 the bits per plane.
    EXPECT_EQ(header[0], 10) << file;  // PCX, 8 bits a plane
    EXPECT_EQ(header[3], 8) << file;
    CSurfaceData* paper = nullptr;
    ASSERT_EQ(CFormat_PCX().Load(paper, Built(file).c_str()), FMT_OK) << file;
    std::unique_ptr<CSurfaceData> owned(paper);
    ASSERT_EQ(paper->GetWidth(), 256);
    ASSERT_EQ(paper->GetHeight(), 256);
    paper->MapPixels();
    int64_t sum = 0;
    int darkest = 255;
    for (int y = 0; y < 256; ++y) {
      const uint8_t* row = paper->GetRowPtr(y);
      for (int x = 0; x < 256; ++x) {
        // Reads three colour bytes and steps by the surface's own pixel size, so a fourth byte
        // would not count towards the average.
        for (int k = 0; k < 3; ++k) {
          sum += row[paper->GetBytesPerPixel() * x + k];
          darkest = std::min<int>(darkest, row[paper->GetBytesPerPixel() * x + k]);
        }
      }
    }
    paper->UnmapPixels();
    // The average is taken over 196608 samples and rounded down, so it has to reach 191.
    EXPECT_GT(sum / (256 * 256 * 3), 190) << file;
    EXPECT_GT(darkest, 100) << file;
    CSurfaceData* icon = nullptr;
    ASSERT_EQ(CFormat_JPG().Load(icon, Built(Numbered("resource/papers/icone/", n)).c_str()), FMT_OK) << n;
    EXPECT_EQ(icon->GetWidth(), 64);
    delete icon;
  }
}

TEST_F(FramesPapersTest, GeneratedContentEnablesEveryItemAndTheCombineIcons) {
  // The start-up step of the tool panels reads the catalogues and the combine buttons' icons.
  std::filesystem::copy(Built("resource"), folder.Path() + "resource", std::filesystem::copy_options::recursive);
  // The copy below creates the last directory of its target but not a missing parent.
  std::filesystem::create_directories(folder.Path() + "gfx");
  std::filesystem::copy(Built("gfx/right"), folder.Path() + "gfx/right",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // Has to follow the copies, because the catalogues and icons are read from the program folder at
  // this point.
  window->InitRetouchPanels();
  ASSERT_EQ(right->imgListHelperOperation.size(), 3u);
  EXPECT_EQ(right->imgListHelperOperation[2].size(), QSize(48, 30));
  for (QToolButton* combine :
       {right->toolbutHelperSelect, right->toolbutHelperSelectAdd, right->toolbutHelperSelectSub})
    EXPECT_FALSE(combine->icon().isNull());
  EXPECT_EQ(right->imglistFrame.size(), 34u);
  EXPECT_EQ(right->imglistPapers.size(), 35u);
  for (int32_t c = 0; c < 10; ++c) {
    for (int32_t i = 0; i < right->FrameItemCount[static_cast<size_t>(c)]; ++i)
      EXPECT_EQ(right->FrameItems[static_cast<size_t>(c)][static_cast<size_t>(i)].enabled, 1);
    for (int32_t i = 0; i < right->PaperItemCount[static_cast<size_t>(c)]; ++i)
      EXPECT_EQ(right->PaperItems[static_cast<size_t>(c)][static_cast<size_t>(i)].enabled, 1);
  }
  // A generated frame and paper reach the engine; Apply leaves no paper over the image.
  MakeImage(40, 30);
  Click(right->stFrameCat[0]);
  right->toolbutFrame_Click(right->toolbutFrame[0]);
  EXPECT_TRUE(gEngine->GetFrame()->HasImage());
  Click(right->stPaper[1]);
  right->toolbutPaper_Click(right->toolbutPaper[0]);
  EXPECT_TRUE(gEngine->GetPaper()->IsLoaded());
  right->butPapers_Apply->OnClick(right->butPapers_Apply);
  EXPECT_FALSE(gEngine->GetPaper()->IsLoaded());
  // A paper file that went missing leaves the engine without a paper, and the panel says nothing.
  std::filesystem::remove(folder.Path() + "resource/papers/006.xtp");
  // The catalogue was read before the file went, so the first item of category 2, paper 6, is
  // still enabled and its click still sends a load.
  Click(right->stPaper[2]);
  right->toolbutPaper_Click(right->toolbutPaper[0]);
  EXPECT_FALSE(gEngine->GetPaper()->IsLoaded());
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace tvx::test
