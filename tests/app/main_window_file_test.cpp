/*
 * Checks how documents get their names and how the main window opens, saves and exports them,
 * keeps the recent menu and stores its options. The name rules are tested as plain functions; the
 * rest drives a real window over a temporary folder. A test fills `files` and `answers` with what
 * the dialogs and questions will return, calls a menu handler, then reads `dialogs` and `asked`
 * for what was shown. MakeWindow starts again with a new window, and gEngine gives the engine
 * state behind it.
 */
#include <QAction>
#include <QImage>
#include <QMenu>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "app/app_fixture.h"
#include "app/file_dialog.h"
#include "language/text_ids.h"
#include "classi/loadsave/recent_files.h"
#include "engine/command_manager.h"
#include "engine/main_configuration.h"
#include "engine/tavrix_ozm.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

// Only the end of the path decides: a folder named "p.tmvz" or a ".tmvz" in the middle of the name
// does not make a project.
TEST(FileNames, ProjectMarkerIsTheExtensionInAnyCase) {
  const std::pair<const char*, bool> cases[] = {
      {"/p/holiday.tmvz", true},      {"/p/HOLIDAY.TMVZ", true}, {"/p/holiday.tmvz.jpg", false},
      {"/p.tmvz/holiday.jpg", false}, {"x.tmv", false},          {"", false}};
  for (const auto& [path, project] : cases) EXPECT_EQ(IsProjectPath(path), project) << path;
}

