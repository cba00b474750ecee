// The canvas view of the main window: zoom, scroll bars, caption and the renders the engine draws
// onto imgMain.
#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QResizeEvent>
#include <cmath>

#include "app/canvas_view.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_group_box.h"
#include "controls/my_scroll_bar.h"
#include "engine/tavrix_ozm.h"
#include "platform/vcl/events.h"

using namespace tvx::app;

namespace {

// Commands of the view.
constexpr int32_t kCmdZoom = 1;
constexpr int32_t kCmdRefreshProject = 13;
constexpr int32_t kCmdViewProject = 14;
constexpr int32_t kCmdAssistenteView = 66;
constexpr int32_t kCmdHelperLabInit = 77;
constexpr int32_t kCmdHelperLabPreview = 93;
constexpr int32_t kCmdFilterLabInit = 207;
constexpr int32_t kCmdViewPhotoAlbum = 223;

// The brush tool modes that paint on the view rather than on the image.
bool PaintsOnView(TToolMode mode) { return mode == 130 || mode == 140 || mode == 155; }

// True while the filter options' preview is on the canvas.
bool ShowsFilterPreview(const TfrmMain& window) {
  const QWidget* options = window.frameMainRight->gbFiltriOptions;
  return !window.IsWorkspaceDown(wsHelperLab) && options && options->isVisible();
}

// One notch of a wheel (its angle in eighths of a degree) and the view pixels a scroll line moves.
constexpr int kWheelNotch = 120;
constexpr int kWheelLinePixels = 20;

// The zoom table's next entry above `zoom` (up) or below it; `zoom` itself at the table's end.
double NextTableZoom(double zoom, bool up) {
  if (up) {
    for (int i = 0; i < kZoomSteps; ++i)
      if (ZoomTable[static_cast<size_t>(i)] > zoom) return ZoomTable[static_cast<size_t>(i)];
    return zoom;
  }
  for (int i = kZoomSteps - 1; i >= 0; --i)
    if (ZoomTable[static_cast<size_t>(i)] < zoom) return ZoomTable[static_cast<size_t>(i)];
  return zoom;
}

}  // namespace

void TfrmMain::BuildCanvas() {
  imgMain = new TImgMain(scrollboxMain);
  imgMain->OnPaint = [this] { RepaintView(); };
  imgMain->OnWheel = [this](QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers) {
    CanvasWheel(at, angle, modifiers);
  };
  scrollbarMainH = new TMyScrollBar(Qt::Horizontal, scrollboxMain);
  scrollbarMainH->setObjectName("scrollbarMainH");
  scrollbarMainV = new TMyScrollBar(Qt::Vertical, scrollboxMain);
  scrollbarMainV->setObjectName("scrollbarMainV");
  for (TMyScrollBar* bar : {scrollbarMainH, scrollbarMainV}) {
    bar->setEnabled(false);
    bar->OnScroll = [this](QObject* sender) { scrollbarMainScroll(sender); };
  }
  scrollboxMain->installEventFilter(this);
  TMyTrackBarMac* slider = frameMainRight->tbZoom;
  slider->SetMin(0);
  slider->SetMax(kZoomSteps - 1);
  slider->SetFrequency(1);
  slider->SetIsOnlyInteger(true);
  slider->SetPosition(ZoomSliderStep(1.0));
  slider->OnChange = [this](QObject* sender) { frameMainRighttbZoomChange(sender); };
  connect(mnuZoomFit, &QAction::triggered, this, &TfrmMain::mnuZoomFitClick);
  connect(mnuZoom100, &QAction::triggered, this, &TfrmMain::mnuZoom100Click);
  connect(mnuZoomIn, &QAction::triggered, this, &TfrmMain::mnuZoomInClick);
  connect(mnuZoomOut, &QAction::triggered, this, &TfrmMain::mnuZoomOutClick);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scrollboxMain && event->type() == QEvent::Resize) scrollboxMainResize();
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

bool TfrmMain::IsWorkspaceDown(TWorkspace workspace) const {
  const QToolButton* button = WorkspaceButton(workspace);
  return button && button->isChecked();
}

int32_t TfrmMain::DocumentWidth() const {
  if (!gEngine) return 0;
  return IsWorkspaceDown(wsPhotoAlbum) ? gEngine->GetAlbumViewWidth() : gEngine->GetWidth();
}

