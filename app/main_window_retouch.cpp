// The main window's start-up part for the right frame's tool panels.
#include <QToolButton>

#include <array>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"

void TfrmMain::InitRetouchPanels() {
  static constexpr const char* kStrips[4][2] = {{"gfx/brush/photo_s.bmp", "gfx/brush/photo_a.bmp"},
                                                {"gfx/brush/art_s.bmp", "gfx/brush/art_a.bmp"},
                                                {"gfx/brush/helper_s.bmp", "gfx/brush/helper_a.bmp"},
                                                {"gfx/brush/scontorno_s.bmp", "gfx/brush/scontorno_a.bmp"}};
  for (int32_t panel = 0; panel < 4; ++panel)
    frameMainRight->SetTipStrips(panel, InterfacePicture(kStrips[panel][0]), InterfacePicture(kStrips[panel][1]));
  // The toolbars' icons: the brush toolbars' normal row and hot row, the helper tools, the anchor grid.
  const QImage brushTools = LoadInterfacePicture("gfx/right/brushtools.b_");
  frameMainRight->imglistBrushTools = CutIconStrip(brushTools, 31, 30, 9, 9);
  frameMainRight->imglistBrushToolsHot =
      brushTools.height() >= 60 ? CutIconStrip(brushTools.copy(0, 30, brushTools.width(), 30), 31, 30, 9, 9)
                                : std::vector<QImage>();
  frameMainRight->imglistHelper = CutIconStrip(LoadInterfacePicture("gfx/right/helpertools.b_"), 31, 30, 14, 14);
  for (size_t i = 0; i < frameMainRight->toolbutHelper.size() && i < frameMainRight->imglistHelper.size(); ++i) {
    if (QToolButton* button = frameMainRight->toolbutHelper[i]) {
      button->setIcon(QIcon(QPixmap::fromImage(frameMainRight->imglistHelper[i])));
      button->setIconSize(QSize(31, 30));
    }
  }
  frameMainRight->imglistModifyCanvas = CutIconStrip(LoadInterfacePicture("gfx/right/modifycanvas.b_"), 24, 24, 10, 10);
  frameMainRight->imglistDivineProportion =
      CutIconStrip(LoadInterfacePicture("gfx/right/divineproportion.b_"), 48, 48, 4, 4);
  frameMainRight->ShowDivineProportionPictures();
  // The photo-brush panel starts without a tip.
  frameMainRight->SetPhotoBrush(-1);
  // The anchor grid starts on its centre.
  frameMainRight->imgSizePosClick(frameMainRight->imgSizePos[4]);
  // The helper tools' combine buttons: replace, add, subtract.
  frameMainRight->imgListHelperOperation =
      CutIconStrip(LoadInterfacePicture("gfx/right/helperoperation.b_"), 48, 30, 3, 3);
  const std::array<QToolButton*, 3> combine = {frameMainRight->toolbutHelperSelect,
                                               frameMainRight->toolbutHelperSelectAdd,
                                               frameMainRight->toolbutHelperSelectSub};
  for (size_t i = 0; i < combine.size() && i < frameMainRight->imgListHelperOperation.size(); ++i) {
    if (!combine[i]) continue;
    combine[i]->setIcon(QIcon(QPixmap::fromImage(frameMainRight->imgListHelperOperation[i])));
    combine[i]->setIconSize(QSize(48, 30));
  }
  // The frames and papers panels' catalogues.
  LoadFrameCatalogue();
  LoadPaperCatalogue();
}
