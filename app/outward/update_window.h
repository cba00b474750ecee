// The update centre: asks the configured server once per run whether an update, a new version, a
// promotion or a sponsor banner is on offer, shows the answer and opens the offered pages.
#pragma once

#include <QDialog>
#include <QUrl>
#include <cstdint>
#include <string>

#include "app/net/online_settings.h"
#include "app/net/update_reply.h"
#include "app/net/url_policy.h"

class CLanguage;
class INetClient;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Opens a page in the system's browser.
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual bool Open(const QUrl& url) = 0;
};

// What the update centre asks of the main window.
class IUpdateHost {
 public:
  enum Item { kUpdate, kNewVersion, kPromo };
  virtual ~IUpdateHost() = default;
  virtual void SetMenuItem(Item item, const QString& caption, bool visible) = 0;
  virtual void HideMenuItems() = 0;
  // No news on offer: the menu bar's highlighted items are switched off and their timer stopped.
  virtual void StopPromotions() = 0;
  virtual void ShowSponsorPage(const QUrl& url) = 0;
  // The page in the news panel instead of the system browser (the "[WINE UPDATE SYSTEM]" option).
  virtual void ShowInNewsPanel(const QUrl& url) = 0;
  virtual int32_t WineUpdateSystem() const = 0;
};

class TfrmUpdate : public QDialog {
 public:
  TfrmUpdate(QWidget* parent, const COnlineSettings& settings, INetClient& client, IUrlOpener& opener,
             IUpdateHost& host, const CLanguage* language);

  // 1 when the request was sent, 0 without a connection or a server.
  int CheckForUpdates();
  // Processes the reply page's text (empty when the request failed).
  void CppWebRegDocumentComplete(const std::string& text);
  int OpenUpdatePage();
  int OpenNewVersionPage();
  int OpenPromoPage();

  void butDettagliClick();
  void butUpdateClick();

  const s_UpdateReply& Reply() const { return reply_; }
  int32_t RequestPending() const { return requestPending_; }
  int32_t ReplyHandled() const { return replyHandled_; }

  QGroupBox* gbUpdater;
  QLabel* lblUpdate;
  QPushButton* butUpdate;
  QPushButton* butDettagli;
  QPlainTextEdit* memoDetail;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Connected();
  QString Text(int id) const;
  // Opens `address` in the system browser when the address policy allows it.
  int OpenPage(const std::string& address);

  COnlineSettings settings_;
  CUrlPolicy policy_;
  INetClient& client_;
  IUrlOpener& opener_;
  IUpdateHost& host_;
  const CLanguage* language_;
  s_UpdateReply reply_;
  int32_t requestPending_ = 0;
  int32_t replyHandled_ = 0;
  // Bumped by every request, so a late answer to an older one is ignored.
  int requestSerial_ = 0;
};
