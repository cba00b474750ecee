// The main window's side of the update centre and the news panel: the settings and the network
// client they share, the update window made at start, the start-up steps that ask the server and
// show the news (or our offline pages), and the highlighted menu items.
#include <QAction>
#include <QTimer>

#include "app/main_window.h"
#include "app/net/net_client.h"
#include "app/outward/news_panel.h"
#include "app/outward/update_window.h"
#include "app/outward/url_opener.h"
#include "app/outward/web_view.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/os/program_folder.h"

// Makes the objects that go online, hands them to the news panel and the update window, and passes
// menu clicks and start-up steps on to those two. CreateOutwardServices has to run before
// CreateUpdateWindow, which uses the client, opener and host without testing them. The update
// window calls back through TMainUpdateHost, and both sides share this global pointer, which is
// null while no window exists.
TfrmUpdate* frmUpdate = nullptr;

// Both factories are read in CreateOutwardServices, so a replacement has to be set before that; an
// empty one gives the Qt client or the desktop opener.
std::function<std::unique_ptr<INetClient>(int timeoutMs)> TfrmMain::netClientFactory;
std::function<std::unique_ptr<IUrlOpener>()> TfrmMain::urlOpenerFactory;

// What the update centre asks of this window.
class TMainUpdateHost : public IUpdateHost {
 public:
  // Only a reference is kept, so the host must not outlive the window.
  explicit TMainUpdateHost(TfrmMain& window) : window_(window) {}
  void SetMenuItem(Item item, const QString& caption, bool visible) override {
    // Any item other than kUpdate and kNewVersion ends up at mnuPromo.
    QAction* action = item == kUpdate ? window_.mnuUpdate : item == kNewVersion ? window_.mnuNewVersion : window_.mnuPromo;
    action->setText(caption);
    action->setVisible(visible);
  }
  void HideMenuItems() override {
    window_.mnuUpdate->setVisible(false);
    window_.mnuNewVersion->setVisible(false);
    window_.mnuPromo->setVisible(false);
  }
  void StopPromotions() override { window_.StopPromotions(); }
  void ShowSponsorPage(const QUrl& url) override {
    if (window_.panelInternetNews) window_.panelInternetNews->ShowBanner(url);
  }
  void ShowInNewsPanel(const QUrl& url) override {
    TNewsPanel* panel = window_.panelInternetNews;
    if (!panel) return;
    panel->show();
    panel->setEnabled(true);
    panel->raise();
    panel->CppWebBrowser->Navigate(url);
  }
  int32_t WineUpdateSystem() const override { return gEngine ? gEngine->GetOptions()->wineUpdate : 0; }

 private:
  TfrmMain& window_;
};

void TfrmMain::CreateOutwardServices() {
  onlineSettings_.Load(tvx::os::ProgramFolder() + "cfg/online.cfg");
  // The settings are loaded first because the client takes its timeout from them.
  netClient_ = netClientFactory ? netClientFactory(onlineSettings_.timeoutMs)
                                : std::make_unique<CQtNetClient>(onlineSettings_.timeoutMs);
  urlOpener_ = urlOpenerFactory ? urlOpenerFactory() : std::make_unique<CDesktopUrlOpener>();
  updateHost_ = std::make_unique<TMainUpdateHost>(*this);
  // The panel gets plain pointers; the window keeps ownership of client and opener.
  panelInternetNews = new TNewsPanel(panelMain, onlineSettings_, netClient_.get(), urlOpener_.get(),
                                     tvx::os::ProgramFolder());
  connect(mnuUpdate, &QAction::triggered, this, [this] { mnuUpdateClick(); });
  connect(mnuNewVersion, &QAction::triggered, this, [this] { mnuNewVersionClick(); });
  connect(mnuPromo, &QAction::triggered, this, [this] { mnuPromoClick(); });
}

