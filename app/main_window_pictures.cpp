// The program's cursors and the window's interface pictures, read from the program folder at
// start. A cursor file that is missing or unreadable leaves its cursor showing the arrow; a missing
// or unreadable picture stops the start.
#include <QToolButton>
#include <string>

#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "platform/os/program_folder.h"
#include "platform/vcl/cursors.h"

namespace {

struct s_CursorFile {
  TCursor number;
  const char* file;
};
// In the order the start-up loads them.
constexpr s_CursorFile kCursorFiles[] = {
    {11, "ruota.cur"},          {5, "contagocce.cur"},         {6, "mano_aperta.cur"},
    {7, "mano_chiusa.cur"},     {8, "mano_dito_indice2.cur"},  {9, "mano_dito_indice.cur"},
    {15, "puntatore_pennello.cur"}, {16, "puntatore_gomma.cur"}, {13, "bacchetta_magica.cur"},
    {12, "muovi.cur"},          {17, "puntatore_clona.cur"},
};

}  // namespace

// The pictures FormShow reads: the left frame's tabs, the top bar's strips, the brush panels' tip
// strips, then the three icon strips.
const std::vector<std::string>& WindowPictureFiles() {
  static const std::vector<std::string> files = {
      "gfx/tabs/tab_a.bmp",        "gfx/tabs/tab_s.bmp",        "gfx/barra_s.bmp",        "gfx/barra_a.bmp",
      "gfx/album_s.bmp",           "gfx/album_a.bmp",           "gfx/brush/photo_s.bmp",  "gfx/brush/photo_a.bmp",
      "gfx/brush/art_s.bmp",       "gfx/brush/art_a.bmp",       "gfx/brush/helper_s.bmp", "gfx/brush/helper_a.bmp",
      "gfx/brush/scontorno_s.bmp", "gfx/brush/scontorno_a.bmp", "gfx/icfilters.b_",       "gfx/right/colorchannel.b_",
      "gfx/top/top.b_",
  };
  return files;
}

std::vector<QImage> CutIconStrip(const QImage& strip, int width, int height, int perRow, int count) {
  std::vector<QImage> icons;
  if (strip.isNull() || width < 1 || height < 1 || perRow < 1) return icons;
  for (int i = 0; i < count; ++i) {
    const QRect cell((i % perRow) * width, (i / perRow) * height, width, height);
    // An icon outside the strip is left out with all that follow, as a short strip gives fewer.
    if (!strip.rect().contains(cell)) break;
    icons.push_back(strip.copy(cell).convertToFormat(QImage::Format_ARGB32));
  }
  return icons;
}

void TfrmMain::LoadProgramCursors() {
  const std::string folder = tvx::os::ProgramFolder() + "gfx/cursor/";
  for (const s_CursorFile& cursor : kCursorFiles) Screen::LoadCursorFile(cursor.number, folder + cursor.file);
  // Every workspace button but the helper lab's shows the pointing hand.
  for (QToolButton* button : workspaceButtons) {
    if (button && button != WorkspaceButton(wsHelperLab)) button->setCursor(Screen::Cursor(kPointingHandCursor));
  }
}

void TfrmMain::LoadInterfacePictures() {
  interfacePictures.clear();
  for (const std::string& path : WindowPictureFiles()) interfacePictures[path] = LoadRequiredInterfacePicture(path);
  imglistFiltri = CutIconStrip(InterfacePicture("gfx/icfilters.b_"), 48, 48, 20, 92);
  imglistFilterOptions = CutIconStrip(InterfacePicture("gfx/right/colorchannel.b_"), 64, 32, 4, 4);
  // Pairs side by side: the highlighted picture first, then the plain one.
  const std::vector<QImage> engine = CutIconStrip(InterfacePicture("gfx/top/top.b_"), 56, 42, 12, 12);
  imglistEngineHot.clear();
  imglistEngine.clear();
  for (size_t i = 0; i + 1 < engine.size(); i += 2) {
    imglistEngineHot.push_back(engine[i]);
    imglistEngine.push_back(engine[i + 1]);
  }
}

const QImage& TfrmMain::InterfacePicture(const std::string& relativePath) const {
  static const QImage none;
  const auto found = interfacePictures.find(relativePath);
  return found == interfacePictures.end() ? none : found->second;
}
