#include <gtest/gtest.h>

#include <QAction>
#include <QProcess>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/companion/companion.h"
#include "app_fixture.h"

namespace tvx::test {
namespace {

namespace fs = std::filesystem;
using namespace tvx::companion;

// The window with its own socket folder; companions are the stand-in program installed under
// their names. Starts and waits are recorded: a wait really pauses only `realWaitMs`.
class CompanionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    previousRuntime = previous ? previous : "";
    hadRuntime = previous != nullptr;
    setenv("XDG_RUNTIME_DIR", (folder.Path() + "run").c_str(), 1);
    fs::create_directories(folder.Path() + "run");
    fs::create_directories(folder.Path() + "share");
    window->companionStart = [this](const std::string& path) {
      starts.push_back(path);
      return QProcess::startDetached(QString::fromStdString(path), {});
    };
    window->companionWait = [this](int ms) {
      waits.push_back(ms);
      if (realWaitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(realWaitMs));
    };
    window->companionTitleTimeoutMs = 300;
    setenv("TVX_FAKE_RECORD", (folder.Path() + "frame.bin").c_str(), 1);
    setenv("TVX_FAKE_LIFETIME_MS", "4000", 1);
    unsetenv("TVX_FAKE_TITLE");
    unsetenv("TVX_FAKE_SILENT");
  }
  void TearDown() override {
    for (auto& process : running) {
      process->kill();
      process->waitForFinished(2000);
    }
    running.clear();
    if (hadRuntime)
      setenv("XDG_RUNTIME_DIR", previousRuntime.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    for (const char* name : {"TVX_FAKE_RECORD", "TVX_FAKE_LIFETIME_MS", "TVX_FAKE_TITLE", "TVX_FAKE_SILENT"})
      unsetenv(name);
    MainWindowTest::TearDown();
  }
  void Install(const s_Companion& companion) {
    const std::string path = folder.Path() + companion.executable;
    fs::copy_file(TVX_FAKE_COMPANION, path, fs::copy_options::overwrite_existing);
    fs::permissions(path, fs::perms::owner_all);
  }
  // Starts the stand-in ourselves and waits for its socket.
  void Run(const s_Companion& companion) {
    Install(companion);
    auto process = std::make_unique<QProcess>();
    process->start(QString::fromStdString(folder.Path() + companion.executable), {});
    ASSERT_TRUE(process->waitForStarted(5000));
    running.push_back(std::move(process));
    const std::string socket = SocketFolder() + companion.executable + ".sock";
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(socket));
  }
  void NewImage() {
    int32_t width = 8, height = 8;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  }
  std::vector<uint8_t> Frame() {
    std::ifstream in(folder.Path() + "frame.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::vector<std::unique_ptr<QProcess>> running;
  std::vector<std::string> starts;
  std::vector<int> waits;
  int realWaitMs = 0;
  std::string previousRuntime;
  bool hadRuntime = false;
};

TEST_F(CompanionTest, InstalledMeansARegularExecutableFileInTheProgramFolder) {
  const std::string dir = folder.Path();
  EXPECT_EQ(IsCompanionInstalled(dir, "TavrixDrumbalYenk3"), 0);  // missing
  fs::create_directories(dir + "TavrixDrumbalYenk3");
  EXPECT_EQ(IsCompanionInstalled(dir, "TavrixDrumbalYenk3"), 0);  // a folder
  std::ofstream(dir + "TavrixSefvirLontrak3") << "x";
  fs::permissions(dir + "TavrixSefvirLontrak3", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(IsCompanionInstalled(dir, "TavrixSefvirLontrak3"), 0);  // not executable
  Install(kCompanions[kPoster]);
  EXPECT_EQ(IsCompanionInstalled(dir, "TavrixQuarnitZolbe3"), 1);
  EXPECT_EQ(IsCompanionInstalled(dir, "TavrixQuarnitZolbe3.exe"), 0);
}

// A missing companion keeps its Tools item and its pop-up item disabled in both states; installed
// ones follow the menu's rules.
TEST_F(CompanionTest, MenuItemsFollowTheInstalledPrograms) {
  Install(kCompanions[kPoster]);
  Install(kCompanions[kCameraCard]);
  auto enabled = [this](const char* name) {
    QAction* item = window->findChild<QAction*>(name);
    return item && item->isEnabled();
  };
  window->EnableDocumentMenus(false);
  EXPECT_TRUE(enabled("mnuToolsQuarnitZolbe"));
  EXPECT_TRUE(enabled("mnupopupToolsQuarnitZolbe"));
  EXPECT_FALSE(enabled("mnuToolsVazivIvude"));
  EXPECT_FALSE(enabled("mnupopupToolsDrumbalYenk"));
  EXPECT_FALSE(enabled("mnuToolsSefvirLontrak"));  // needs an image
  EXPECT_FALSE(enabled("mnupopupToolsSefvirLontrak"));
  NewImage();
  window->EnableDocumentMenus(true);
  EXPECT_TRUE(enabled("mnuToolsSefvirLontrak"));
  EXPECT_TRUE(enabled("mnupopupToolsSefvirLontrak"));
  EXPECT_FALSE(enabled("mnuToolsVazivIvude"));
  EXPECT_FALSE(enabled("mnuToolsWaterMarks"));
}

TEST_F(CompanionTest, ARunningCompanionIsFoundWithoutStartingAnother) {
  setenv("TVX_FAKE_TITLE", "Tavrix Quarnit Zolbe v.3.16 - holiday.bmp", 1);
  Run(kCompanions[kPoster]);
  NewImage();
  window->MenuItem("mnuToolsQuarnitZolbe")->trigger();
  EXPECT_TRUE(starts.empty());
  EXPECT_TRUE(waits.empty());
  EXPECT_TRUE(asked.empty());
  // The hand-over frame: pid, 1085, the path's length and its bytes without a terminating zero.
  const std::string path = folder.Path() + "share/poster.bmp";
  EXPECT_TRUE(fs::is_regular_file(path));
  std::vector<uint8_t> expected;
  for (uint32_t value : {static_cast<uint32_t>(getpid()), 1085u, static_cast<uint32_t>(path.size())})
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(value >> (8 * i)));
  expected.insert(expected.end(), path.begin(), path.end());
  EXPECT_EQ(Frame(), expected);
}

TEST_F(CompanionTest, AStartedCompanionIsFoundAfterSomePolls) {
  Install(kCompanions[kPdfSheets]);
  setenv("TVX_FAKE_TITLE", "Tavrix Drumbal Yenk v.3.", 1);
  realWaitMs = 100;
  window->MenuItem("mnuToolsVazivIvude")->trigger();
  EXPECT_EQ(starts, std::vector<std::string>{folder.Path() + "TavrixDrumbalYenk3"});
  EXPECT_GE(waits.size(), 1u);
  EXPECT_LT(waits.size(), 15u);
  EXPECT_TRUE(asked.empty());
}

// Each way of not finding a companion: the full poll on the clock, then its own message.
TEST_F(CompanionTest, NotFoundAfterTheWholePoll) {
  struct Case {
    const char* what;
    TCompanionId companion;
    const char* title;
    bool silent;
    mode_t folderMode;
    bool running;
  };
  const Case cases[] = {
      {"not installed", kCameraCard, nullptr, false, 0700, false},
      {"title without the text", kCameraCard, "Tavrix Sefvir Lontrak v.3.", false, 0700, true},
      {"silent companion", kPdfSheets, nullptr, true, 0700, true},
      {"socket folder of another mode", kPoster, nullptr, false, 0755, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const s_Companion& companion = kCompanions[c.companion];
    if (c.title) setenv("TVX_FAKE_TITLE", c.title, 1);
    if (c.silent) setenv("TVX_FAKE_SILENT", "1", 1);
    fs::create_directories(SocketFolder());
    chmod(SocketFolder().c_str(), c.folderMode);
    if (c.running) Run(companion);
    window->companionStart = [this](const std::string& path) {
      starts.push_back(path);
      return false;
    };
    starts.clear();
    waits.clear();
    asked.clear();
    if (c.companion == kPoster) NewImage();
    // The handler itself: a disabled item would not run it.
    switch (c.companion) {
      case kPoster: window->mnuToolsQuarnitZolbeClick(); break;
      case kPdfSheets: window->mnuToolsVazivIvudeClick(); break;
      default: window->mnuToolsSefvirLontrakClick(); break;
    }
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(waits, std::vector<int>(15, 1500));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, companion.caption);
    EXPECT_EQ(asked[0].text, window->GetLangText(companion.notFoundText));
    EXPECT_FALSE(fs::exists(folder.Path() + "share/poster.bmp"));
    unsetenv("TVX_FAKE_TITLE");
    unsetenv("TVX_FAKE_SILENT");
    for (auto& process : running) process->kill(), process->waitForFinished(2000);
    running.clear();
    fs::remove_all(SocketFolder());
  }
}

TEST_F(CompanionTest, NoImageOrAFailedExportShowsTheSaveMessage) {
  Run(kCompanions[kPoster]);
  window->MenuItem("mnuToolsQuarnitZolbe")->trigger();  // no image open
  NewImage();
  fs::remove_all(folder.Path() + "share");
  std::ofstream(folder.Path() + "share") << "a file where the folder should be";
  window->MenuItem("mnuToolsQuarnitZolbe")->trigger();
  ASSERT_EQ(asked.size(), 2u);
  for (const AskedBox& box : asked) {
    EXPECT_EQ(box.caption, "mnuQuarnitZolbeClick");
    EXPECT_EQ(box.text, window->GetLangText(1280));
  }
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(starts.empty());
}

// A listener of our own in the socket folder that never accepts; `backlog` connections fit its
// queue before further ones are refused.
class Listener {
 public:
  Listener(const std::string& path, int backlog) {
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ok = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
         listen(fd, backlog) == 0;
  }
  ~Listener() {
    for (int c : clients) close(c);
    if (fd >= 0) close(fd);
  }
  // Connects without blocking until the queue refuses; true when it is full.
  bool FillQueue(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    for (int i = 0; i < 64; ++i) {
      const int c = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (connect(c, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const bool full = errno == EAGAIN;
        close(c);
        return full;
      }
      clients.push_back(c);
    }
    return false;
  }
  int fd = -1;
  bool ok = false;
  std::vector<int> clients;
};

// A peer whose socket exists but whose queue is full, or that takes the connection and never says
// its title: each look ends at its deadline.
TEST_F(CompanionTest, APeerThatNeverAcceptsOrAnswersCannotHoldALook) {
  const s_Companion& companion = kCompanions[kPdfSheets];
  fs::create_directories(SocketFolder());
  chmod(SocketFolder().c_str(), 0700);
  const std::string path = SocketFolder() + companion.executable + ".sock";
  {
    Listener full(path, 0);
    ASSERT_TRUE(full.ok);
    ASSERT_TRUE(full.FillQueue(path));
    EXPECT_EQ(FindCompanion(companion.executable, companion.title, 50), nullptr);
  }
  fs::remove(path);
  Listener silent(path, 64);
  ASSERT_TRUE(silent.ok);
  EXPECT_EQ(FindCompanion(companion.executable, companion.title, 50), nullptr);
}

// The search as a whole keeps to its budget: looks at a silent peer use it up, so the start poll
// stops early instead of adding a look's wait to each of its pauses.
TEST_F(CompanionTest, TheWholeSearchKeepsToItsBudget) {
  const s_Companion& companion = kCompanions[kPdfSheets];
  fs::create_directories(SocketFolder());
  chmod(SocketFolder().c_str(), 0700);
  Listener silent(SocketFolder() + companion.executable + ".sock", 64);
  ASSERT_TRUE(silent.ok);
  s_CompanionHooks hooks;
  int starts = 0;
  std::vector<int> asked;
  hooks.start = [&](const std::string&) { return ++starts, true; };
  hooks.wait = [&](int ms) { asked.push_back(ms); };
  hooks.titleTimeoutMs = 100;
  hooks.totalTimeoutMs = 250;
  EXPECT_EQ(FindOrStartCompanion(folder.Path(), companion, hooks), nullptr);
  EXPECT_EQ(starts, 1);
  // Each look takes its whole 100 ms: at most three fit, so at most two pauses come between them.
  EXPECT_LE(asked.size(), 2u);
  for (int ms : asked) EXPECT_LE(ms, 250);

  // With the default budget the pauses alone fill it, as the start poll's fifteen pauses of 1.5 s.
  s_CompanionHooks whole;
  whole.wait = [&](int ms) { asked.push_back(ms); };
  whole.titleTimeoutMs = 1;
  asked.clear();
  EXPECT_EQ(FindOrStartCompanion(folder.Path(), companion, whole), nullptr);
  EXPECT_EQ(asked, std::vector<int>(15, 1500));
}

TEST_F(CompanionTest, TheWatermarkItemDoesNothing) {
  Install(kCompanions[kWatermarks]);
  window->MenuItem("mnuToolsWaterMarks")->trigger();
  EXPECT_TRUE(starts.empty());
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace tvx::test
