// The right frame's zoom strip: where the slider, the zoom and pan icons, the width toggle and the
// progress bar sit, what the slider and the icons do, and the hint line over the frame.
#include <QImage>
#include <QMouseEvent>
#include <QResizeEvent>
#include <cmath>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "platform/vcl/cursors.h"
#include "platform/os/program_folder.h"

namespace {

constexpr TCursor kCursorHand = 8;
constexpr int kIconSize = 24;
constexpr int kZoomSliderWidth = 200;
constexpr int kProgressTop = 54;
constexpr int kProgressHeight = 12;
constexpr int32_t kCmdDivineProportionSetEnabled = 107;
constexpr TToolMode kToolModeDivineProportion = 701;

}  // namespace

void TframeMainRight::BuildZoomStrip() {
  imgViewSmall = new QLabel(this);
  imgViewSmall->setObjectName("imgViewSmall");
  imgViewSmall->setGeometry(4, 28, kIconSize, kIconSize);
  imgViewSmall->setCursor(Screen::Cursor(kCursorHand));
  tbZoom->resize(kZoomSliderWidth, tbZoom->height());
  pbMain->setGeometry(imgViewSmall->width() + 8, kProgressTop, 100, kProgressHeight);
  LoadViewSmallPictures(tvx::os::ProgramFolder() + "gfx/viewsmall.bmp");
  // The five icons, in the order of the strip's picture.
  const std::vector<QImage> icons = CutIconStrip(LoadInterfacePicture("gfx/right/zoom.b_"), kIconSize, kIconSize, 5, 5);
  QLabel* const iconLabels[] = {imgZoomFit, imgZoom100, imgZoomIn, imgZoomOut, imgPan};
  for (size_t i = 0; i < icons.size(); ++i) iconLabels[i]->setPixmap(QPixmap::fromImage(icons[i]));
  imgViewSmall->setPixmap(imglistOpen[0]);
  // Hovering the strip's icons shows their hints; the frame's background and the slider clear it.
  setMouseTracking(true);
  for (QWidget* control : {static_cast<QWidget*>(imgViewSmall), static_cast<QWidget*>(imgPan),
                           static_cast<QWidget*>(imgZoom100), static_cast<QWidget*>(imgZoomFit),
                           static_cast<QWidget*>(imgZoomIn), static_cast<QWidget*>(imgZoomOut),
                           static_cast<QWidget*>(tbZoom)}) {
    control->setMouseTracking(true);
    control->installEventFilter(this);
  }
  setFixedWidth(kWideFrameWidth);
  FrameResize();
}

bool TframeMainRight::LoadViewSmallPictures(const std::string& path) {
  imglistOpen = {};
  const QImage strip(QString::fromStdString(path), "BMP");
  if (strip.width() < 2 * kIconSize || strip.height() < kIconSize) return false;
  for (int i = 0; i < 2; ++i) {
    imglistOpen[static_cast<size_t>(i)] = QPixmap::fromImage(strip.copy(i * kIconSize, 0, kIconSize, kIconSize));
  }
  return true;
}

void TframeMainRight::FrameResize() {
  // A narrowed frame keeps its strip where it was.
  if (width() <= kNarrowFrameWidth) return;
  pbMain->move(imgViewSmall->width() + 8, pbMain->y());
  pbMain->resize(width() - imgViewSmall->width() - 16, pbMain->height());
  tbZoom->move(width() - tbZoom->width() - 20, 0);
  const int left = tbZoom->x(), sliderWidth = tbZoom->width();
  const int top = tbZoom->y() + tbZoom->height() + 8;
  imgZoomOut->move(left + sliderWidth - 16, top);
  imgZoomIn->move(left - 8, top);
  imgZoom100->move(left + 52, top);
  imgZoomFit->move(left + sliderWidth - 76, top);
  imgPan->move(left + sliderWidth / 2 - 12, top);
}

void TframeMainRight::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FrameResize();
}

void TframeMainRight::tbZoomChange(QObject*) {
  if (!frmMain) return;
  const auto step = static_cast<int32_t>(std::lround(tbZoom->Position()));
  // In the printer workspace the slider scales the printed picture instead of the view.
  if (frmMain->IsWorkspaceDown(wsPrinter)) {
    SetPrintSize(GetPrintZoom(step), -1, -1);
    return;
  }
  frmMain->SetZoomStep(step);
}

void TframeMainRight::imgPanClick() {
  if (frmMain) frmMain->mnuPanClick();
}

void TframeMainRight::imgViewSmallClick() {
  const bool widen = width() < 320;
  ViewSmallImageIndex = widen ? 0 : 1;
  setFixedWidth(widen ? kWideFrameWidth : kNarrowFrameWidth);
  imgViewSmall->setPixmap(imglistOpen[static_cast<size_t>(ViewSmallImageIndex)]);
  repaint();
  if (frmMain && frmMain->RefreshPreview() == 0) frmMain->RefreshView(1, 0, 0);
}

void TframeMainRight::CommentoMouseMove(QObject* sender) {
  if (frmMain) frmMain->CommentoMouseMove(sender);
}

void TframeMainRight::NoCommentoMouseMove() {
  if (frmMain) frmMain->NoCommentoMouseMove();
}

void TframeMainRight::mouseMoveEvent(QMouseEvent* event) {
  QFrame::mouseMoveEvent(event);
  // Only over the background itself: a move that a child passed on is not over the frame.
  if (!childAt(event->position().toPoint())) NoCommentoMouseMove();
}

void TframeMainRight::cbDivineProportion_EnabledClick(QObject*) {
  if (!frmMain) return;
  int32_t on = 1;
  frmMain->ExecuteCommand(kCmdDivineProportionSetEnabled, &on);
  frmMain->SetToolMode(kToolModeDivineProportion, 0);
  frmMain->RefreshView(1, 0, 0);
}
