// The album workspace's guides drawn over the rendered page or cover: where the print is trimmed
// (the bleed line, red), where nothing important should go (the safety line, blue), the fold of a
// spread and the spine of the cover.
#include <cmath>
#include <cstdint>

#include <QLabel>

#include "album/photo_album.h"
#include "app/canvas_view.h"
#include "app/main_window.h"
#include "engine/album_project.h"
#include "engine/tavrix_ozm.h"
#include "language/text_ids.h"
#include "platform/vcl/graphics.h"

namespace {

constexpr int32_t kCmdGetViewProjectFlags = 12;
constexpr int32_t kCmdGetAlbumProject = 224;
constexpr TColor kBleedColour = 0x0000FF;   // red
constexpr TColor kSafetyColour = 0xFF0000;  // blue

// An album length on screen: album units times the zoom, truncated toward zero.
int32_t Scaled(int64_t units, double zoom) { return TruncToInt32(static_cast<double>(units) * zoom); }

void SetGuidePen(TCanvas& canvas, TColor colour) {
  canvas.Brush.Style = bsClear;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Mode = pmCopy;
  canvas.Pen.Color = colour;
}

// Screen coordinates are computed in 64 bits and held within the int range, so a hostile album
// size cannot overflow them.
int Clamp(int64_t v) { return SaturateInt32(v); }

}  // namespace

const s_TavrixPhotoAlbumProject* TfrmMain::AlbumProjectForGuides() {
  return static_cast<const s_TavrixPhotoAlbumProject*>(ExecuteCommand(kCmdGetAlbumProject));
}

void TfrmMain::DrawAlbumPageGuides(TCanvas* canvas) {
  const s_TavrixPhotoAlbumProject* album = canvas ? AlbumProjectForGuides() : nullptr;
  if (!album) return;
  const int64_t b = Scaled(album->bleed, zoom_), s = Scaled(album->safety, zoom_);
  const int64_t w = Scaled(album->width, zoom_), h = Scaled(album->height, zoom_);
  const int64_t ox = scrollOffsetX_, oy = scrollOffsetY_;
  SetGuidePen(*canvas, kBleedColour);
  canvas->Rectangle(Clamp(b - ox), Clamp(b - oy), Clamp(w - b - ox), Clamp(h - b - oy));
  canvas->MoveTo(Clamp(w / 2 - ox), Clamp(b - oy));
  canvas->LineTo(Clamp(w / 2 - ox), Clamp(h - b - oy));
  const int64_t inset = b + s;
  SetGuidePen(*canvas, kSafetyColour);
  canvas->Rectangle(Clamp(inset - ox), Clamp(inset - oy), Clamp(w - inset - ox), Clamp(h - inset - oy));
}

void TfrmMain::DrawAlbumCoverGuides(TCanvas* canvas) {
  const s_TavrixPhotoAlbumProject* album = canvas ? AlbumProjectForGuides() : nullptr;
  if (!album) return;
  const s_TavrixPhotoAlbumProjectCover& cover = album->cover;
  // In album units: one cover panel (half the spread and its edge), the spine between the two
  // panels, the whole cover centred on the cover sheet.
  const int64_t panel = int64_t(album->width) / 2 + cover.edgeWidth;
  const int64_t panelHeight = int64_t(album->height) + 2 * int64_t(cover.edgeHeight);
  const int64_t spine = cover.spine;
  const int64_t left = (int64_t(cover.width) - (2 * panel + spine)) / 2;
  const int64_t top = (int64_t(cover.height) - panelHeight) / 2;
  const int64_t centre = int64_t(cover.width) / 2;
  // On screen.
  const int64_t p = Scaled(panel, zoom_), q = Scaled(panelHeight, zoom_), n = Scaled(spine, zoom_);
  const int64_t x0 = Scaled(left, zoom_), y0 = Scaled(top, zoom_), c = Scaled(centre, zoom_);
  const int64_t b = Scaled(album->bleed, zoom_);
  const int64_t ox = scrollOffsetX_, oy = scrollOffsetY_;
  const int64_t x1 = x0 + 2 * p + n, y1 = y0 + q;
  SetGuidePen(*canvas, kBleedColour);
  canvas->Rectangle(Clamp(x0 - ox), Clamp(y0 - oy), Clamp(x1 - ox), Clamp(y1 - oy));
  canvas->Rectangle(Clamp(c - n / 2 - ox), Clamp(y0 - oy), Clamp(c + n / 2 - ox), Clamp(y1 - oy));
  SetGuidePen(*canvas, kSafetyColour);
  canvas->Rectangle(Clamp(x0 + b - ox), Clamp(y0 + b - oy), Clamp(x1 - b - ox), Clamp(y1 - b - oy));
}

// After an album render: the cover's guides while the cover is shown, else the page's.
void TfrmMain::DrawAlbumGuides() {
  uint16_t flags = 0;
  if (!ExecuteCommand(kCmdGetViewProjectFlags) || CopyCommandResult(&flags, sizeof flags) != 1) return;
  // Drawn straight onto the picture the render just presented, which imgMain paints next.
  TCanvas canvas(&imgMain->Surface());
  if (flags == CTavrixOzm::kViewFlagAlbumCover) {
    DrawAlbumCoverGuides(&canvas);
  } else {
    DrawAlbumPageGuides(&canvas);
  }
}

// The first spread's left half is the inside of the cover: the view washes it and the exports leave
// it out. Over it the hint line says so, since a photo placed there would vanish from the exports.
void TfrmMain::ShowAlbumInsideCoverHint(int X, int Y) {
  if (!gEngine || !lblCommento || !IsWorkspaceDown(wsPhotoAlbum) || gEngine->IsAlbumOpen() != 1) return;
  const CTavrix_PhotoAlbum* album = gEngine->GetAlbum();
  const s_TavrixPhotoAlbumProject& project = gEngine->GetAlbumProject();
  if (!album || !project.currentPage || !album->IsFirstPage(project.currentPage)) return;
  const QPoint at = ImagePoint(X, Y);
  if (at.x() < 0 || at.y() < 0 || at.x() >= project.width / 2 || at.y() >= project.height) return;
  lblCommento->setText(QString::fromUtf8(GetLangText(LANG_PHOTOALBUM_HINT_INSIDECOVER)));
}
