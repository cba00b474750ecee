/*
 * Asks the update server what is new, shows the answer in a small dialog and passes menu items and
 * pages to the host. CheckForUpdates sends the request, its callback hands the text to
 * CppWebRegDocumentComplete, and that fills reply_, on which the button and the Open methods act
 * later. A serial number and a pending flag decide whether an answer still counts. Addresses from
 * the reply must pass policy_ before they are opened or shown.
 */
#include "app/outward/update_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/net/net_client.h"
#include "language/language.h"
#include "language/text_ids.h"

namespace {

constexpr const char* kCaption = "| RAVN SOFTWARE UPDATE CENTER |";
constexpr const char* kNotConnected = "Not Connected!!!";
constexpr qint64 kReplyCap = 64 * 1024;
// The details box spans 200 to 320, so the short height cuts it off and the tall one shows it
// whole.
constexpr int kShortHeight = 230;
constexpr int kTallHeight = 345;

QUrl ToUrl(const std::string& address) { return QUrl(QString::fromStdString(address)); }

}  // namespace

TfrmUpdate::TfrmUpdate(QWidget* parent, const COnlineSettings& settings, INetClient& client, IUrlOpener& opener,
                       IUpdateHost& host, const CLanguage* language)
    : QDialog(parent, Qt::Tool),
      settings_(settings),
      policy_(settings.baseAddress),
      client_(client),
      opener_(opener),
      host_(host),
      language_(language) {
  setObjectName("frmUpdate");
  setWindowTitle(kCaption);
  resize(592, 331);
  gbUpdater = new QGroupBox(kCaption, this);
  gbUpdater->setObjectName("gbUpdater");
  gbUpdater->setGeometry(0, 0, 592, 331);
  lblUpdate = new QLabel(Text(LANG_UPDATE_CHECK), gbUpdater);
  lblUpdate->setObjectName("lblUpdate");
  lblUpdate->setWordWrap(true);
  lblUpdate->setGeometry(16, 24, 560, 120);
  butUpdate = new QPushButton(Text(LANG_UPDATE_DOWNLOAD), gbUpdater);
  butUpdate->setObjectName("butUpdate");
  butUpdate->setGeometry(16, 160, 180, 28);
  // Stays disabled until a parsed reply offers an update.
  butUpdate->setEnabled(false);
  butDettagli = new QPushButton(Text(LANG_UPDATE_VIEWDETAILS), gbUpdater);
  butDettagli->setObjectName("butDettagli");
  butDettagli->setGeometry(396, 160, 180, 28);
  memoDetail = new QPlainTextEdit(gbUpdater);
  memoDetail->setObjectName("memoDetail");
  memoDetail->setReadOnly(true);
  memoDetail->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoDetail->setGeometry(16, 200, 560, 120);
  memoDetail->setPlainText(kNotConnected);
  connect(butDettagli, &QPushButton::clicked, this, [this] { butDettagliClick(); });
  connect(butUpdate, &QPushButton::clicked, this, [this] { butUpdateClick(); });
}

QString TfrmUpdate::Text(int id) const {
  return language_ ? QString::fromUtf8(language_->GetText(id)) : QString();
}

void TfrmUpdate::showEvent(QShowEvent* event) {
  // The height is set first because the centring below uses it.
  resize(width(), kShortHeight);
  if (QWidget* owner = parentWidget()) move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
  QDialog::showEvent(event);
}

// The limit of 300 lies between the two heights, so the toggle also works after the user has
// resized the window by hand.
void TfrmUpdate::butDettagliClick() { resize(width(), height() >= 300 ? kShortHeight : kTallHeight); }

void TfrmUpdate::butUpdateClick() {
  if (host_.WineUpdateSystem() != 1) {
    // This branch leaves the policy and connection tests to OpenPage; the other one bypasses
    // OpenPage and so tests the policy itself.
    OpenUpdatePage();
  } else if (policy_.Allows(reply_.pageToOpen)) {
    host_.ShowInNewsPanel(ToUrl(reply_.pageToOpen));
  }
}