int32_t TfrmMain::DocumentHeight() const {
  if (!gEngine) return 0;
  return IsWorkspaceDown(wsPhotoAlbum) ? gEngine->GetAlbumViewHeight() : gEngine->GetHeight();
}

s_ScrollAxis TfrmMain::AxisOf(const TMyScrollBar* bar) const {
  return {bar->isEnabled(), bar->Position(), bar->maximum()};
}

void TfrmMain::SendZoomToEngine() {
  int32_t onView = PaintsOnView(toolMode_) ? 1 : 0;
  double zoom = zoom_;
  ExecuteCommand(kCmdZoom, &onView, &zoom);
}

void TfrmMain::RefreshView(int32_t sendZoom, int32_t renderOption, int32_t noOverlays) {
  if (!gEngine) return;
  int32_t command = kCmdViewProject;
  if (IsWorkspaceDown(wsPhotoAlbum)) {
    command = kCmdViewPhotoAlbum;
    if (gEngine->IsAlbumOpen() != 1) {
      // No album: nothing of a closed one stays drawn.
      imgMain->Clear();
      return;
    }
  }
  const s_ScrollAxis horizontal = AxisOf(scrollbarMainH), vertical = AxisOf(scrollbarMainV);
  const s_ViewPlacement placement = PlaceView(DocumentWidth(), DocumentHeight(), zoom_, viewWidth_, viewHeight_,
                                              imgMain->width(), imgMain->height(), horizontal, vertical);
  if (placement.visibleWidth < 1 || placement.visibleHeight < 1) {
    imgMain->update();
    return;
  }
  if (!horizontal.enabled) lastScrollX_ = 0;
  if (!vertical.enabled) lastScrollY_ = 0;
  scrollOffsetX_ = placement.offsetX;
  scrollOffsetY_ = placement.offsetY;
  if (sendZoom == 1 && ZoomInTable(zoom_)) SendZoomToEngine();

  visiblePart_ = placement.visiblePart;
  s_ViewRect visibleSize;
  visibleSize.w = placement.visibleWidth;
  visibleSize.h = placement.visibleHeight;
  s_ViewRect canvasSize;
  canvasSize.w = imgMain->width();
  canvasSize.h = imgMain->height();
  auto* target = static_cast<IPaintTarget*>(imgMain);
  // The engine's view commands take the visible part in image pixels first, then the view it is
  // drawn into (its width over the part's width is the zoom).
  ExecuteCommand(command, target, &visiblePart_, &visibleSize, &canvasSize, &renderOption, &noOverlays);
  viewRect_ = placement.viewRect;
  DrawViewOverlays(noOverlays);
  if (command == kCmdViewPhotoAlbum) {
    DrawAlbumGuides();
    // Drawing the page renders its preview anew: the pages list shows it as it is now, also after
    // a handle drag or a loaded picture, which refresh only the view.
    RedrawCurrentPagePicture();
  }
}

void TfrmMain::RepaintView() {
  if (!gEngine) return;
  if (IsWorkspaceDown(wsPhotoAlbum)) {
    RefreshView(1);
    return;
  }
  // The canvas may already hold the engine's last view untouched: presenting it again changes nothing.
  if (canvasShowsEngineView_ && imgMain->HoldsLastPresent()) return;
  ExecuteCommand(kCmdRefreshProject, static_cast<IPaintTarget*>(imgMain));
}

void TfrmMain::NoteCanvasPresents(int32_t id, uint64_t presentsBefore) {
  const bool presented = imgMain && imgMain->PresentCount() != presentsBefore;
  // Only the view commands change the engine's view bitmap, and they and the present command end by
  // presenting it: whether that reached the canvas decides. Any other present leaves unknown pixels.
  if (id == kCmdViewProject || id == kCmdViewPhotoAlbum || id == kCmdRefreshProject) canvasShowsEngineView_ = presented;
  else if (presented) canvasShowsEngineView_ = false;
}

int32_t TfrmMain::RefreshPreview() {
  if (IsWorkspaceDown(wsHelperLab)) return 0;
  if (frameMainRight->gbFiltriOptions && frameMainRight->gbFiltriOptions->isVisible()) {
    RefreshView(1, 0, 1);
    frameMainRight->tbOpzioneChange(frameMainRight->tbOpzione[0]);
    return 1;
  }
  if (IsWorkspaceDown(wsFilterLab)) {
    int32_t on = 1, off = 0;
    ExecuteCommand(kCmdAssistenteView, &on);
    RefreshView(1, 0, 1);
    ExecuteCommand(kCmdAssistenteView, &off);
    ExecuteCommand(kCmdFilterLabInit);
    butFilterLab_PreviewClick();
    return 1;
  }
  return 0;
}