// The extension is cut at the last dot of the file name, never at a dot in a folder: "/a.b/c"
// gives "c.tmvz" and "/a/b.c.png" gives "b.c.tmvz". A document without a folder part gives no
// proposal.
TEST(FileNames, ProposedProjectNameSitsBesideTheDocument) {
  struct Case {
    const char* document;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {{"/a/b.JPG", "/a/", "b.tmvz"},       {"/a/b.tmvz", "/a/", "b.tmvz"},
                        {"/a.b/c", "/a.b/", "c.tmvz"},       {"/a/b.c.png", "/a/", "b.c.tmvz"},
                        {"abc", "", ""},                     {"", "", ""}};
  for (const Case& c : cases) {
    // The "?" shows that both results are really set to empty for such a document, not just left
    // as they were.
    std::string folder = "?", name = "?";
    ProposeProjectName(c.document, folder, name);
    EXPECT_EQ(folder, c.folder) << c.document;
    EXPECT_EQ(name, c.name) << c.document;
  }
}

// A PNG or JPEG document keeps its name, letter case included; the TIFF, project and raw documents
// here are offered as ".jpg".
TEST(FileNames, ExportProposesTheDocumentOrAJpegBesideIt) {
  struct Case {
    const char* document;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {{"/a/b.png", "/a/", "b.png"},   {"/a/b.tiff", "/a/", "b.jpg"}, {"/a/b.tmvz", "/a/", "b.jpg"},
                        {"/a/b.JPG", "/a/", "b.JPG"},   {"/a/b.nef", "/a/", "b.jpg"},  {"abc", "", ""}};
  for (const Case& c : cases) {
    std::string folder, name;
    ProposeImageName(c.document, folder, name);
    EXPECT_EQ(folder, c.folder) << c.document;
    EXPECT_EQ(name, c.name) << c.document;
  }
  // The number is the picked entry of the filter list, counted from 1. It adds an extension only
  // to a name that has none: "/d/x" with entry 5 becomes "/d/x.png", but "/d/x.gif" with entry 3
  // stays. Entries 1 and 9 add nothing, and a dot in a folder name is no extension.
  const std::tuple<const char*, int, const char*> completed[] = {
      {"/d/x", 5, "/d/x.png"},     {"/d/x", 2, "/d/x.bmp"},          {"/d/x", 7, "/d/x.tif"},
      {"/d/x", 1, "/d/x"},         {"/d/x", 9, "/d/x"},              {"/my.photos/x", 5, "/my.photos/x.png"},
      {"/my.photos/x.jpg", 5, "/my.photos/x.jpg"}, {"x", 3, "x.jpg"},
      {"/d/x.gif", 3, "/d/x.gif"}};
  for (const auto& [path, entry, expected] : completed)
    EXPECT_EQ(CompleteImageName(path, entry, ExportFileFilters()), expected) << path;
  // The image list (Eraser and Helper > Save) has its own entries: camera at 4, PNG at 6, TGA at 7.
  const std::tuple<const char*, int, const char*> images[] = {
      {"/d/x", 2, "/d/x.bmp"}, {"/d/x", 3, "/d/x.jpg"}, {"/d/x", 4, "/d/x"},     {"/d/x", 5, "/d/x.pcx"},
      {"/d/x", 6, "/d/x.png"}, {"/d/x", 7, "/d/x.tga"}, {"/d/x", 8, "/d/x.tif"}, {"/d/x", 9, "/d/x.pnm"},
      {"/d/x", 10, "/d/x"},    {"/d/x", 15, "/d/x"},    {"/d/x", 16, "/d/x"},    {"/d/x", 1, "/d/x"}};
  // Entry 16 lies past the end of this list of 15 and must leave the name alone, as entries 1, 4,
  // 10 and 15 do.
  for (const auto& [path, entry, expected] : images)
    EXPECT_EQ(CompleteImageName(path, entry, ImageFileFilters()), expected) << entry;
}

// CompleteImageName works by position in these lists, so a moved or added entry changes the type a
// picked number stands for. The sizes are asserted before the lists are indexed.
TEST(FileNames, ListsOfTheFileMenu) {
  ASSERT_EQ(OpenFileFilters().size(), 16u);
  EXPECT_STREQ(OpenFileFilters()[2].pattern, "*.tmvz");
  ASSERT_EQ(ImageFileFilters().size(), 15u);
  EXPECT_STREQ(ImageFileFilters()[1].text, "Bitmap files (*.bmp)");
  EXPECT_STREQ(ImageFileFilters()[2].text, "JPEG files(*.jpg;*.jpeg)");
  EXPECT_EQ(std::strstr(ImageFileFilters()[0].pattern, "tmvz"), nullptr);
  EXPECT_EQ(ProjectFileFilters().size(), 2u);
  EXPECT_EQ(ExportFileFilters().size(), 10u);
}

class MainWindowFileTest : public MainWindowTest {
 protected:
  // A small PNG in the temporary folder.
  std::string WritePhoto(const std::string& name, int width = 40, int height = 30) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(200, 100, 50));
    const std::string path = folder.Path() + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
  }
  // The captions from top to bottom, which is newest first.
  std::vector<std::string> RecentCaptions() const {
    std::vector<std::string> captions;
    for (QAction* item : window->mnuFilesRecenti->actions()) captions.push_back(item->text().toStdString());
    return captions;
  }
  // Creates an 8 by 8 image through command 3 and expects the project to be marked as modified. A
  // failed ASSERT here leaves only this helper, not the test that called it.
  void Modify() {
    int32_t width = 8, height = 8;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    ASSERT_EQ(gEngine->IsProjectModified(), 1u);
  }
};

