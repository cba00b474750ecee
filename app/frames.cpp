/*
 * Builds the right, top and left frames of the main window and opens the right frame's filter
 * panels. A filter request goes through ShowFilterPanel, which opens the category's catalogue
 * panel and then shows either a curve editor or the slider options on top of it.
 */
#include "app/frames.h"

#include <QTreeWidget>
#include <algorithm>
#include <iterator>

#include "app/main_window.h"
#include "app/right_frame_scroll.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"

namespace {

QLabel* ZoomIcon(const char* name, QWidget* parent) {
  auto* icon = new QLabel(parent);
  icon->setObjectName(name);
  icon->setFixedSize(24, 24);
  return icon;
}

}  // namespace

// The zoom slider, icons and progress bar are created before the Build calls, so those can rely on
// them. Qt deletes them with the frame.
TframeMainRight::TframeMainRight(QWidget* parent) : QFrame(parent) {
  setObjectName("frameMainRight");
  setAutoFillBackground(true);
  tbZoom = new TMyTrackBarMac(this);
  tbZoom->setObjectName("tbZoom");
  imgZoomFit = ZoomIcon("imgZoomFit", this);
  imgZoom100 = ZoomIcon("imgZoom100", this);
  imgZoomIn = ZoomIcon("imgZoomIn", this);
  imgZoomOut = ZoomIcon("imgZoomOut", this);
  imgPan = ZoomIcon("imgPan", this);
  pbMain = new TMyProgressBar(this);
  pbMain->setObjectName("pbMain");
  BuildZoomStrip();
  BuildFilterOptionsPanel();
  BuildPanelAccordion();
  BuildCurvePanels();
  BuildCataloguePanels();
  BuildHelperLabPanel();
  BuildFilterLabPanels();
  BuildPrintPanel();
  BuildAlbumPanels();
  BuildBrushPanels();
  BuildHelperToolsPanel();
  BuildModifyPanel();
  BuildDivineProportionPanel();
  BuildRetouchToolPanels();
  BuildFramesPapersPanels();
}

TframeMainTop::TframeMainTop(QWidget* parent) : QFrame(parent) {
  setObjectName("frameMainTop");
  setAutoFillBackground(true);
  setFixedHeight(48);
  BuildTopBar();
}

TframeMainLeft::TframeMainLeft(QWidget* parent) : QFrame(parent) {
  setObjectName("frameMainLeft");
  setAutoFillBackground(true);
  setFixedWidth(96);
  treeviewLeft = new QTreeWidget(this);
  treeviewLeft->setObjectName("treeviewLeft");
  treeviewLeft->setHeaderHidden(true);
  BuildLeftFrame();
}

namespace {

// The catalogue panel of each filter category.
constexpr const char* kCategoryPanels[] = {"gbFiltri",   "gbFiltriArt",   "gbFiltriArtPRO",
                                           "gbColorOzm", "gbColorOzmPro", "gbPhotoOzm"};

}  // namespace

// The category indexes kCategoryPanels, so anything outside 0 to 5 is ignored.
void TframeMainRight::OpenCategoryPanel(int32_t category) {
  if (category < 0 || category > 5) return;
  if (TMyGroupBox* panel = Panel(kCategoryPanels[category])) OpenClick(panel);
}

void TframeMainRight::ShowFilterPanel(int32_t filterId, int32_t category, const QString& caption) {
  if (category < 0 || category > 5) return;
  OpenCategoryPanel(category);
  // The curve filters of the colour and photo panels open their curve editor.
  static constexpr int32_t kCurveFilters[] = {52, 54, 57, 58, 53, 770, 616};
  // Ids count as curve filters only from category 3 up: 52 in category 2 gets the ordinary
  // options.
  const bool curve = category >= 3 && std::find(std::begin(kCurveFilters), std::end(kCurveFilters), filterId) !=
                                          std::end(kCurveFilters);
  // If no curve editor opens, the filter falls through to the slider options.
  if (curve && OpenCurveEditor(category, filterId)) return;
  ShowFilterOptions(filterId);
  // Replaces the general caption set by ApplyFilterOptionsTexts with the filter's own.
  gbFiltriOptions->SetCaption(caption);
  // Just under the caption bar of the category's panel.
  if (TMyGroupBox* panel = Panel(kCategoryPanels[category])) {
    // A panel at y 100 with an 18-pixel caption puts the options at 118, leaving that caption
    // visible.
    gbFiltriOptions->move(gbFiltriOptions->x(), panel->y() + panel->CaptionHeight());
  }
  // Needed because butFilterBrushClick disables the panel when it hides it.
  gbFiltriOptions->setEnabled(true);
  gbFiltriOptions->show();
  gbFiltriOptions->raise();
  MakeRoomBelow(gbFiltriOptions);
}

// A null handler leaves OnClick unset, so the caller can attach its own.
TMyButton* TframeMainRight::NewPanelButton(QWidget* parent, const char* name, QRect geometry,
                                           void (TframeMainRight::*handler)()) {
  auto* b = new TMyButton(parent);
  b->setObjectName(name);
  b->setGeometry(geometry);
  if (handler) b->OnClick = [this, handler](QObject*) { (this->*handler)(); };
  return b;
}