bool TfrmUpdate::Connected() {
  // The order matters: the server is contacted only when the settings are online and the base
  // address is secure.
  return settings_.IsOnline() && policy_.BaseIsSecure() && client_.Head(ToUrl(settings_.baseAddress));
}

int TfrmUpdate::CheckForUpdates() {
  if (!Connected()) return 0;
  // Old results go before the new request, so the Open methods cannot act on a previous answer.
  reply_ = s_UpdateReply();
  host_.HideMenuItems();
  const std::string address = UpdateRequestAddress(settings_, language_ && language_->IsItalian());
  requestPending_ = 1;
  replyHandled_ = 0;
  const int serial = ++requestSerial_;
  client_.Get(ToUrl(address), kReplyCap, [this, serial](const INetClient::Result& result) {
    // Drops answers to older requests: after a second check the serial is 2, and the answer
    // carrying 1 is ignored.
    if (serial != requestSerial_) return;
    if (result.ok) {
      CppWebRegDocumentComplete(result.body.toStdString());
    } else if (requestPending_ == 1) {
      // Refused, cut short, over the cap or unanswered: no page came, so the details say so.
      memoDetail->setPlainText(kNotConnected);
      replyHandled_ = 1;
    }
  });
  return 1;
}

void TfrmUpdate::CppWebRegDocumentComplete(const std::string& text) {
  if (requestPending_ != 1) return;
  // The raw text is shown even if it cannot be parsed.
  memoDetail->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  // Parsed into a local first, so a failed parse leaves reply_ as it was.
  s_UpdateReply read;
  if (ParseUpdateResponse(text, settings_, read)) {
    reply_ = read;
    if (reply_.updateAvailable) {
      butUpdate->setEnabled(true);
      const QString name = QString::fromStdString(reply_.updateName);
      host_.SetMenuItem(IUpdateHost::kUpdate, Text(LANG_MENU_UPDATE) + " > " + name, true);
      reply_.pageToOpen = reply_.fullPageFlag ? reply_.fullPage : reply_.updatePage;
      lblUpdate->setText(Text(LANG_UPDATE_UPDATEAVAIABLE) + "  " + name + "\r\n" +
                         Text(reply_.fullPageFlag ? LANG_UPDATE_WARNINGOLDVERSION : LANG_UPDATE_UPDATEAVAIABLE_INFO));
    }
    if (reply_.newVersionAvailable)
      host_.SetMenuItem(IUpdateHost::kNewVersion,
                        Text(LANG_MENU_NEWVERSION) + " " + QString::fromStdString(reply_.newVersionName), true);
    if (reply_.promoAvailable)
      host_.SetMenuItem(IUpdateHost::kPromo, QString::fromStdString(reply_.promo[3]), reply_.promo[2].size() > 10);
    if (reply_.bannerAvailable && policy_.Allows(reply_.bannerPage)) host_.ShowSponsorPage(ToUrl(reply_.bannerPage));
    // A banner alone does not count: promotions stop unless an update, new version or promo was
    // announced.
    if (!reply_.updateAvailable && !reply_.newVersionAvailable && !reply_.promoAvailable) host_.StopPromotions();
  }
  replyHandled_ = 1;
}

int TfrmUpdate::OpenPage(const std::string& address) {
  if (!policy_.Allows(address) || !Connected()) return 0;
  // Once a page is to be opened, an answer still on its way is ignored. A refused address or
  // failed connection test returns earlier and leaves the request alive.
  requestPending_ = 0;
  return opener_.Open(ToUrl(address)) ? 1 : 0;
}

int TfrmUpdate::OpenUpdatePage() { return OpenPage(reply_.pageToOpen); }
int TfrmUpdate::OpenNewVersionPage() { return OpenPage(reply_.newVersionPage); }
int TfrmUpdate::OpenPromoPage() { return OpenPage(reply_.promo[2]); }
