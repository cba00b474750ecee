/*
 * Exercises the live main window: start-up and splash, the hooks other code uses to reach it, the
 * command wrapper, the closing questions, the workspace buttons and the clearing of temporary
 * files. The tests share the fixture's window, clock and folder, and its pair of lists: answers
 * holds the replies to coming questions, asked records the questions put. For the wrapper tests,
 * command classes are installed in the engine under a number, ExecuteCommand runs them, and g_seen
 * keeps the parameter block for checking. Destroying the window also ends the engine and clears
 * the globals, so nothing may use gEngine after window.reset().
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <stdexcept>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "engine/command_manager.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/os/mapped_file.h"
#include "platform/os/ui_hooks.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

TEST_F(MainWindowTest, StartsWithEngineCaptionAndCatalogueTexts) {
  ASSERT_NE(gEngine, nullptr);
  EXPECT_EQ(frmMain, window.get());
  EXPECT_EQ(window->windowTitle().toStdString(), "Tavrix Photo Ozm 3.16.207");
  window->show();  // FormShow: language applied, splash up, start-up timer running
  EXPECT_EQ(window->mnuFile->title().toStdString(), "File");
  EXPECT_EQ(window->mnuFileLoad->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_MNUFILE_OPEN));
  EXPECT_TRUE(window->optionsLoaded());
  ASSERT_NE(frmSplash, nullptr);
  EXPECT_TRUE(frmSplash->isVisible());
  EXPECT_TRUE(window->timerTimer->isActive());
  EXPECT_EQ(window->mnuZoom100->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
  EXPECT_EQ(window->mnuFileSaveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

  // The timer's handler is called directly, so the test need not wait for the timer; one call
  // takes the splash down and stops the timer.
  window->timerTimerTimer();
  EXPECT_EQ(frmSplash, nullptr);
  EXPECT_FALSE(window->timerTimer->isActive());
  EXPECT_FALSE(window->mnuUpdate->isVisible());
  window.reset();
  EXPECT_EQ(gEngine, nullptr);
  EXPECT_EQ(frmMain, nullptr);
}

TEST_F(MainWindowTest, UiHooksReachTheWindowWhileItLives) {
  window->show();
  TMyProgressBar* bar = window->frameMainRight->pbMain;
  // The hooks reach the window's own bar: what is set through this interface must be readable on
  // pbMain.
  ASSERT_NE(tvx::os::Ui().MainProgressBar(), nullptr);
  tvx::os::Ui().MainProgressBar()->SetMax(200);
  tvx::os::Ui().MainProgressBar()->SetPosition(150);
  EXPECT_EQ(bar->Max(), 200);
  EXPECT_EQ(bar->Position(), 150);
  tvx::os::Ui().SetMainCaption("caption");
  EXPECT_EQ(window->windowTitle().toStdString(), "caption");
  tvx::os::Ui().MessageBox("text", "box");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, "box");
  window.reset();
  EXPECT_EQ(tvx::os::Ui().MainProgressBar(), nullptr);  // the silent default again
}

// Steps at 0, 800 ... 10,400 ms: fourteen, the last two with the end text and no role or credit.
TEST_F(MainWindowTest, SplashRunsFourteenStepsOverItsDuration) {
  // The number of steps must not depend on how coarsely the clock moves. Even the largest step
  // here, 400, is half of the 800 ms between two splash steps, so none can be skipped.
  for (long long step : {1LL, 100LL, 400LL}) {
    TfrmSplash splash;
    clockMs = 0;
    clockStepMs = step;
    const int steps = splash.RunSteps(window->splashClock, 0, gEngine->GetLanguage());
    EXPECT_EQ(steps, 14) << "clock step " << step;
    EXPECT_EQ(splash.lblLoading->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_SPLASH_END));
    EXPECT_TRUE(splash.lblJob->text().isEmpty());
    EXPECT_TRUE(splash.lblAuthor->text().isEmpty());
    EXPECT_EQ(splash.lblCheckUpdate->text(), QString(14, '.'));
  }
  TfrmSplash splash;
  // A step from the middle, for contrast with the end state above: it has its own loading text and
  // fills both the role and the credit.
  splash.ShowStep(3, gEngine->GetLanguage());
  EXPECT_EQ(splash.lblLoading->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_SPLASH_FILTERS));
  EXPECT_EQ(splash.lblJob->text().toStdString(), gEngine->GetLanguage()->GetText(LANG_INFO_TAVRIXTECHNOLOGY));
  EXPECT_FALSE(splash.lblAuthor->text().isEmpty());
}

// What the bus saw of the last call, and a command that throws.
s_CommandParams g_seen;
class RecordingCommand : public CCommandTemplate {
 public:
  RecordingCommand(int32_t id, CTavrixOzm* engine) : CCommandTemplate(id, engine) {}
  CommandResult Execute(s_CommandParams* params) override {
    // Copied by value, so the block can be examined after the call; the pointers inside it are
    // still the caller's.
    g_seen = *params;
    // Static because its address is returned and the value is read through it after Execute has
    // ended.
    static int32_t ok = 1;
    return &ok;
  }
};
class ThrowingCommand : public CCommandTemplate {
 public:
  ThrowingCommand(int32_t id, CTavrixOzm* engine) : CCommandTemplate(id, engine) {}
  CommandResult Execute(s_CommandParams*) override { throw std::runtime_error("broken"); }
};

TEST_F(MainWindowTest, CommandWrapperPassesAddressesAndKeepsTheLastResult) {
  gEngine->GetCommandManager()->Install(12, [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* {
    return new RecordingCommand(id, e);
  });
  int32_t a = 7, b = 9, p = 3;
  g_seen = s_CommandParams{};
  // A non-zero byte is planted so that the all-zero check of text below passes only if the command
  // really ran and overwrote g_seen.
  g_seen.text[0] = 1;
  // The first pointer must arrive in p1 and the last two in a and b, as the same addresses and not
  // as copies of the numbers.
  ASSERT_NE(window->ExecuteCommand(12, &p, nullptr, nullptr, nullptr, nullptr, &a, &b), nullptr);
  EXPECT_EQ(g_seen.id, 12);
  EXPECT_EQ(g_seen.p1, &p);
  EXPECT_EQ(g_seen.a, &a);
  EXPECT_EQ(g_seen.b, &b);
  EXPECT_EQ(g_seen.p2, nullptr);
  for (char byte : g_seen.text) ASSERT_EQ(byte, 0);
  for (int32_t word : g_seen.spare) EXPECT_EQ(word, 0);
  EXPECT_EQ(g_seen.rejected, 0);
  int32_t status = 0;
  EXPECT_EQ(window->CopyCommandResult(&status, 4), 1);
  EXPECT_EQ(status, 1);
  // With no destination and size 0 the call still reports that a result exists.
  EXPECT_EQ(window->CopyCommandResult(nullptr, 0), 1);

  // No image: a filter command is refused; the earlier result is gone.
  EXPECT_EQ(window->ExecuteCommand(15), nullptr);
  EXPECT_EQ(window->CopyCommandResult(&status, 4), 0);
  CommandResult kept = &status;
  EXPECT_EQ(window->GetCommandResult(&kept), 0);
  EXPECT_EQ(gLastCommandResult, nullptr);

  gEngine->GetCommandManager()->Install(11, [](int32_t id, CTavrixOzm* e) -> CCommandTemplate* {
    return new ThrowingCommand(id, e);
  });
  // The exception does not leave the wrapper: the caller gets null, and the exception's text is
  // shown as a question box.
  EXPECT_EQ(window->ExecuteCommand(11), nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "broken");
  EXPECT_FALSE(window->IsEngineBusy());  // the bus is free again

  window->ShowCommandError(0x10004, "LoadImage");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].caption, "LoadImage");
  EXPECT_EQ(asked[1].text, gEngine->GetLanguage()->GetText(LANG_NONE));
}

// The save and exit questions: which are asked, and whether the window closes.
TEST_F(MainWindowTest, CloseQuestions) {
  struct Case {
    bool modified;
    std::deque<int> answers;
    bool closes;
    size_t questions;
  };
  // The save question comes first and only for a modified project; the exit question follows. So
  // {mrNo, mrYes} declines saving, then agrees to leave: two questions and a closed window. Cancel
  // ends it after one.
  const Case cases[] = {
      {false, {mrYes}, true, 1},
      {false, {mrNo}, false, 1},
      {true, {mrCancel}, false, 1},
      {true, {mrNo, mrYes}, true, 2},
      {true, {mrNo, mrNo}, false, 2},
      {true, {mrYes}, false, 1},  // Save As not completed: nothing is closed unsaved
  };
  for (const Case& c : cases) {
    MakeWindow();
    if (c.modified) {
      int32_t width = 8, height = 8, colour = -1;
      // Command 3 makes an 8 x 8 image, which by itself marks the project as modified, as the next
      // line confirms.
      ASSERT_NE(window->ExecuteCommand(3, &width, &height, &colour), nullptr);
      ASSERT_EQ(gEngine->IsProjectModified(), 1u);
    }
    asked.clear();
    answers = c.answers;
    window->show();
    EXPECT_EQ(window->close(), c.closes);
    EXPECT_EQ(asked.size(), c.questions);
    answers = {mrYes, mrYes};
    window->close();
  }
}

TEST_F(MainWindowTest, WorkspaceButtonsCarryTheirWorkspaceAndOneIsDown) {
  std::vector<int> tags;
  for (QToolButton* button : window->workspaceButtons) tags.push_back(GetTag(button));
  // The buttons may stand in any order; once sorted, the tags have to run 0, 1 ... 13, so a gap
  // shifts the rest and fails.
  std::sort(tags.begin(), tags.end());
  for (int i = 0; i < 14; ++i) EXPECT_EQ(tags[i], i);
  QToolButton* art = window->findChild<QToolButton*>("toolbutArt");
  QToolButton* exif = window->findChild<QToolButton*>("toolbutExif");
  ASSERT_TRUE(art && exif);
  EXPECT_EQ(GetTag(art), wsArt);
  window->toolbutCategorieClick(art);
  window->toolbutCategorieClick(exif);
  EXPECT_EQ(GetTag(window->toolbarMain), wsExif);
  EXPECT_TRUE(exif->isChecked());
  EXPECT_FALSE(art->isChecked());
}

TEST_F(MainWindowTest, TempCleanupRemovesOnlyOurFreeTempFiles) {
  namespace fs = std::filesystem;
  const std::string tmp = folder.Path() + "tmp/";
  fs::create_directories(tmp + "sub");
  const std::string outside = folder.Path() + "outside.tmp";
  for (const std::string& path : {tmp + "a.tmp", tmp + "sub/b.tmp", tmp + "keep.txt", tmp + "held.tmp",
                                  tmp + "x.tmp.txt", outside})
    std::ofstream(path) << "x";
  // Has the right extension but points out of the folder: neither the link nor its target may go.
  fs::create_symlink(outside, tmp + "link.tmp");
  // Leads back to the parent folder. A walk that followed it would reach outside.tmp and come
  // round to tmp again.
  fs::create_directory_symlink(folder.Path(), tmp + "loop");
  const int held = ::open((tmp + "held.tmp").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // A flock lock belongs to the open file, not the process, so it also conflicts with an exclusive
  // lock tried through another descriptor in this same process.
  ASSERT_EQ(::flock(held, LOCK_SH), 0);  // another instance's file
  std::string ours;
  const int engineFile = tvx::os::CreateNumberedTempFile(tmp, 1, ours);  // a running engine's file
  ASSERT_GE(engineFile, 0);

  // Has to run while both descriptors are open, because closing the held one releases its lock.
  TfrmMain::DeleteTempFiles();
  ::close(held);
  EXPECT_TRUE(fs::exists(ours));
  ::close(engineFile);
  EXPECT_FALSE(fs::exists(tmp + "a.tmp"));
  EXPECT_FALSE(fs::exists(tmp + "sub/b.tmp"));
  EXPECT_TRUE(fs::exists(tmp + "keep.txt"));
  // Only the last extension counts, so a .tmp in the middle of a name does not make a temporary
  // file.
  EXPECT_TRUE(fs::exists(tmp + "x.tmp.txt"));
  EXPECT_TRUE(fs::exists(tmp + "held.tmp"));
  EXPECT_TRUE(fs::is_symlink(tmp + "link.tmp"));
  EXPECT_TRUE(fs::exists(outside));
}

}  // namespace
}  // namespace tvx::test