TEST_F(MainWindowFileTest, OpenShowsThePhotoAndPutsItFirstInTheRecentMenu) {
  const std::string first = WritePhoto("first.png");
  // The sizes differ so that the engine's width tells which of the two photos is loaded.
  const std::string second = WritePhoto("second.png", 4000, 3000);
  // Opening the first photo again must move its entry to the top without leaving a second one, so
  // three opens give two captions.
  for (const std::string& path : {first, second, first}) {
    files = {path};
    window->mnuFileLoadClick(nullptr);
    EXPECT_EQ(window->GetDocumentName(), path);
  }
  ASSERT_FALSE(dialogs.empty());
  EXPECT_FALSE(dialogs[0].save);
  EXPECT_EQ(dialogs[0].filters, &OpenFileFilters());
  EXPECT_EQ(dialogs[0].owner, window.get());
  EXPECT_EQ(window->mnuFileLoad->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(window->mnuFileClose->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
  EXPECT_EQ(gEngine->GetWidth(), 40);
  EXPECT_EQ(RecentCaptions(), (std::vector<std::string>{first, second}));
  // An item's tag is its slot in the recent list, counted from 0; RecentImageClick finds the file
  // by it.
  EXPECT_EQ(GetTag(window->mnuFilesRecenti->actions()[1]), 1);
  EXPECT_TRUE(asked.empty());  // an opened, unedited photo is no change to save

  window->RecentImageClick(window->mnuFilesRecenti->actions()[1]);  // no question, no dialog
  EXPECT_EQ(window->GetDocumentName(), second);
  EXPECT_EQ(gEngine->GetWidth(), 4000);
  EXPECT_EQ(RecentCaptions(), (std::vector<std::string>{second, first}));
  // Still the three dialogs of the three opens above: the recent menu goes straight to the file.
  EXPECT_EQ(dialogs.size(), 3u);
  EXPECT_TRUE(asked.empty());
  QAction stale;
  SetTag(&stale, 7);  // a slot that holds nothing
  window->RecentImageClick(&stale);
  EXPECT_EQ(window->GetDocumentName(), second);
}

TEST_F(MainWindowFileTest, FailedAndRefusedOpensKeepWhatTheNameShows) {
  const std::string photo = WritePhoto("photo.png");
  window->OpenImageFile(photo, 0);
  ASSERT_EQ(window->GetDocumentName(), photo);

  // The engine refuses the command (null): the photo still shown keeps its name.
  auto refuse = [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* {
    struct Refusing : CCommandTemplate {
      using CCommandTemplate::CCommandTemplate;
      // A null result is how a command tells the window that it was refused.
      CommandResult Execute(s_CommandParams*) override { return nullptr; }
    };
    return new Refusing(id, e);
  };
  // Puts the refusing command in place of number 2, which opens an image. "other.png" is never
  // written, and no box appears for it, because the refusal comes before any reading.
  gEngine->GetCommandManager()->Install(2, refuse);
  window->OpenImageFile(folder.Path() + "other.png", 0);
  EXPECT_EQ(window->GetDocumentName(), photo);
  EXPECT_TRUE(asked.empty());
  // A new window brings back the normal open command, which the rest of the test needs.
  MakeWindow();

  // A file the engine cannot read: one box captioned "LoadImage", no name, the recent list unchanged.
  window->OpenImageFile(photo, 0);
  const std::string broken = folder.Path() + "broken.jpg";
  std::ofstream(broken) << "not a picture";
  window->OpenImageFile(broken, 0);
  // Unlike a refused command, a failed read empties the name, since the earlier photo is no longer
  // what the window holds.
  EXPECT_EQ(window->GetDocumentName(), "");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, "LoadImage");
  EXPECT_EQ(RecentCaptions(), (std::vector<std::string>{photo}));
  // A project name goes to the project loader, which fails on this file just as clearly.
  const std::string project = folder.Path() + "fake.TMVZ";
  // The upper case extension still leads to the project loader, by the same rule as IsProjectPath.
  std::ofstream(project) << "not a project";
  window->OpenImageFile(project, 0);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(MainWindowFileTest, SaveAndSaveAsWriteProjectsBesideOrWhereChosen) {
  namespace fs = std::filesystem;
  const std::string photo = WritePhoto("b.png");
  window->OpenImageFile(photo, 0);
  // Save derives its target from the photo, so "b.png" is saved as "b.tmvz" in the same folder,
  // and the modified mark is cleared.
  window->mnuFileSaveClick();
  EXPECT_TRUE(fs::exists(folder.Path() + "b.tmvz"));
  EXPECT_EQ(gEngine->IsProjectModified(), 0u);

  struct Case {
    std::string typed;
    std::string written;
  };
  // Names typed without a folder land beside the document. ".tmvz" is added unless the name
  // already ends with it in any case, so "z.png" becomes "z.png.tmvz" and "y.TMVZ" stays.
  const Case cases[] = {{"x", "x.tmvz"}, {"y.TMVZ", "y.TMVZ"}, {"z.png", "z.png.tmvz"}};
  for (const Case& c : cases) {
    files = {c.typed};
    EXPECT_TRUE(window->mnuFileSaveAsClick()) << c.typed;
    EXPECT_TRUE(fs::exists(folder.Path() + c.written)) << c.written;
  }
  ASSERT_FALSE(dialogs.empty());
  EXPECT_TRUE(dialogs.back().save);
  EXPECT_EQ(dialogs.back().initialFolder, folder.Path());
  EXPECT_EQ(dialogs.back().proposedName, "b.tmvz");
  EXPECT_EQ(dialogs.back().filters, &ProjectFileFilters());
  EXPECT_EQ(window->GetDocumentName(), photo);  // Save As keeps the document's own name

  // With no file queued, the dialog returns as cancelled.
  files = {};
  EXPECT_FALSE(window->mnuFileSaveAsClick());  // cancelled: nothing shown
  EXPECT_TRUE(asked.empty());
  // The folder "missing" does not exist, so the write itself fails: the result is false, as after
  // a cancel, but this time a box is shown.
  files = {folder.Path() + "missing/p"};
  EXPECT_FALSE(window->mnuFileSaveAsClick());
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().caption, "commandSavePrj");
}

TEST_F(MainWindowFileTest, ExportWritesTheImageInTheChosenType) {
  namespace fs = std::filesystem;
  // The name has two extensions, and only the last one counts: it is a PNG, so the export proposes
  // it unchanged.
  window->OpenImageFile(WritePhoto("b.tiff.png"), 0);
  files = {"copy"};  // typed without a type: the picked entry (1, all files) gives none
  window->mnuFileExportImageClick();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().caption, "commandSaveImage");
  EXPECT_EQ(dialogs.back().proposedName, "b.tiff.png");
  EXPECT_EQ(dialogs.back().filters, &ExportFileFilters());
  // Cleared so that the check below speaks of the second export alone.
  asked.clear();
  files = {folder.Path() + "copy.jpg"};
  window->mnuFileExportImageClick();
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(fs::exists(folder.Path() + "copy.jpg"));
  // An exported image goes to the top of the recent menu, just like an opened one.
  EXPECT_EQ(window->mnuFilesRecenti->actions().constFirst()->text().toStdString(), folder.Path() + "copy.jpg");
}

TEST_F(MainWindowFileTest, SaveWithoutADocumentNameAsksWhereAndNothingWithoutAnImage) {
  // Without an image Save ends at once, before any dialog.
  window->mnuFileSaveClick();
  EXPECT_TRUE(dialogs.empty());
  Modify();  // a blank image has no name
  files = {folder.Path() + "blank"};
  window->mnuFileSaveClick();
  ASSERT_EQ(dialogs.size(), 1u);
  // No document name means nothing to derive a folder or a name from, so the dialog opens with
  // both empty. The typed "blank" still gets its ".tmvz".
  EXPECT_TRUE(dialogs[0].initialFolder.empty());
  EXPECT_TRUE(dialogs[0].proposedName.empty());
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "blank.tmvz"));
}