void TfrmMain::DestroyOutwardServices() {
  // Nothing from the network may arrive once the window is going.
  if (frmUpdate && frmUpdate->parent() == this) {
    // Only an update window that is a child of this one is deleted.
    delete frmUpdate;
    frmUpdate = nullptr;
  }
  // The panel goes before the client it points to, and the null makes later calls return early.
  delete panelInternetNews;
  panelInternetNews = nullptr;
  netClient_.reset();
}

TfrmUpdate* TfrmMain::CreateUpdateWindow() {
  frmUpdate = new TfrmUpdate(this, onlineSettings_, *netClient_, *urlOpener_, *updateHost_,
                             gEngine ? gEngine->GetLanguage() : nullptr);
  return frmUpdate;
}

bool TfrmMain::IsItalian() const { return gEngine && gEngine->GetLanguage() && gEngine->GetLanguage()->IsItalian(); }

void TfrmMain::StopPromotions() {
  menuOwnerDraw_ = false;
  timerPromo->stop();
}

// Only a result of exactly 1 shows the window; any other value, also the 0 for a missing window,
// switches the highlighted menu drawing off.
int TfrmMain::RunUpdateCheck() {
  const int sent = frmUpdate ? frmUpdate->CheckForUpdates() : 0;
  if (sent == 1)
    frmUpdate->show();
  else
    menuOwnerDraw_ = false;
  return sent;
}

void TfrmMain::HideUpdateAfterSplash() {
  // The promotion timer starts only if the window was showing, so not after a check that found
  // nothing to show.
  if (frmUpdate && frmUpdate->isVisible()) {
    frmUpdate->hide();
    timerPromo->start();
  }
}

void TfrmMain::ShowNewsPanel() {
  panelInternetNews->show();
  panelInternetNews->setEnabled(true);
  panelInternetNews->raise();
}

void TfrmMain::RunNewsStep() {
  if (!panelInternetNews) return;
  ShowNewsPanel();
  if (IsInternetAvailable()) {
    // The start-up step passes 1 as first, the menu click 0.
    ShowInternetNews(1);
    if (panelInternetNews->RegistrationSucceeded()) SaveOptions();
  } else {
    // Without a connection both local pages are shown instead, so the panel is not left empty.
    ShowOfflineSponsorPage(IsItalian());
    ShowOfflineUpgradePage(IsItalian());
  }
}

int TfrmMain::IsInternetAvailable() { return panelInternetNews ? panelInternetNews->IsInternetAvailable() : 0; }

void TfrmMain::ShowInternetNews(int first) {
  if (panelInternetNews && gEngine) panelInternetNews->ShowInternetNews(*gEngine->GetOptions(), IsItalian(), first);
}

void TfrmMain::ShowOfflineUpgradePage(bool italian) {
  if (panelInternetNews) panelInternetNews->ShowOfflineUpgradePage(italian);
}

void TfrmMain::ShowOfflineSponsorPage(bool italian) {
  if (panelInternetNews) panelInternetNews->ShowOfflineSponsorPage(italian);
}

void TfrmMain::mnuHelp_InternetNewsClick() {
  if (!panelInternetNews) return;
  if (!IsInternetAvailable()) {
    // Undoes each step of ShowNewsPanel; unlike the start-up step, a click without a connection
    // shows no offline pages.
    panelInternetNews->hide();
    panelInternetNews->setEnabled(false);
    panelInternetNews->lower();
    return;
  }
  ShowNewsPanel();
  ShowInternetNews(0);
  if (panelInternetNews->RegistrationSucceeded()) SaveOptions();
}

void TfrmMain::mnuHelp_UpdateCentralClick() {
  if (!frmUpdate) return;
  frmUpdate->setEnabled(true);
  // exec blocks until the window is closed, so it is enabled beforehand.
  frmUpdate->exec();
}

void TfrmMain::mnuUpdateClick() {
  if (frmUpdate) frmUpdate->exec();
}

void TfrmMain::mnuNewVersionClick() {
  if (frmUpdate) frmUpdate->OpenNewVersionPage();
}

void TfrmMain::mnuPromoClick() {
  if (frmUpdate) frmUpdate->OpenPromoPage();
}
