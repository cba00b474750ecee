// The helper-lab spot tools: placing a spot (680) drags its radius out from the centre; editing
// (681) moves the current spot by its centre or resizes it by its rim.
#include <QComboBox>
#include <cmath>

#include "app/canvas_view.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/version.h"
#include "language/text_ids.h"
#include "panels/helper_lab_panel.h"

namespace {

// The handlers split one mouse gesture between them and share its state through the tools record,
// in image coordinates. Placing adds a spot at the press point and then sends its distance to the
// pointer as the radius. Editing depends on hovering first: a move without the button sets the
// move or resize flag, the drag obeys that flag, and the release clears both. The range and
// position commands carry no spot number, so they act on whichever spot the engine holds as
// current.
constexpr int32_t kCmdHelperLabAdd = 79;
constexpr int32_t kCmdHelperLabGetListNumber = 82;
constexpr int32_t kCmdHelperLabRange = 84;
constexpr int32_t kCmdHelperLabPosition = 85;
constexpr int32_t kCmdHelperLabPreview = 93;
constexpr int32_t kMaxSpots = 16;

// The distance of two image points, truncated; the squares in double, so far pointers at a small
// zoom cannot overflow.
int32_t Radius(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // From (0, 0) to (3, 4) gives 5, and to (2, 2) gives 2.83, cut to 2.
  const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
  const double r = std::sqrt(dx * dx + dy * dy);
  // Converting a double beyond the int32_t range is undefined, so such a distance is held at
  // INT32_MAX.
  return r < 2147483647.0 ? static_cast<int32_t>(r) : INT32_MAX;
}

}  // namespace

void TfrmMain::SpotPreview() {
  // The command takes addresses, so it is given local copies and cannot change the window's own
  // view through them.
  s_ViewRect part = visiblePart_;
  double zoom = zoom_;
  ExecuteCommand(kCmdHelperLabPreview, &part, &zoom);
}

void TfrmMain::SpotPlaceDown(QObject*, TMouseButton, TShiftState Shift, int X, int Y) {
  if (!(Shift & ssLeft)) return;
  const QPoint p = ImagePoint(X, Y);
  tools.lastX = tools.pressX = p.x();
  tools.lastY = tools.pressY = p.y();
  const auto* combo = frameMainRight->findChild<QComboBox*>("cbHelperLab_Filter");
  const int32_t index = combo ? combo->currentIndex() : -1;
  FilterId filterId = gHelperLabInterface ? gHelperLabInterface->GetFilterId(index) : 0;
  int32_t captionId = gHelperLabInterface ? gHelperLabInterface->GetCaptionId(index) : 0;
  std::string name = gHelperLabInterface ? gHelperLabInterface->GetFilterName(index) : "";
  int32_t count = kMaxSpots;
  ExecuteCommand(kCmdHelperLabGetListNumber);
  // A count that cannot be read is treated as a full list, so no spot is added: 15 still allows
  // one more, 16 brings the message.
  if (CopyCommandResult(&count, 4) != 1) count = kMaxSpots;
  if (count < kMaxSpots) {
    int32_t point[2] = {tools.pressX, tools.pressY};
    ExecuteCommand(kCmdHelperLabAdd, point, &filterId, &captionId, name.data());
    RebuildHelperLabTree();
  } else {
    AskUser(GetLangText(LANG_ERROR_TOOMANY_LIQUID_ITEM), GetProgramTitle(), mbOK);
  }
}

void TfrmMain::SpotPlaceMove(QObject*, TShiftState Shift, int X, int Y) {
  if (!(Shift & ssLeft)) return;
  const QPoint p = ImagePoint(X, Y);
  tools.lastX = p.x();
  tools.lastY = p.y();
  // Measured from the fixed press point each time, so the radius shrinks again when the pointer
  // returns and no rounding builds up.
  int32_t radius = Radius(tools.pressX, tools.pressY, p.x(), p.y());
  ExecuteCommand(kCmdHelperLabRange, &radius);
  SpotPreview();
  RefreshView(0, 1, 0);
}

void TfrmMain::SpotPlaceUp(QObject*, TMouseButton, TShiftState, int, int) {
  SpotPreview();
  RefreshView(0, 1, 0);
}

void TfrmMain::SpotEditDown(QObject*, TMouseButton, TShiftState Shift, int X, int Y) {
  if (!(Shift & ssLeft)) return;
  const QPoint p = ImagePoint(X, Y);
  // The press changes neither flag; what the drag will do was settled by the last hover.
  tools.pressX = p.x();
  tools.pressY = p.y();
}

void TfrmMain::SpotEditMove(QObject*, TShiftState Shift, int X, int Y) {
  const QPoint p = ImagePoint(X, Y);
  // The drag returns before the hit tests, so its mode cannot change while the pointer crosses
  // another spot.
  if (Shift & ssLeft) {
    tools.lastX = p.x();
    tools.lastY = p.y();
    if (tools.spotMove) {
      int32_t point[2] = {p.x(), p.y()};
      ExecuteCommand(kCmdHelperLabPosition, point);
    }
    if (tools.spotResize) {
      int32_t radius = Radius(tools.spotCentreX, tools.spotCentreY, p.x(), p.y());
      ExecuteCommand(kCmdHelperLabRange, &radius);
    }
    SpotPreview();
    RefreshView(0, 1, 0);
    return;
  }
  // Hovering: the rim wins over the centre.
  TPoint centre(tools.spotCentreX, tools.spotCentreY);
  // The old centre goes in as the starting value, so it survives if the test leaves it unwritten.
  tools.spotMove = gHelperLabInterface && gHelperLabInterface->HitItemCentre(p.x(), p.y(), centre) ? 1 : 0;
  tools.spotCentreX = centre.x();
  tools.spotCentreY = centre.y();
  ApplyCursor(imgMain, tools.spotMove ? crSizeAll : crDefault);
  tools.spotResize = gHelperLabInterface && gHelperLabInterface->HitItemRadius(p.x(), p.y()) ? 1 : 0;
  if (tools.spotResize) {
    // Clearing this keeps the two modes exclusive; otherwise one drag would send both a position
    // and a radius.
    tools.spotMove = 0;
    ApplyCursor(imgMain, crSizeWE);
  }
}

void TfrmMain::SpotEditUp(QObject*, TMouseButton, TShiftState, int, int) {
  // Until the next hover sets a flag again, a drag changes no spot.
  tools.spotMove = tools.spotResize = 0;
  ApplyCursor(imgMain, crDefault);
}

void TfrmMain::RebuildHelperLabTree() {
  if (helperLabInterface) helperLabInterface->RebuildLayerTree(frameMainRight->tvHelperLabLayer);
}
