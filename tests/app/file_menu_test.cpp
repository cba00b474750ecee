// File > Save's target, Print, Printer set-up and the start wizard's choices.
#include <QAction>
#include <QImage>
#include <QPrinter>
#include <QTimer>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "app/new_image_dialog.h"
#include "app/net/net_fakes.h"
#include "app/outward/update_window.h"
#include "engine/command_manager.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "panels/print_preview.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

namespace fs = std::filesystem;

class FileMenuTest : public MainWindowTest {
 protected:
  std::string WritePhoto(const std::string& name) {
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    const std::string path = folder.Path() + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    return path;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(FileMenuTest, SaveNeverReplacesAProjectItDidNotWriteOrOpen) {
  const std::string photo = WritePhoto("b.png");
  const std::string other = folder.Path() + "b.tmvz";
  std::ofstream(other) << "someone else's project";
  window->OpenImageFile(photo, 0);
  // The name beside the photo is taken: Save asks, proposing it; cancelled, the file stays.
  window->mnuFileSaveClick();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(dialogs[0].save);
  EXPECT_EQ(dialogs[0].proposedName, "b.tmvz");
  EXPECT_EQ(Bytes(other), "someone else's project");
  EXPECT_EQ(window->GetProjectPath(), "");

  // Saved as x.tmvz: the next Save writes x.tmvz again, not the name beside the photo.
  files = {"x"};
  window->mnuFileSaveClick();
  const std::string chosen = folder.Path() + "x.tmvz";
  ASSERT_TRUE(fs::exists(chosen));
  EXPECT_EQ(window->GetProjectPath(), chosen);
  fs::remove(chosen);
  window->mnuFileSaveClick();
  EXPECT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(fs::exists(chosen));
  EXPECT_EQ(Bytes(other), "someone else's project");

  // An opened project is written back where it came from; opening an image forgets it.
  window->OpenImageFile(chosen, 0);
  EXPECT_EQ(window->GetProjectPath(), chosen);
  fs::remove(chosen);
  window->mnuFileSaveClick();
  EXPECT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(fs::exists(chosen));
  const std::string fresh = WritePhoto("c.png");
  window->OpenImageFile(fresh, 0);
  EXPECT_EQ(window->GetProjectPath(), "");
  // Nothing beside c.png yet: Save writes c.tmvz there without asking.
  window->mnuFileSaveClick();
  EXPECT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(fs::exists(folder.Path() + "c.tmvz"));
  EXPECT_EQ(window->GetProjectPath(), folder.Path() + "c.tmvz");

  // A refused open keeps the project; a failed one forgets it.
  auto refuse = [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* {
    struct Refusing : CCommandTemplate {
      using CCommandTemplate::CCommandTemplate;
      CommandResult Execute(s_CommandParams*) override { return nullptr; }
    };
    return new Refusing(id, e);
  };
  gEngine->GetCommandManager()->Install(2, refuse);
  window->OpenImageFile(photo, 0);
  EXPECT_EQ(window->GetProjectPath(), folder.Path() + "c.tmvz");
}

TEST_F(FileMenuTest, NewImageAndAFailedOpenForgetTheProjectPath) {
  window->OpenImageFile(WritePhoto("d.png"), 0);
  window->mnuFileSaveClick();
  ASSERT_EQ(window->GetProjectPath(), folder.Path() + "d.tmvz");
  QTimer::singleShot(0, window.get(), [] { frmNuovo->shapeMouseUp(frmNuovo->shapes[4]); });
  answers = {mrNo};
  window->mnuFileNewClick();
  EXPECT_EQ(window->GetProjectPath(), "");
  window->mnuFileSaveClick();  // no name to write beside: Save asks where
  EXPECT_EQ(dialogs.size(), 1u);
  window->OpenImageFile(folder.Path() + "d.tmvz", 0);
  ASSERT_EQ(window->GetProjectPath(), folder.Path() + "d.tmvz");
  window->OpenImageFile(folder.Path() + "missing.png", 0);
  EXPECT_EQ(window->GetProjectPath(), "");
}

TEST_F(FileMenuTest, PrintWritesTheImageAndShowsThePrintWorkspace) {
  int previews = 0, answer = 1;
  window->initPrintPreview = [&] {
    ++previews;
    return answer;
  };
  window->mnuFilePrintClick();  // no image: nothing written
  EXPECT_FALSE(fs::exists(folder.Path() + "share/print.bmp"));
  EXPECT_EQ(previews, 0);

  fs::create_directories(folder.Path() + "share");
  window->OpenImageFile(WritePhoto("p.png"), 0);
  QToolButton* printer = window->WorkspaceButton(wsPrinter);
  EXPECT_TRUE(printer->isHidden());  // until File > Print shows it
  window->mnuFilePrintClick();
  EXPECT_TRUE(fs::exists(folder.Path() + "share/print.bmp"));
  ASSERT_FALSE(window->imgStampa->pixmap().isNull());
  EXPECT_EQ(window->imgStampa->pixmap().size(), QSize(20, 10));
  EXPECT_EQ(previews, 1);
  EXPECT_FALSE(printer->isHidden());
  EXPECT_TRUE(printer->isChecked());
  EXPECT_EQ(GetTag(window->toolbarMain), wsPrinter);
  EXPECT_EQ(window->MenuItem("mnuFilePrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

  // No printer: the printer box, and the workspace stays where it was.
  window->toolbutCategorieClick(window->WorkspaceButton(wsRetouch));
  answer = 0;
  window->mnuFilePrintClick();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, gEngine->GetLanguage()->GetText(LANG_ERROR_PRINTER_ERROR));
  EXPECT_TRUE(printer->isHidden());
  EXPECT_EQ(GetTag(window->toolbarMain), wsRetouch);
}

// With the window's own preview: the saved image reaches the print panel's picture.
TEST_F(FileMenuTest, PrintHandsTheImageToThePrintPanel) {
  QPrinter* printer = window->Printer();
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(folder.Path() + "print.pdf"));
  fs::create_directories(folder.Path() + "share");
  window->OpenImageFile(WritePhoto("p.png"), 0);
  window->mnuFilePrintClick();
  ASSERT_NE(window->panelPrint, nullptr);
  EXPECT_EQ(window->panelPrint->imgStampa->Picture().size(), QSize(20, 10));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(GetTag(window->toolbarMain), wsPrinter);
}

// The frames' buttons name the window's handlers: the item is triggered as from the menu bar.
TEST_F(FileMenuTest, FrameButtonsRunTheirMenuItems) {
  std::vector<const char*> names = {"mnuModifyUndoClick", "mnuFileNewClick", "mnuMask_NewClick",
                                    "mnuEraser_DeleteClick", "mnuPAPages_InsertClick", "mnuHelp_ManualsClick"};
  for (const char* name : names) {
    const std::string item(name, std::strlen(name) - 5);
    ASSERT_NE(window->MenuItem(item.c_str()), nullptr) << item;
  }
  QAction* undo = window->MenuItem("mnuModifyUndo");
  int runs = 0;
  QObject::connect(undo, &QAction::triggered, [&] { ++runs; });
  undo->setEnabled(true);
  window->frameMainLeft->menuHandler("mnuModifyUndoClick");
  window->frameMainTop->menuHandler("mnuModifyUndoClick");
  EXPECT_EQ(runs, 2);
  undo->setEnabled(false);  // a disabled item does nothing
  window->RunMenuHandler("mnuModifyUndoClick");
  window->RunMenuHandler("mnuModifyUndo");  // not a handler name
  window->RunMenuHandler("noSuchItemClick");
  EXPECT_EQ(runs, 2);
}

TEST_F(FileMenuTest, PrinterSetUpEditsTheWindowsOnePrinter) {
  QPrinter* seen = nullptr;
  window->printerSetupDialog = [&](QPrinter* printer) {
    seen = printer;
    return 1;
  };
  window->MenuItem("mnuFileConfigPrinter")->trigger();
  EXPECT_EQ(seen, window->Printer());
}

// The wizard comes back after a choice that led nowhere.
class WizardTest : public FileMenuTest {
 protected:
  void SetUp() override {
    TfrmMain::urlOpenerFactory = [this] {
      auto spy = std::make_unique<SpyOpener>();
      opener = spy.get();
      return std::unique_ptr<IUrlOpener>(std::move(spy));
    };
    MainWindowTest::SetUp();
    fs::create_directories(folder.Path() + "cfg");
    std::ofstream(folder.Path() + "cfg/online.cfg") << "[SITE] https://www.example.org/tavrix\n";
    MakeWindow();
    window->showWizard = [this](int32_t& tag) {
      ++shown;
      if (choices.empty()) return 2;
      tag = choices.front();
      choices.pop_front();
      return 1;
    };
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    TfrmMain::urlOpenerFactory = nullptr;
  }
  std::deque<int32_t> choices;
  int shown = 0;
  SpyOpener* opener = nullptr;
};

TEST_F(WizardTest, EachChoiceActsAndTheWizardReturnsUntilOneSucceeds) {
  int lessons = 0, albums = 0, complete = 0;
  QObject::connect(window->MenuItem("mnuHelp_LearningCenter"), &QAction::triggered, [&] { ++lessons; });
  QObject::connect(window->MenuItem("mnuPAFile_New"), &QAction::triggered, [&] { ++albums; });
  QObject::connect(window->MenuItem("mnuHelp_GetCompleteInstallation"), &QAction::triggered, [&] { ++complete; });
  struct Case {
    std::deque<int32_t> choices;
    int shown;
    int lessons, albums, complete;
    size_t sites;
  } cases[] = {
      {{3}, 2, 0, 0, 0, 1},          // the site, then the wizard again, closed
      {{1, 4, 100}, 4, 0, 1, 1, 1},  // open cancelled, no album made, the offer: each comes back
      {{2}, 1, 1, 1, 1, 1},          // the lessons end it
      {{77}, 1, 1, 1, 1, 1},         // an unknown choice ends it
  };
  for (const Case& c : cases) {
    choices = c.choices;
    shown = 0;
    window->mnuFileWizardClick();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(lessons, c.lessons);
    EXPECT_EQ(albums, c.albums);
    EXPECT_EQ(complete, c.complete);
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->opened.size(), c.sites);
  }
  EXPECT_EQ(opener->opened[0], "https://www.example.org/tavrix");
  // A wizard already shown is put away instead.
  bool hidden = false;
  window->wizardVisible = [] { return true; };
  window->hideWizard = [&] { hidden = true; };
  shown = 0;
  window->mnuFileWizardClick();
  EXPECT_TRUE(hidden);
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace tvx::test
