#include "app/frames.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/main_window.h"

namespace {

QLabel* ZoomIcon(const char* name, QWidget* parent) {
  auto* icon = new QLabel(parent);
  icon->setObjectName(name);
  icon->setFixedSize(24, 24);
  return icon;
}

}  // namespace

TframeMainRight::TframeMainRight(QWidget* parent) : QFrame(parent) {
  setObjectName("frameMainRight");
  setAutoFillBackground(true);
  setMinimumWidth(260);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  auto* strip = new QHBoxLayout;
  tbZoom = new TMyTrackBarMac(this);
  tbZoom->setObjectName("tbZoom");
  strip->addWidget(tbZoom, 1);
  imgZoomFit = ZoomIcon("imgZoomFit", this);
  imgZoom100 = ZoomIcon("imgZoom100", this);
  imgZoomIn = ZoomIcon("imgZoomIn", this);
  imgZoomOut = ZoomIcon("imgZoomOut", this);
  imgPan = ZoomIcon("imgPan", this);
  for (QLabel* icon : {imgZoomFit, imgZoom100, imgZoomIn, imgZoomOut, imgPan}) strip->addWidget(icon);
  column->addLayout(strip);
  pbMain = new TMyProgressBar(this);
  pbMain->setObjectName("pbMain");
  pbMain->setFixedHeight(14);
  column->addWidget(pbMain);
  column->addStretch(1);
  BuildFilterOptionsPanel();
}

TframeMainTop::TframeMainTop(QWidget* parent) : QFrame(parent) {
  setObjectName("frameMainTop");
  setAutoFillBackground(true);
  setFixedHeight(48);
}

TframeMainLeft::TframeMainLeft(QWidget* parent) : QFrame(parent) {
  setObjectName("frameMainLeft");
  setAutoFillBackground(true);
  setFixedWidth(96);
}

void TframeMainRight::ShowFilterPanel(int32_t filterId, int32_t category, const QString& caption) {
  (void)category;
  (void)caption;
  if (!frmMain) return;
  constexpr int32_t kCmdFilterProject = 15;
  int32_t id = filterId;
  frmMain->ExecuteCommand(kCmdFilterProject, &id);
  frmMain->RefreshView(1);
}
