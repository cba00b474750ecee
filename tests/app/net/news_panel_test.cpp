/*
 * Tests the news panel with a recording client and opener, so nothing reaches the network: which
 * requests it sends, how a registration changes the options, which local pages it shows, how it
 * divides its area and which addresses its view accepts. Requests wait in the fake client until
 * Answer() hands a body to the oldest one. Panels are made inside the tests, so the fixture's
 * settings, client and opener outlive them.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTextDocument>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/outward/news_panel.h"
#include "app/outward/web_view.h"
#include "engine/options.h"
#include "net_fakes.h"
#include "support/temp_folder.h"

namespace {

class NewsPanel : public ::testing::Test {
 protected:
  NewsPanel() {
    settings.Parse("[BASE ADDRESS] https://updates.example.org/\n[INSTALLATION TYPE] 1\n");
    std::strcpy(options.userName, "Mario Rossi");
    std::strcpy(options.userEmail, "mario@example.it");
    // This is the consent: with 0 here no registration is sent.
    options.prefsImported = 1;
  }
  std::unique_ptr<TNewsPanel> Make() {
    return std::make_unique<TNewsPanel>(nullptr, settings, &client, &opener, folder.Path());
  }
  COnlineSettings settings;
  s_TavrixOptions options;
  FakeClient client;
  SpyOpener opener;
  tvx::test::TempFolder folder;
};

TEST_F(NewsPanel, RegistrationIsSentOnceWithConsentAndClearedOnSuccess) {
  auto panel = Make();
  panel->ShowInternetNews(options, false, 1);
  // The registration goes out before the news page, so the first Answer() below belongs to the
  // registration.
  ASSERT_EQ(client.gets.size(), 2u);
  EXPECT_EQ(client.gets[0],
            "https://updates.example.org/news/internetreg.php?name=Mario%20Rossi&email=mario%40example.it"
            "&program=TavrixPhotoOzm3");
  EXPECT_EQ(client.gets[1],
            "https://updates.example.org/news/internetnews.php?len=eng&ver=tvx_photoozm3&news=2&first=1");
  client.Answer("<html>no marker</html>");
  // A reply without the marker counts as a failure. Name and mail stay in the options for another
  // attempt.
  EXPECT_EQ(options.registrationSent, 0);
  EXPECT_STREQ(options.userName, "Mario Rossi");

  // Drops the unanswered news request; otherwise the next Answer() would go to it and not to the
  // new registration.
  client.pending.clear();
  client.gets.clear();
  panel->ShowInternetNews(options, true, 0);
  client.Answer("ok AUTHREGSUCCESSFUL");
  EXPECT_TRUE(panel->RegistrationSucceeded());
  // After success the options no longer hold the personal data, just a dash in each field.
  EXPECT_STREQ(options.userName, "-");
  EXPECT_STREQ(options.userEmail, "-");
  EXPECT_EQ(options.registrationSent, 1);

  client.gets.clear();
  panel->ShowInternetNews(options, true, 0);  // sent: only the news
  ASSERT_EQ(client.gets.size(), 1u);
  EXPECT_NE(client.gets[0].find("len=ita"), std::string::npos);
}

TEST_F(NewsPanel, NoConsentOrNoSecureServerSendsNoRegistration) {
  options.prefsImported = 0;
  Make()->ShowInternetNews(options, false, 0);
  ASSERT_EQ(client.gets.size(), 1u);  // the news page only
  options.prefsImported = 1;
  // The fake client is still online here, so it is the plain http address alone that makes the
  // server unavailable.
  settings.Parse("[BASE ADDRESS] http://updates.example.org/\n");
  client.gets.clear();
  auto panel = Make();
  EXPECT_EQ(panel->IsInternetAvailable(), 0);
  panel->ShowInternetNews(options, false, 0);
  EXPECT_TRUE(client.gets.empty());  // plain http: nothing goes out
}

TEST_F(NewsPanel, OfflinePagesComeFromTheProgramFolder) {
  std::filesystem::create_directories(folder.Path() + "resource/banner/ita");
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the panel reads it.
  std::ofstream(folder.Path() + "resource/banner/ita/pemdaro_locale.html") << "<p>Sponsor locale</p>";
  auto panel = Make();
  panel->ShowOfflineSponsorPage(true);
  EXPECT_EQ(panel->CppSponsorBrowser->CurrentUrl().toLocalFile().toStdString(),
            folder.Path() + "resource/banner/ita/pemdaro_locale.html");
  EXPECT_EQ(panel->CppSponsorBrowser->toPlainText(), "Sponsor locale");
  panel->ShowOfflineUpgradePage(false);  // missing: an error page, no crash
  EXPECT_NE(panel->CppWebBrowser->toPlainText().indexOf("cannot be shown"), -1);
  EXPECT_TRUE(client.gets.empty());
}

TEST_F(NewsPanel, HalvesOfAnOddHeight) {
  auto panel = Make();
  panel->resize(400, 301);
  // Qt holds back resize events for a hidden widget, so the handler is called by hand. 301 / 2
  // gives 150 for both halves, and the last row of pixels stays free.
  panel->panelInternetNewsResize();
  EXPECT_EQ(panel->gbInternetNews->geometry(), QRect(0, 0, 400, 150));
  EXPECT_EQ(panel->gbSponsor->geometry(), QRect(0, 150, 400, 150));
}

TEST_F(NewsPanel, FillsItsParent) {
  QWidget work;
  work.resize(500, 300);
  // Declared after its parent and so destroyed first; the parent would otherwise delete an object
  // on the stack.
  TNewsPanel panel(&work, settings, &client, &opener, folder.Path());
  EXPECT_FALSE(panel.isVisibleTo(&work));
  EXPECT_FALSE(panel.isEnabled());
  work.show();
  work.resize(640, 481);
  // The panel follows its parent's size even while hidden and disabled.
  EXPECT_EQ(panel.geometry(), QRect(0, 0, 640, 481));
  EXPECT_EQ(panel.gbSponsor->geometry(), QRect(0, 240, 640, 240));
}

TEST_F(NewsPanel, PagesAndLinksStayOnTheServer) {
  auto panel = Make();
  CTextWebView& view = *panel->CppWebBrowser;
  view.Navigate(QUrl("https://elsewhere.example.net/page.html"));
  view.Navigate(QUrl("http://updates.example.org/page.html"));
  view.Navigate(QUrl("file:///etc/hostname"));  // a local file is a page of ours only when we name it
  EXPECT_TRUE(client.gets.empty());

  view.Navigate(QUrl("https://updates.example.org/news/a.html"));
  ASSERT_EQ(client.gets.size(), 1u);
  client.Answer("<p>News <a href=\"/b.html\">b</a> <a href=\"https://elsewhere.example.net/\">x</a>"
                "<img src=\"file:///etc/passwd\"><img src=\"https://elsewhere.example.net/i.png\"></p>");
  EXPECT_EQ(view.toPlainText().left(4), "News");
  EXPECT_EQ(client.gets.size(), 1u);  // neither picture is asked for
  // The relative link is resolved against the page's own address and goes to the opener, not into
  // the view. The link to the other host is dropped, which leaves one opened address.
  emit view.anchorClicked(QUrl("/b.html"));
  emit view.anchorClicked(QUrl("https://elsewhere.example.net/"));
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], "https://updates.example.org/b.html");
}

}  // namespace
