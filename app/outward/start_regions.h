// Where the clickable regions of the start and information windows lie on their pictures. The
// picture generator draws each region's artwork at these rectangles and the windows lay their
// invisible regions over them, so the two always agree.
#pragma once

#include <cstddef>
#include <span>

namespace tvx::start {

struct s_Region {
  const char* name;
  int tag;
  int left, top, width, height;
};

// The start wizard, 799 x 599: the six choices, the close box (Tag 10), the complete-package
// picture and the hint under it.
inline constexpr int kWizardWidth = 799, kWizardHeight = 599;
inline constexpr s_Region kWizardRegions[] = {
    {"shapeNew", 0, 40, 130, 160, 150},        {"shapeApri", 1, 220, 130, 160, 150},
    {"shapeLezioni", 2, 40, 300, 340, 110},    {"shapeSito", 3, 400, 300, 340, 110},
    {"shapeAlbumNew", 4, 400, 130, 160, 150},  {"shapeAlbumLoad", 5, 580, 130, 160, 150},
    {"shapeClose", 10, 744, 12, 44, 44},
};
inline constexpr s_Region kWizardCompletePack = {"imgCompletePack", 100, 40, 430, 340, 120};
inline constexpr s_Region kWizardToolTip = {"lblToolTip", -1, 400, 430, 340, 120};

// Where a region's picture and its caption lie inside it: the four square tiles of the wizard show
// the picture above the caption, the wide ones and the notice's buttons the picture left of it.
struct s_TileLayout {
  int pictureLeft, pictureTop, pictureSide;
  int captionLeft, captionTop, captionWidth, captionHeight;
};
inline constexpr s_TileLayout TileLayout(const s_Region& r) {
  if (r.width <= 200 && r.height >= 140) return {(r.width - 64) / 2, 16, 64, 8, 88, r.width - 16, r.height - 94};
  const int side = r.height >= 100 ? 64 : 40;
  const int pad = (r.height - side) / 2;
  return {pad + 8, pad, side, 2 * pad + side + 12, 4, r.width - (2 * pad + side + 12) - 8, r.height - 8};
}

// The about box, 800 x 599.
inline constexpr int kInfoWidth = 800, kInfoHeight = 599;
inline constexpr s_Region kInfoClose = {"shapeClose", 0, 744, 12, 44, 44};
inline constexpr s_Region kInfoSite = {"lblSito", 0, 40, 540, 420, 34};
inline constexpr s_Region kInfoVersion = {"lblVersion", 0, 40, 500, 300, 26};
// The twelve role labels: two columns of six from this origin, one label a row.
inline constexpr int kInfoRolesLeft = 40, kInfoRolesTop = 150, kInfoRoleWidth = 350, kInfoRoleHeight = 26,
                     kInfoRoleColumn = 370, kInfoRoleRow = 34;

// The new-version notice, 800 x 600.
inline constexpr int kNoticeWidth = 800, kNoticeHeight = 600;
inline constexpr s_Region kNoticeRegions[] = {
    {"shapeFaceBook", 0, 60, 470, 200, 80},
    {"shapeNewsLetter", 1, 300, 470, 200, 80},
    {"shapeClose", 2, 744, 12, 44, 44},
    {"shapeBuy", 3, 540, 470, 200, 80},
};

// The complete-installation offer, 500 x 350.
inline constexpr int kOfferWidth = 500, kOfferHeight = 350;
inline constexpr s_Region kOfferClose = {"shapeClose", 0, 452, 8, 40, 40};
inline constexpr s_Region kOfferInstall = {"shapeInstall", 1, 150, 262, 200, 60};

}  // namespace tvx::start
