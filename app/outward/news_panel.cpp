/*
 * Lays a panel over its parent with a news browser in the upper half and a sponsor browser in the
 * lower, and fills them with online or local pages. It starts hidden and disabled and follows the
 * parent's size through an event filter. ShowInternetNews may also send the user's registration;
 * the reply is handled in a callback that updates the caller's options.
 */
#include "app/outward/news_panel.h"

#include <QGroupBox>
#include <QResizeEvent>
#include <cstring>

#include "app/net/net_client.h"
#include "app/net/update_reply.h"
#include "app/outward/web_view.h"
#include "engine/options.h"

namespace {

constexpr qint64 kRegistrationCap = 64 * 1024;

QGroupBox* MakeBox(QWidget* parent, const char* name, const char* caption, const char* colour) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  // The selector names this one box, so the style does not spread to other group boxes inside it.
  box->setStyleSheet(QStringLiteral("QGroupBox#%1 { background: %2; color: white; font: bold \"Arial\"; }")
                         .arg(name, colour));
  return box;
}

}  // namespace

TNewsPanel::TNewsPanel(QWidget* parent, const COnlineSettings& settings, INetClient* client, IUrlOpener* opener,
                       const std::string& programFolder)
    : QWidget(parent), settings_(settings), policy_(settings.baseAddress), client_(client),
      programFolder_(programFolder) {
  setObjectName("panelInternetNews");
  gbInternetNews = MakeBox(this, "gbInternetNews", "| RavnSoftware NEWS |", "grey");
  gbSponsor = MakeBox(this, "gbSponsor", "| SPONSOR |", "olive");
  CppWebBrowser = new CTextWebView(gbInternetNews, client, policy_, opener);
  CppWebBrowser->setObjectName("CppWebBrowser");
  CppSponsorBrowser = new CTextWebView(gbSponsor, client, policy_, opener);
  CppSponsorBrowser->setObjectName("CppSponsorBrowser");
  hide();
  setEnabled(false);
  // Without a parent there is nothing to follow, and the panel keeps its own size.
  if (parent) {
    parent->installEventFilter(this);
    setGeometry(parent->rect());
  }
}

bool TNewsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    panelInternetNewsResize();  // also while hidden, when no resize event of our own comes
  }
  return QWidget::eventFilter(watched, event);
}

// The cheap checks come first, so no request leaves when there is no client, the settings are
// offline or the base address is not secure. Only then does a HEAD request decide.
int TNewsPanel::IsInternetAvailable() {
  if (!client_ || !settings_.IsOnline() || !policy_.BaseIsSecure()) return 0;
  return client_->Head(QUrl(QString::fromStdString(settings_.baseAddress))) ? 1 : 0;
}

void TNewsPanel::ShowInternetNews(s_TavrixOptions& options, bool italian, int first) {
  // Cleared on each call, so the flag speaks for the latest one.
  registrationSucceeded_ = false;
  // The registration goes only with the user's consent, once, and only to the configured server.
  if (client_ && options.prefsImported == 1 && options.registrationSent == 0 && policy_.BaseIsSecure()) {
    const std::string address = RegistrationAddress(settings_, options.userName, options.userEmail);
    client_->Get(QUrl(QString::fromStdString(address), QUrl::StrictMode), kRegistrationCap,
                 [this, &options](const INetClient::Result& result) {
                   if (result.ok) CppWebRegDocumentComplete(result.body.toStdString(), options);
                 });
  }
  // The news page is requested whether or not a registration was sent, and does not depend on its
  // reply.
  CppWebBrowser->Navigate(QUrl(QString::fromStdString(NewsAddress(settings_, italian, first))));
}

// Without the marker in the reply nothing changes. With it, the name and e-mail are zeroed before
// the dash is written, so nothing of them stays behind it, and registrationSent stops further
// sending.
void TNewsPanel::CppWebRegDocumentComplete(const std::string& text, s_TavrixOptions& options) {
  if (text.find("AUTHREGSUCCESSFUL") == std::string::npos) return;
  std::memset(options.userName, 0, sizeof options.userName);
  std::memset(options.userEmail, 0, sizeof options.userEmail);
  options.userName[0] = '-';
  options.userEmail[0] = '-';
  options.registrationSent = 1;
  registrationSucceeded_ = true;
}

// The program folder is joined without a separator, so it must already end in one.
QString TNewsPanel::LocalPage(bool italian, const char* file) const {
  return QString::fromStdString(programFolder_) + "resource/banner/" + (italian ? "ita/" : "eng/") + file;
}

void TNewsPanel::ShowOfflineUpgradePage(bool italian) {
  CppWebBrowser->Navigate(QUrl::fromLocalFile(LocalPage(italian, "upgrade.html")));
}

void TNewsPanel::ShowOfflineSponsorPage(bool italian) {
  const char* file = settings_.installationType == 1 ? "pemdaro_locale.html" : "index.html";
  CppSponsorBrowser->Navigate(QUrl::fromLocalFile(LocalPage(italian, file)));
}

void TNewsPanel::ShowBanner(const QUrl& url) { CppSponsorBrowser->Navigate(url); }

void TNewsPanel::panelInternetNewsResize() {
  // Halving rounds down: a height of 301 gives two boxes of 150 and leaves one row of pixels free
  // at the bottom.
  const int w = width(), half = height() / 2;
  gbInternetNews->setGeometry(0, 0, w, half);
  gbSponsor->setGeometry(0, half, w, half);
  // Positions are relative to each box, so both views use the same numbers. The margins are 4 on
  // each side, 18 above and 4 below; a box 200 by 150 gets a view of 192 by 128. Very small sizes
  // stop at 0 instead of going negative.
  CppWebBrowser->setGeometry(4, 18, std::max(0, w - 8), std::max(0, half - 22));
  CppSponsorBrowser->setGeometry(4, 18, std::max(0, w - 8), std::max(0, half - 22));
}

void TNewsPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  panelInternetNewsResize();
}