// Open with a modified document: which answers lead on to the open dialog.
// An opened photo is unchanged: the next open and the exit ask nothing. The first edit marks it,
// and from then on the save question comes.
TEST_F(MainWindowFileTest, AnOpenedPhotoIsUnchangedUntilItsFirstEdit) {
  // Fixes the language, because the question's English wording is compared below.
  window->SetLanguage("en");
  const std::string first = WritePhoto("first.png");
  const std::string second = WritePhoto("second.png");
  for (const std::string& path : {first, second}) {
    files = {path};
    window->mnuFileLoadClick(nullptr);
    EXPECT_EQ(window->GetDocumentName(), path);
    EXPECT_EQ(gEngine->IsProjectModified(), 0u);
  }
  // True means that the caller may go on; for an unmodified project it comes without a question.
  EXPECT_TRUE(window->AskToSaveChanges());
  EXPECT_TRUE(asked.empty());

  window->mnuModifyFlipClick();
  EXPECT_EQ(gEngine->IsProjectModified(), 1u);
  files = {first};
  // No drops the flip and lets the open continue; the newly opened photo then counts as unchanged
  // again.
  answers = {mrNo};
  window->mnuFileLoadClick(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, window->GetLangText(LANG_ERROR_PROJECTMODIFY));
  EXPECT_NE(asked[0].text.find("The current project has been modified."), std::string::npos);
  EXPECT_EQ(window->GetDocumentName(), first);
  EXPECT_EQ(gEngine->IsProjectModified(), 0u);
}

