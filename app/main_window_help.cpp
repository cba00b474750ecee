// The Help menu: the local manual, the maker's pages (addresses from cfg/online.cfg only), the
// benchmark, the manual update page, and the help picture's video pages.
#include <QAction>
#include <QUrl>

#include "app/filter_options.h"
#include "app/main_window.h"
#include "app/outward/news_panel.h"
#include "app/outward/start_windows.h"
#include "app/outward/update_window.h"
#include "app/outward/web_view.h"
#include "app/version.h"
#include "engine/options.h"
#include "engine/tavrix_ozm.h"
#include "platform/os/program_folder.h"
#include "platform/vcl/events.h"

// The pages in two languages live on the update server, below its base address.
std::string TfrmMain::SiteLanguagePage(const char* page) const {
  const std::string& base = onlineSettings_.baseAddress;
  if (base.empty()) return {};
  return base + (IsItalian() ? "ita/" : "eng/") + page;
}

void TfrmMain::mnuHelp_ManualsClick() {
  const std::string manual =
      tvx::os::ProgramFolder() + (IsItalian() ? "docs/reference_manual_ita.pdf" : "docs/reference_manual_eng.pdf");
  if (urlOpener_) urlOpener_->Open(QUrl::fromLocalFile(QString::fromStdString(manual)));
}

void TfrmMain::mnuHelp_TutorialsClick() {
  OpenMakerPage(urlOpener_.get(), SiteLanguagePage("tavrixozm_3/tutorials.html"));
}

void TfrmMain::mnuHelp_FacebookClick() { OpenMakerPage(urlOpener_.get(), onlineSettings_.Page(tvx::pages::kFacebook)); }
void TfrmMain::mnuHelp_TwitterClick() { OpenMakerPage(urlOpener_.get(), onlineSettings_.Page(tvx::pages::kTwitter)); }
void TfrmMain::mnuHelp_YouTubeClick() { OpenMakerPage(urlOpener_.get(), onlineSettings_.Page(tvx::pages::kYouTube)); }
void TfrmMain::mnuHelp_ForumClick() { OpenMakerPage(urlOpener_.get(), onlineSettings_.Page(tvx::pages::kForum)); }
void TfrmMain::mnuHelp_SiteClick() { OpenMakerPage(urlOpener_.get(), onlineSettings_.Page(tvx::pages::kSite)); }

void TfrmMain::mnuHelp_NewsLetterClick() {
  const std::string shop = onlineSettings_.Page(tvx::pages::kShop);
  if (!shop.empty()) OpenMakerPage(urlOpener_.get(), shop + tvx::pages::kNewsLetterPath);
}

// Times every benchmark entry and writes benchmark.txt into the program folder; nothing is shown.
void TfrmMain::mnuHelp_BenchmarkClick() {
  if (!gEngine) return;
  gEngine->BuildBenchmarkList();
  TWaitCursor wait;
  gEngine->RunBenchmark(tvx::os::ProgramFolder().c_str());
}

// The page lives on the update server: nothing without one.
void TfrmMain::mnuHelp_UpdateManualClick() {
  if (onlineSettings_.baseAddress.empty() || !gEngine) return;
  const QUrl address(QString::fromStdString(onlineSettings_.baseAddress + "update/updatemanual.php?prog=tavrixphotoozm3&ver=" +
                                            GetVersionText() + "&lang=" + (IsItalian() ? "ita" : "eng")));
  if (gEngine->GetOptions()->wineUpdate != 1) {
    if (urlOpener_) urlOpener_->Open(address);
    return;
  }
  if (IsInternetAvailable() != 1 || !panelInternetNews) return;
  ShowNewsPanel();
  panelInternetNews->CppWebBrowser->Navigate(address);
}

void TfrmMain::imgHelpClick() {
  const char* page = nullptr;
  switch (GetTag(imgHelp)) {
    case wsPhotoOzm: page = "tavrixozm_3/filmati_photoozm.html"; break;
    case wsColor: page = "tavrixozm_3/filmati_colorozm.html"; break;
    case wsFilterLab: page = "tavrixozm_3/filmati_filterlab.html"; break;
    case wsPhotoAlbum: page = "tavrixozm_3/filmati_fotoalbum.html"; break;
    default: return;
  }
  OpenMakerPage(urlOpener_.get(), SiteLanguagePage(page));
}
