// The main window's start-up part for the right frame's tool panels.
#include "app/frames.h"
#include "app/main_window.h"

void TfrmMain::InitRetouchPanels() {
  static constexpr const char* kStrips[4][2] = {{"gfx/brush/photo_s.bmp", "gfx/brush/photo_a.bmp"},
                                                {"gfx/brush/art_s.bmp", "gfx/brush/art_a.bmp"},
                                                {"gfx/brush/helper_s.bmp", "gfx/brush/helper_a.bmp"},
                                                {"gfx/brush/scontorno_s.bmp", "gfx/brush/scontorno_a.bmp"}};
  for (int32_t panel = 0; panel < 4; ++panel)
    frameMainRight->SetTipStrips(panel, InterfacePicture(kStrips[panel][0]), InterfacePicture(kStrips[panel][1]));
  // The photo-brush panel starts without a tip.
  frameMainRight->SetPhotoBrush(-1);
  // The anchor grid starts on its centre.
  frameMainRight->imgSizePosClick(frameMainRight->imgSizePos[4]);
}