// Yes goes on to the open dialog only if the save succeeds. With {"s1", photo} Save As takes "s1"
// and Open takes the photo, two dialogs in all; with "missing/s2" the save fails after one dialog
// and the photo stays unused in the queue.
TEST_F(MainWindowFileTest, SaveQuestionBeforeOpen) {
  struct Case {
    std::deque<int> answers;
    std::deque<std::string> files;
    size_t dialogs;  // Save As and Open dialogs shown
    bool opened;
  };
  const std::string photo = WritePhoto("p.png");
  const Case cases[] = {
      {{mrCancel}, {}, 0, false},
      {{mrNo}, {photo}, 1, true},
      {{mrYes}, {}, 1, false},                 // Save As cancelled: stop
      {{mrYes}, {"s1", photo}, 2, true},       // saved, then opened
      {{mrYes}, {"missing/s2", photo}, 1, false},  // the save failed: stop
  };
  for (const Case& c : cases) {
    // A new window for each case, so that no document name or modified mark carries over from the
    // case before.
    MakeWindow();
    Modify();
    answers = c.answers;
    files = c.files;
    for (std::string& f : files) {
      // The photo's path is already absolute and stays as it is; "s1" and "missing/s2" are placed
      // in the temporary folder.
      if (f[0] != '/') f = folder.Path() + f;
    }
    dialogs.clear();
    window->mnuFileLoadClick(nullptr);
    EXPECT_EQ(dialogs.size(), c.dialogs) << c.answers.front() << " " << c.files.size();
    EXPECT_EQ(window->GetDocumentName() == photo, c.opened) << c.answers.front() << " " << c.files.size();
    asked.clear();
  }
}

// The options file is written when the window is destroyed, but only if showing the window has
// read it first. Otherwise a window that never appeared would replace the user's settings with
// defaults.
TEST_F(MainWindowFileTest, OptionsAreReadAtShowAndWrittenAtExitOnlyAfterThat) {
  namespace fs = std::filesystem;
  const std::string file = folder.Path() + CMain_Configuration::kOptionsFile;
  // The folder exists beforehand, so a missing file means that nothing was written, not that it
  // could not be.
  fs::create_directories(folder.Path() + "cfg");
  window.reset();
  EXPECT_FALSE(fs::exists(file));  // never shown: nothing loaded, nothing written
  {
    s_TavrixOptions options;
    // 61 is the value on disk to follow: it must survive a window that is never shown and then
    // arrive in the engine at show.
    options.jpegQuality = 61;
    std::strcpy(options.language, "en");
    CMain_Configuration().SaveOptions(&options);
  }
  MakeWindow();
  gEngine->GetOptions()->jpegQuality = 55;  // what a window never shown would have written
  window.reset();
  MakeWindow();
  window->show();
  EXPECT_TRUE(window->optionsLoaded());
  EXPECT_EQ(gEngine->GetOptions()->jpegQuality, 61);
  EXPECT_TRUE(window->versionChanged());  // the file holds no version text
  gEngine->GetOptions()->showBanner = 0;
  window->timerTimerTimer();
  // This window was shown, so its end writes the file: the quality that was read, 61, and the
  // banner setting changed above.
  window.reset();
  // Read into a fresh structure, so the values come from the file and not from the engine's
  // memory.
  s_TavrixOptions read;
  CMain_Configuration().LoadOptions(&read);
  EXPECT_EQ(read.jpegQuality, 61);
  EXPECT_EQ(read.showBanner, 0);
}

}  // namespace
}  // namespace tvx::test