int32_t TfrmMain::RefreshHelperLabPreview() {
  if (!IsWorkspaceDown(wsHelperLab)) return 0;
  RefreshView(1, 0, 1);
  ExecuteCommand(kCmdHelperLabInit);
  double zoom = zoom_;
  ExecuteCommand(kCmdHelperLabPreview, &visiblePart_, &zoom);
  RefreshView(0, 1, 0);
  return 1;
}

void TfrmMain::RefreshInOrder() {
  if (RefreshPreview() == 0 && RefreshHelperLabPreview() == 0) RefreshView(1);
}

void TfrmMain::UpdateZoomDisplay(int32_t recentre) {
  if (!gEngine) return;
  const int32_t sw = ZoomedSide(DocumentWidth(), zoom_);
  const int32_t sh = ZoomedSide(DocumentHeight(), zoom_);
  int32_t cx = sw / 2, cy = sh / 2;
  if (recentre == 0 && lastDisplayZoom_ != 0) {
    if (scrollbarMainH->isEnabled()) cx = KeptCentre(scrollbarMainH->Position(), viewWidth_, lastDisplayZoom_, zoom_);
    if (scrollbarMainV->isEnabled()) cy = KeptCentre(scrollbarMainV->Position(), viewHeight_, lastDisplayZoom_, zoom_);
  }
  UpdateZoomDisplayAt(cx, cy);
}

void TfrmMain::UpdateZoomDisplayAt(int32_t cx, int32_t cy) {
  const int32_t sw = ZoomedSide(DocumentWidth(), zoom_);
  const int32_t sh = ZoomedSide(DocumentHeight(), zoom_);
  const std::pair<TMyScrollBar*, s_ScrollAxis> axes[] = {{scrollbarMainH, LayoutAxis(sw, viewWidth_, cx)},
                                                         {scrollbarMainV, LayoutAxis(sh, viewHeight_, cy)}};
  for (const auto& [bar, axis] : axes) {
    if (!axis.enabled) {
      bar->setEnabled(false);
      continue;
    }
    bar->SetMin(0);
    bar->SetMax(axis.maximum);
    bar->setEnabled(true);
    bar->setVisible(true);
    bar->SetPosition(axis.position);  // raises the bar's scroll event
  }
  setWindowTitle(QString::fromStdString(BuildZoomCaption(baseCaption_, zoom_, documentName_, captionLength_)));
  LayoutScrollBars();
  frameMainRight->tbZoom->SetPosition(ZoomSliderStep(zoom_));
  if (ZoomInTable(zoom_)) {
    lastDisplayZoom_ = zoom_;
    SendZoomToEngine();
  }
}

void TfrmMain::SetZoomStep(int32_t index) {
  zoom_ = ZoomOfStep(index);
  UpdateZoomDisplay(0);
  RefreshInOrder();
}

void TfrmMain::mnuZoomFitClick() {
  if (DocumentWidth() == 0 || DocumentHeight() == 0) return;
  zoom_ = FitZoom(viewWidth_, viewHeight_, DocumentWidth(), DocumentHeight());
  UpdateZoomDisplay(1);
  RefreshInOrder();
}

void TfrmMain::mnuZoom100Click() {
  if (DocumentWidth() == 0 || DocumentHeight() == 0) return;
  zoom_ = 1.0;
  UpdateZoomDisplay(1);
  RefreshInOrder();
}

void TfrmMain::mnuZoomInClick() {
  if (DocumentWidth() == 0 || DocumentHeight() == 0) return;
  zoom_ = ZoomInFrom(zoom_);
  UpdateZoomDisplay(0);
  RefreshInOrder();
}

void TfrmMain::mnuZoomOutClick() {
  if (DocumentWidth() == 0 || DocumentHeight() == 0) return;
  zoom_ = ZoomOutFrom(zoom_);
  UpdateZoomDisplay(0);
  RefreshInOrder();
}

void TfrmMain::frameMainRighttbZoomChange(QObject* sender) { frameMainRight->tbZoomChange(sender); }

