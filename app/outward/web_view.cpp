/*
 * Shows a page from a local file at once, or from the network client when its answer arrives, and
 * hands clicked links to the opener. Every navigation takes a new serial, and the page and picture
 * callbacks compare theirs with it before touching the document. Pictures are requested by the
 * text layout through loadResource, which returns nothing at first and adds the image later.
 */
#include "app/outward/web_view.h"

#include <QFile>
#include <QImage>
#include <QTextDocument>

#include "app/net/net_client.h"
#include "app/outward/update_window.h"

CTextWebView::CTextWebView(QWidget* parent, INetClient* client, const CUrlPolicy& policy, IUrlOpener* opener)
    : QTextBrowser(parent), client_(client), policy_(policy), opener_(opener) {
  // With both switched off the browser does not follow a link itself; the click only emits
  // anchorClicked.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QUrl target = current_.resolved(link);
    if (opener_ && Allowed(target)) opener_->Open(target);
  });
}

bool CTextWebView::Allowed(const QUrl& url) const {
  return policy_.Allows(url.toString(QUrl::FullyEncoded).toStdString());
}

void CTextWebView::ShowError(const QUrl& url) {
  setHtml(QStringLiteral("<p>The page cannot be shown.</p><p>%1</p>").arg(url.toString().toHtmlEscaped()));
}

void CTextWebView::Navigate(const QUrl& url) {
  const int serial = ++serial_;
  current_ = url;
  requested_.clear();
  document()->clear();
  if (url.isLocalFile()) {
    QFile file(url.toLocalFile());
    // A missing file has size 0 and passes the size test, then fails to open.
    if (file.size() > kPageCap || !file.open(QIODevice::ReadOnly)) {
      ShowError(url);
      return;
    }
    document()->setBaseUrl(url);
    setHtml(QString::fromUtf8(file.readAll()));
    return;
  }
  if (!client_ || !Allowed(url)) {
    ShowError(url);
    return;
  }
  client_->Get(url, kPageCap, [this, url, serial](const INetClient::Result& result) {
    if (serial != serial_) return;
    if (!result.ok) {
      ShowError(url);
      return;
    }
    document()->setBaseUrl(url);
    setHtml(QString::fromUtf8(result.body));
  });
}

QVariant CTextWebView::loadResource(int type, const QUrl& name) {
  const QUrl url = current_.resolved(name);
  if (url.isLocalFile()) {
    // Only files beside a local page, never a local file named by a remote one.
    if (!current_.isLocalFile()) return {};
    return QTextBrowser::loadResource(type, url);
  }
  // The layout may ask for the same picture again, so an address already requested, even one that
  // failed, is not fetched twice for this page.
  if (type != QTextDocument::ImageResource || !client_ || !Allowed(url) || requested_.contains(url)) return {};
  requested_.insert(url);
  const int serial = serial_;
  client_->Get(url, kPageCap, [this, url, name, serial](const INetClient::Result& result) {
    if (serial != serial_ || !result.ok) return;
    QImage image;
    if (!image.loadFromData(result.body)) return;
    // Stored under the name the layout asked with, so that its next lookup finds the image.
    document()->addResource(QTextDocument::ImageResource, name, image);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
  });
  return {};
}
