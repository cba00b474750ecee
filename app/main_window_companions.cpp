// The Tools menu's companion programs: whether each is installed, finding a running one or starting
// it, and handing the current image to the poster printer.
#include <QAction>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <iterator>

#include "app/companion/companion.h"
#include "app/main_window.h"
#include "engine/command_table.h"
#include "language/text_ids.h"
#include "platform/os/program_folder.h"

namespace {

using tvx::companion::kCompanions;
using tvx::companion::s_Companion;

// The poster printer gets the image from here.
constexpr const char* kPosterImage = "share/poster.bmp";

// A pause that keeps the windows painted and holds the user's input back, as the splash does.
void PaintingPause(int ms) {
  QEventLoop pause;
  QTimer::singleShot(ms, &pause, &QEventLoop::quit);
  pause.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

int32_t TfrmMain::IsCompanionInstalled(int32_t companion) {
  if (isCompanionInstalled) return isCompanionInstalled(companion);
  if (companion < 0 || companion >= static_cast<int32_t>(std::size(kCompanions))) return 0;
  return tvx::companion::IsCompanionInstalled(tvx::os::ProgramFolder(), kCompanions[companion].executable);
}

namespace {

// Steps 1-5 of every companion handler: null (and the companion's message shown) when it is neither
// running nor answering after it was started.
std::unique_ptr<tvx::companion::CCompanionLink> ReachCompanion(TfrmMain& window, const s_Companion& companion) {
  tvx::companion::s_CompanionHooks hooks;
  hooks.start = window.companionStart ? window.companionStart : [](const std::string& path) {
    // No shell and no arguments: the path is the program folder's own file.
    return QProcess::startDetached(QString::fromStdString(path), {});
  };
  hooks.wait = window.companionWait ? window.companionWait : PaintingPause;
  hooks.titleTimeoutMs = window.companionTitleTimeoutMs;
  auto link = tvx::companion::FindOrStartCompanion(tvx::os::ProgramFolder(), companion, hooks);
  if (!link) window.ShowLangMessage(companion.notFoundText, companion.caption);
  return link;
}

}  // namespace

void TfrmMain::mnuToolsQuarnitZolbeClick() {
  auto link = ReachCompanion(*this, kCompanions[tvx::companion::kPoster]);
  if (!link) return;
  std::string path = tvx::os::ProgramFolder() + kPosterImage;
  ExecuteCommand(kCmdSaveImage, path.data());
  int32_t saved = 0;
  if (CopyCommandResult(&saved, sizeof saved) != 1 || saved != 1) {
    ShowLangMessage(LANG_ERROR_QUARNITZOLBE_NOTSAVEIMAGE, kCompanions[tvx::companion::kPoster].caption);
    return;
  }
  link->SendImagePath(path);
}

void TfrmMain::mnuToolsVazivIvudeClick() { ReachCompanion(*this, kCompanions[tvx::companion::kPdfSheets]); }

void TfrmMain::mnuToolsSefvirLontrakClick() { ReachCompanion(*this, kCompanions[tvx::companion::kCameraCard]); }

// The watermarker is listed and enabled with its siblings but has nothing to do yet.
void TfrmMain::mnuToolsWaterMarksClick() {}
