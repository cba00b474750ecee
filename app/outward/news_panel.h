// The news panel over the work area: the maker's news (or our local page when offline) above, the
// sponsor page or the update server's banner below; and the one-time online registration the user
// agreed to.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

#include "app/net/online_settings.h"
#include "app/net/url_policy.h"

class CTextWebView;
class INetClient;
class IUrlOpener;
class QGroupBox;
struct s_TavrixOptions;

class TNewsPanel : public QWidget {
 public:
  TNewsPanel(QWidget* parent, const COnlineSettings& settings, INetClient* client, IUrlOpener* opener,
             const std::string& programFolder);

  // The connection test of the update centre: a server is set and answers.
  int IsInternetAvailable();
  // Sends the registration when the user agreed and it was never sent, then loads the news page.
  void ShowInternetNews(s_TavrixOptions& options, bool italian, int first);
  void ShowOfflineUpgradePage(bool italian);
  void ShowOfflineSponsorPage(bool italian);
  // The registration page's text: the success marker clears the name and address and sets the sent flag.
  void CppWebRegDocumentComplete(const std::string& text, s_TavrixOptions& options);
  void panelInternetNewsResize();

  bool RegistrationSucceeded() const { return registrationSucceeded_; }
  void ShowBanner(const QUrl& url);

  QGroupBox* gbInternetNews;
  QGroupBox* gbSponsor;
  CTextWebView* CppWebBrowser;
  CTextWebView* CppSponsorBrowser;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Keeps the panel over the whole of its parent (the work area).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString LocalPage(bool italian, const char* file) const;

  COnlineSettings settings_;
  CUrlPolicy policy_;
  INetClient* client_;
  std::string programFolder_;
  bool registrationSucceeded_ = false;
};
