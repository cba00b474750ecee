/*
 * Tests the update window against a fake client, opener and host: when it asks the server, what it
 * does with the reply, and which pages it agrees to open. CheckForUpdates() first probes with
 * Head() and then queues one Get(); the test plays the server by calling Answer(), and the effects
 * are read from the form, the host's menu items and the opener's list. A form can be checked
 * repeatedly, and some tests rely on that to compare two replies.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/net/net_client.h"
#include "app/outward/update_window.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "net_fakes.h"

namespace {

// Records what the form asks of the main window. The Item value is the index into `captions` and
// `shown`, so both arrays need room for each item.
class FakeHost : public IUpdateHost {
 public:
  void SetMenuItem(Item item, const QString& caption, bool visible) override {
    captions[item] = caption;
    shown[item] = visible;
  }
  void HideMenuItems() override { shown[0] = shown[1] = shown[2] = false; }
  void StopPromotions() override { ++stops; }
  void ShowSponsorPage(const QUrl& url) override { sponsor.push_back(url.toString().toStdString()); }
  void ShowInNewsPanel(const QUrl& url) override { news.push_back(url.toString().toStdString()); }
  int32_t WineUpdateSystem() const override { return wine; }
  QString captions[3];
  bool shown[3] = {};
  int stops = 0;
  int32_t wine = 0;
  std::vector<std::string> sponsor, news;
};

const char* kBase = "https://updates.example.org/";

class UpdateCentre : public ::testing::Test {
 protected:
  UpdateCentre() {
    settings.Parse(std::string("[BASE ADDRESS] ") + kBase +
                   "\n[REQUEST WORD] Quillax\n[REQUEST TAIL WORD] Zup\n[REPLY WORD] Corvanderbyx\n"
                   "[REPLY TAIL WORD] Tessmoor\n");
    // The catalogue supplies the texts that Text() compares with, so the expected captions come
    // from the same source as the form's.
    language.OpenCatalog(std::string(TVX_CONTENT_DIR) + "cat/english.cat", 1);
  }
  std::unique_ptr<TfrmUpdate> Make() {
    return std::make_unique<TfrmUpdate>(nullptr, settings, client, opener, host, &language);
  }
  // Takes the code from the current settings, so it has to be called after any change to them.
  std::string Valid(const std::string& rest) { return "[OK][CODE]" + UpdateReplyCode(settings) + "\n" + rest; }
  QString Text(int id) { return QString::fromUtf8(language.GetText(id)); }

  COnlineSettings settings;
  CLanguage language;
  FakeClient client;
  SpyOpener opener;
  FakeHost host;
};

TEST_F(UpdateCentre, StaysOfflineWithoutServerOrConnection) {
  settings = COnlineSettings();
  EXPECT_EQ(Make()->CheckForUpdates(), 0);
  EXPECT_EQ(client.heads, 0);  // no server: nothing goes out at all
  UpdateCentre::SetUp();
  settings.Parse(std::string("[BASE ADDRESS] ") + kBase);
  // The probe now fails, so the check ends before a request is queued.
  client.online = false;
  EXPECT_EQ(Make()->CheckForUpdates(), 0);
  EXPECT_TRUE(client.gets.empty());
}

TEST_F(UpdateCentre, AnUpdateWithOnlyTheFullPageWarnsAndOpensIt) {
  auto form = Make();
  EXPECT_FALSE(form->butUpdate->isEnabled());
  ASSERT_EQ(form->CheckForUpdates(), 1);
  ASSERT_EQ(client.gets.size(), 1u);
  EXPECT_EQ(client.gets[0], UpdateRequestAddress(settings, false));
  EXPECT_EQ(form->RequestPending(), 1);
  // There is no [UPDATEPATH] here. With just the full page the label gains a second line with the
  // warning, and the button opens that page.
  client.Answer(Valid(std::string("[UPDATE] 3.16.208\n[UPDATEFULLPATH]") + kBase + "full.html"));
  EXPECT_EQ(form->ReplyHandled(), 1);
  EXPECT_TRUE(form->butUpdate->isEnabled());
  EXPECT_TRUE(host.shown[IUpdateHost::kUpdate]);
  EXPECT_EQ(host.captions[IUpdateHost::kUpdate], Text(LANG_MENU_UPDATE) + " > 3.16.208");
  EXPECT_EQ(form->lblUpdate->text(),
            Text(LANG_UPDATE_UPDATEAVAIABLE) + "  3.16.208\r\n" + Text(LANG_UPDATE_WARNINGOLDVERSION));
  // Something is on offer, so the promotions are not stopped.
  EXPECT_EQ(host.stops, 0);
  form->butUpdateClick();
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], std::string(kBase) + "full.html");
  EXPECT_EQ(form->RequestPending(), 0);
}

TEST_F(UpdateCentre, PromoOfTenCharactersKeepsItsItemHiddenAndBannersStayOnTheServer) {
  auto form = Make();
  form->CheckForUpdates();
  // The code of this reply is valid, so what is held back below is held back for its content. A
  // promotion path of ten characters sets the caption but leaves the item hidden. The new version
  // gets a visible item although its address will be refused on opening.
  client.Answer(Valid("[PROMO]TRUE\n[PROMOPATHPRO]0123456789\n[PROMONAMEPRO]Pro offer\n[BANNER]TRUE\n"
                      "[BANNERPATH]https://elsewhere.example.net/b.html\n[NEWVERSION]TRUE\n[NEWVERSIONNAME]4\n"
                      "[NEWVERSIONPATH]http://updates.example.org/v4"));
  EXPECT_EQ(host.captions[IUpdateHost::kPromo], "Pro offer");
  EXPECT_FALSE(host.shown[IUpdateHost::kPromo]);
  EXPECT_TRUE(host.shown[IUpdateHost::kNewVersion]);
  EXPECT_TRUE(host.sponsor.empty());          // another host: not loaded
  EXPECT_EQ(form->OpenNewVersionPage(), 0);   // plain http: not opened
  EXPECT_EQ(form->OpenPromoPage(), 0);        // not an address
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(UpdateCentre, InvalidOrLateRepliesChangeOnlyTheDetails) {
  auto form = Make();
  form->CheckForUpdates();
  // The code has the right form but is the digest of another text. The reply still appears word
  // for word in the details, and it counts as handled.
  client.Answer("[OK][CODE]" + Md5Hex("forged") + "\n[UPDATE]x");
  EXPECT_EQ(form->memoDetail->toPlainText().toStdString(), "[OK][CODE]" + Md5Hex("forged") + "\n[UPDATE]x");
  EXPECT_FALSE(form->butUpdate->isEnabled());
  EXPECT_FALSE(host.shown[IUpdateHost::kUpdate]);
  EXPECT_EQ(form->ReplyHandled(), 1);

  // Nothing on offer switches the highlighted items off.
  form->CheckForUpdates();
  client.Answer(Valid(""));
  // The count covers both replies, so the refused one before did not stop the promotions.
  EXPECT_EQ(host.stops, 1);
}

TEST_F(UpdateCentre, AFailedRequestLeavesTheDetailsNotConnected) {
  // The client reports a refused redirect, an over-long reply and silence alike: not ok, no body.
  auto form = Make();
  form->CheckForUpdates();
  // A good reply first fills the details with other text, so the message below must come from the
  // failed request and not from the form's initial state.
  client.Answer(Valid("[UPDATE] 3.16.208"));
  ASSERT_NE(form->memoDetail->toPlainText(), "Not Connected!!!");
  form->CheckForUpdates();
  client.Answer("", false);
  EXPECT_EQ(form->memoDetail->toPlainText(), "Not Connected!!!");
  EXPECT_EQ(form->ReplyHandled(), 1);
}

TEST_F(UpdateCentre, DetailsToggleTheHeight) {
  auto form = Make();
  form->show();
  EXPECT_EQ(form->height(), 230);
  // Opening the details adds 115 pixels, and the second click takes them away again.
  form->butDettagliClick();
  EXPECT_EQ(form->height(), 345);
  form->butDettagliClick();
  EXPECT_EQ(form->height(), 230);
  EXPECT_EQ(form->windowTitle(), "| RAVN SOFTWARE UPDATE CENTER |");
  EXPECT_EQ(form->gbUpdater->title(), "| RAVN SOFTWARE UPDATE CENTER |");
}

}  // namespace
