// The program's page viewer: local pages from file, and pages and pictures of the configured server
// through the network client. No scripts run; links go to the system browser.
#pragma once

#include <QSet>
#include <QTextBrowser>
#include <QUrl>

#include "app/net/url_policy.h"

class INetClient;
class IUrlOpener;

class IWebView {
 public:
  virtual ~IWebView() = default;
  // Shows the page at `url`: a local file, or a secure page of the server. Anything else shows nothing.
  virtual void Navigate(const QUrl& url) = 0;
  virtual QUrl CurrentUrl() const = 0;
};

class CTextWebView : public QTextBrowser, public IWebView {
 public:
  CTextWebView(QWidget* parent, INetClient* client, const CUrlPolicy& policy, IUrlOpener* opener);

  void Navigate(const QUrl& url) override;
  QUrl CurrentUrl() const override { return current_; }

  static constexpr qint64 kPageCap = 2 * 1024 * 1024;

 protected:
  // Pictures of the page: local ones beside a local page; remote ones fetched once under the policy
  // and shown when they arrive.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void ShowError(const QUrl& url);
  bool Allowed(const QUrl& url) const;

  INetClient* client_;
  CUrlPolicy policy_;
  IUrlOpener* opener_;
  QUrl current_;
  int serial_ = 0;  // bumped by every navigation, so late answers for an older page are dropped
  QSet<QUrl> requested_;
};