void TfrmMain::scrollbarMainScroll(QObject* sender) {
  if (sender != scrollbarMainH && sender != scrollbarMainV) return;
  const int32_t x = scrollbarMainH->Position(), y = scrollbarMainV->Position();
  if (x == lastScrollX_ && y == lastScrollY_) return;
  RefreshInOrder();
  lastScrollX_ = x;
  lastScrollY_ = y;
}

void TfrmMain::CanvasWheel(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
  if (!gEngine || DocumentWidth() == 0 || DocumentHeight() == 0) return;
  if (modifiers & Qt::ControlModifier) {
    wheelZoomRemainder_ += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
    const int32_t steps = wheelZoomRemainder_ / kWheelNotch;
    wheelZoomRemainder_ -= steps * kWheelNotch;
    if (steps == 0) return;
    double zoom = zoom_;
    for (int32_t i = 0; i < std::abs(steps); ++i) zoom = NextTableZoom(zoom, steps > 0);
    if (zoom == zoom_) return;
    // The image point under the pointer, and where the zoomed document must sit to keep it there.
    const double imageX = (at.x() + scrollOffsetX_) / zoom_, imageY = (at.y() + scrollOffsetY_) / zoom_;
    zoom_ = zoom;
    const auto centre = [zoom](double imagePoint, int32_t pointer, int32_t viewSide) {
      return static_cast<int32_t>(std::lround(imagePoint * zoom)) - pointer + viewSide / 2;
    };
    UpdateZoomDisplayAt(centre(imageX, at.x(), viewWidth_), centre(imageY, at.y(), viewHeight_));
    RefreshInOrder();
    return;
  }
  // A plain wheel scrolls up and down; Shift turns it sideways, as a sideways wheel is.
  QPoint delta = angleDelta;
  if ((modifiers & Qt::ShiftModifier) && delta.x() == 0) delta = QPoint(delta.y(), 0);
  wheelRemainder_ += delta;
  const QPoint steps(wheelRemainder_.x() / kWheelNotch, wheelRemainder_.y() / kWheelNotch);
  wheelRemainder_ -= steps * kWheelNotch;
  const int32_t line = QApplication::wheelScrollLines() * kWheelLinePixels;
  // Turning the wheel away from the user (a positive angle) shows what lies above or to the left.
  if (steps.x() != 0 && scrollbarMainH->isEnabled())
    scrollbarMainH->SetPosition(scrollbarMainH->Position() - steps.x() * line);
  if (steps.y() != 0 && scrollbarMainV->isEnabled())
    scrollbarMainV->SetPosition(scrollbarMainV->Position() - steps.y() * line);
}

void TfrmMain::LayoutScrollBars() {
  const int32_t clientWidth = scrollboxMain->width(), clientHeight = scrollboxMain->height();
  const int32_t thicknessH = scrollbarMainH->sizeHint().height();
  const int32_t thicknessV = scrollbarMainV->sizeHint().width();
  scrollbarMainH->setGeometry(0, clientHeight - thicknessH, std::max(0, clientWidth - thicknessV), thicknessH);
  scrollbarMainV->setGeometry(clientWidth - thicknessV, 0, thicknessV, std::max(0, clientHeight - thicknessH));
}

void TfrmMain::scrollboxMainResize() {
  if (!imgMain) return;
  const int32_t clientWidth = scrollboxMain->width(), clientHeight = scrollboxMain->height();
  const int32_t thicknessH = scrollbarMainH->sizeHint().height();
  const int32_t thicknessV = scrollbarMainV->sizeHint().width();
  imgMain->setGeometry(0, 0, std::max(0, clientWidth - thicknessV), std::max(0, clientHeight - thicknessH));
  LayoutScrollBars();
  viewWidth_ = std::max(0, imgMain->width() - 4);
  viewHeight_ = std::max(0, imgMain->height() - 4);
  // A filter preview on the canvas is made again for the new size rather than replaced by the plain
  // photo; inside FormResize its own last refresh does that once.
  if (formResizing_ || !ShowsFilterPreview(*this) || RefreshPreview() == 0) RefreshView(0);
}

void TfrmMain::FormResize() {
  if (!imgMain || !gEngine) return;
  formResizing_ = true;
  RefreshView(1);
  PlaceEngineToolbar();
  scrollboxMainResize();
  UpdateZoomDisplay(0);
  viewWidth_ = imgMain->width();
  viewHeight_ = imgMain->height();
  formResizing_ = false;
  if (!ShowsFilterPreview(*this) || RefreshPreview() == 0) RefreshView(1);
}
