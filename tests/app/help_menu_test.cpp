/*
 * Triggers help menu items on start windows built from a temporary folder and compares the
 * addresses that reach the fixture's opener with the expected ones. Settings, removed files and
 * the online flag are prepared before MakeStartWindows, so the window starts with them. The opener
 * keeps a growing list, so loops on one window clear it before the next trigger. The last two
 * tests also look at what a command leaves behind: the news panel or a file in the folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "app/outward/news_panel.h"
#include "app/outward/web_view.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"
#include "outward_fixture.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

using HelpMenuTest = OutwardWindowTest;

// Each item and what it opens, in both catalogues.
TEST_F(HelpMenuTest, ItemsOpenTheirAddresses) {
  WriteSettings("[BASE ADDRESS] https://updates.example.org/\n");
  MakeStartWindows();
  struct Case {
    const char* item;
    std::string english, italian;
  };
  const std::string docs = "file://" + folder.Path() + "docs/";
  const std::string newsletter =
      "https://shop.example.org/index.php?option=com_acymailing&ctrl=sub&task=display&formid=56&tmpl=component";
  const Case cases[] = {
      {"mnuHelp_Manuals", docs + "reference_manual_eng.pdf", docs + "reference_manual_ita.pdf"},
      // The tutorials live on the update server, not on the site.
      {"mnuHelp_Tutorials", "https://updates.example.org/eng/tavrixozm_3/tutorials.html",
       "https://updates.example.org/ita/tavrixozm_3/tutorials.html"},
      {"mnuHelp_Facebook", "https://social.example.org/tavrix", "https://social.example.org/tavrix"},
      {"mnuHelp_Twitter", "https://birds.example.org/tavrix", "https://birds.example.org/tavrix"},
      {"mnuHelp_YouTube", "https://video.example.org/tavrix", "https://video.example.org/tavrix"},
      {"mnuHelp_Forum", "https://forum.example.org/", "https://forum.example.org/"},
      {"mnuHelp_NewsLetter", newsletter, newsletter},
      {"mnuHelp_Site", "https://www.example.org/", "https://www.example.org/"},
  };
  window->show();
  for (const char* language : {"en", "it"}) {
    window->SetLanguage(language);
    for (const Case& c : cases) {
      opener->opened.clear();
      window->MenuItem(c.item)->trigger();
      // The whole list is compared, so a missing, wrong or second opening fails alike.
      EXPECT_EQ(opener->opened, std::vector<std::string>{language[0] == 'e' ? c.english : c.italian})
          << c.item << " " << language;
    }
  }
  // Checked after the loop, so F1 has to survive both language switches.
  EXPECT_EQ(window->MenuItem("mnuHelp_Manuals")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(HelpMenuTest, WithoutTheMakersPagesNothingOpens) {
  // The file has to go before the window is made. One check after five triggers is enough, because
  // the list is not cleared in between.
  std::filesystem::remove(folder.Path() + "cfg/online.cfg");
  MakeStartWindows();
  for (const char* item : {"mnuHelp_Tutorials", "mnuHelp_Facebook", "mnuHelp_NewsLetter", "mnuHelp_Site",
                           "mnuHelp_UpdateManual"})
    window->MenuItem(item)->trigger();
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(HelpMenuTest, VideoPagesByTheHelpPictureTag) {
  WriteSettings("[BASE ADDRESS] https://updates.example.org/\n");
  MakeStartWindows();
  struct Case {
    int tag;
    const char* page;
  };
  for (const Case& c : {Case{6, "filmati_photoozm.html"}, Case{7, "filmati_colorozm.html"},
                        Case{8, "filmati_filterlab.html"}, Case{12, "filmati_fotoalbum.html"}, Case{1, nullptr}}) {
    opener->opened.clear();
    SetTag(window->imgHelp, c.tag);
    window->imgHelpClick();
    if (c.page) {
      EXPECT_EQ(opener->opened, std::vector<std::string>{std::string("https://updates.example.org/eng/tavrixozm_3/") + c.page});
    } else {
      EXPECT_TRUE(opener->opened.empty());
    }
  }
}

TEST_F(HelpMenuTest, ManualUpdateOpensThePageOrTheNewsPanel) {
  WriteSettings("[BASE ADDRESS] https://updates.example.org/\n");
  const std::string page = "https://updates.example.org/update/updatemanual.php?prog=tavrixphotoozm3&ver=3.16.207&lang=eng";
  struct Case {
    int wine;
    bool connected;
    bool opened;
    bool inPanel;
  };
  // With wineUpdate 0 the page goes to the opener even offline. With 1 the opener stays empty:
  // offline nothing happens, online the page loads inside the news panel.
  for (const Case& c : {Case{0, false, true, false}, Case{1, false, false, false}, Case{1, true, false, true}}) {
    online = c.connected;
    MakeStartWindows();
    // Set after MakeStartWindows, so that the trigger reads this value and not one from the start.
    gEngine->GetOptions()->wineUpdate = c.wine;
    window->MenuItem("mnuHelp_UpdateManual")->trigger();
    EXPECT_EQ(opener->opened, c.opened ? std::vector<std::string>{page} : std::vector<std::string>{}) << c.wine;
    // isVisibleTo asks whether the panel would show along with the window. This test does not show
    // the window itself, so isVisible could be false for that reason alone.
    EXPECT_EQ(window->panelInternetNews->isVisibleTo(window.get()), c.inPanel) << c.wine << c.connected;
    if (c.inPanel) {
      EXPECT_EQ(window->panelInternetNews->CppWebBrowser->CurrentUrl().toString().toStdString(), page);
    }
  }
}

TEST_F(HelpMenuTest, BenchmarkIsHiddenAfterALanguageSwitchYetWorks) {
  window->show();
  window->SetLanguage("it");
  QAction* item = window->MenuItem("mnuHelp_Benchmark");
  EXPECT_FALSE(item->isVisible());
  int32_t width = 16, height = 16;
  ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  item->trigger();
  // The file's existence is the whole proof that the hidden item ran; its contents are not
  // compared.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() + "benchmark.txt"));
}

}  // namespace
}  // namespace tvx::test
