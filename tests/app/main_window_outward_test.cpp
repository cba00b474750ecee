/*
 * Checks what the main window does at start without and with online settings, using a fake network
 * client and a spy in place of the browser. The fixture installs factories for both before the
 * window is built, and keeps plain pointers to the objects the window then owns. Each test creates
 * the update window and fires the timer once, which starts any requests; the online test then
 * feeds a server reply through the client and looks at the menu items.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "app/net/net_fakes.h"
#include "app/outward/news_panel.h"
#include "app/outward/update_window.h"
#include "app/outward/web_view.h"
#include "app_fixture.h"

namespace {

// The window with a scripted network: `client` is the window's own (it owns it).
class MainWindowOutwardTest : public tvx::test::MainWindowTest {
 protected:
  // The factories must be in place before the base SetUp, which builds the window. Each fake's
  // address is noted before ownership moves to the window, so `client` and `opener` are valid only
  // as long as that window lives.
  void SetUp() override {
    TfrmMain::netClientFactory = [this](int) {
      auto fake = std::make_unique<FakeClient>();
      client = fake.get();
      return std::unique_ptr<INetClient>(std::move(fake));
    };
    TfrmMain::urlOpenerFactory = [this] {
      auto spy = std::make_unique<SpyOpener>();
      opener = spy.get();
      return std::unique_ptr<IUrlOpener>(std::move(spy));
    };
    MainWindowTest::SetUp();
  }
  // The factories are static and their functions hold this fixture, so they are cleared before it
  // goes away.
  void TearDown() override {
    MainWindowTest::TearDown();
    TfrmMain::netClientFactory = nullptr;
    TfrmMain::urlOpenerFactory = nullptr;
  }
  // Writes the settings first and then builds a new window, so that it starts with them. The
  // factories run again, and `client` and `opener` now point to the new window's fakes.
  void Online() {
    std::filesystem::create_directories(folder.Path() + "cfg");
    std::ofstream(folder.Path() + "cfg/online.cfg")
        << "[BASE ADDRESS] https://updates.example.org/\n[REQUEST WORD] Quillax\n[REQUEST TAIL WORD] Zup\n"
           "[REPLY WORD] Corvanderbyx\n[REPLY TAIL WORD] Tessmoor\n";
    MakeWindow();
  }
  FakeClient* client = nullptr;
  SpyOpener* opener = nullptr;
};

TEST_F(MainWindowOutwardTest, OfflineStartShowsOurOwnPagesAndNoHighlightedItems) {
  window->CreateUpdateWindow();
  window->timerTimerTimer();
  // Without online settings the start sends no request at all, and both browsers show local pages.
  EXPECT_EQ(client->heads, 0);
  EXPECT_TRUE(client->gets.empty());
  EXPECT_FALSE(frmUpdate->isVisible());
  EXPECT_FALSE(window->MenuOwnerDraw());
  EXPECT_FALSE(window->mnuUpdate->isVisible());
  ASSERT_NE(window->panelInternetNews, nullptr);
  EXPECT_TRUE(window->panelInternetNews->isEnabled());
  EXPECT_EQ(window->panelInternetNews->CppSponsorBrowser->CurrentUrl().toLocalFile().toStdString(),
            folder.Path() + "resource/banner/eng/index.html");
  EXPECT_EQ(window->panelInternetNews->CppWebBrowser->CurrentUrl().toLocalFile().toStdString(),
            folder.Path() + "resource/banner/eng/upgrade.html");
  window->toolbutCategorieClick(window->workspaceButtons[wsRetouch]);  // a workspace switch puts it away
  EXPECT_FALSE(window->panelInternetNews->isVisibleTo(window.get()));
  EXPECT_FALSE(window->panelInternetNews->isEnabled());
}

TEST_F(MainWindowOutwardTest, OnlineStartAsksTheServerAndLightsTheOfferedItems) {
  Online();
  window->CreateUpdateWindow();
  window->timerTimerTimer();
  ASSERT_EQ(client->gets.size(), 2u);  // the update request, then the news (no registration consent)
  EXPECT_NE(client->gets[0].find("update/updatecenter.php?prog=tavrixphotoozm3"), std::string::npos);
  EXPECT_NE(client->gets[1].find("news/internetnews.php?len=eng"), std::string::npos);
  EXPECT_TRUE(frmUpdate->isVisible());
  COnlineSettings settings;
  // Repeats words from online.cfg, so that the code put into the reply matches the settings the
  // window works with.
  settings.Parse("[REQUEST WORD] Quillax\n[REPLY WORD] Corvanderbyx\n[REPLY TAIL WORD] Tessmoor\n");
  client->Answer("[OK][CODE]" + UpdateReplyCode(settings) +
                 "\n[UPDATE] 3.16.208\n[UPDATEPATH] https://updates.example.org/u.html\n[NEWVERSION]TRUE\n"
                 "[NEWVERSIONNAME]4.0\n[NEWVERSIONPATH]https://updates.example.org/v4.html");
  EXPECT_TRUE(window->mnuUpdate->isVisible());
  EXPECT_TRUE(window->mnuNewVersion->isVisible());
  // The reply offers an update and a new version but no promotion, so this item stays hidden.
  EXPECT_FALSE(window->mnuPromo->isVisible());
  EXPECT_TRUE(window->mnuUpdate->text().endsWith(" > 3.16.208"));
  // The click opens the address from the reply's NEWVERSIONPATH, which the spy records.
  window->mnuNewVersionClick();
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0], "https://updates.example.org/v4.html");
}

}  // namespace
