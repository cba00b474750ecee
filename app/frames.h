// The three frames docked around the canvas. They hold the controls the main window itself uses;
// the panels inside them are added by the panel code as it arrives.
#pragma once

#include <QFrame>
#include <QLabel>

#include "app/filter_catalogue.h"
#include "controls/my_progress_bar.h"
#include "controls/my_track_bar_mac.h"

// Right frame: the zoom strip (slider, zoom and pan icons) and the shared progress bar.
class TframeMainRight : public QFrame {
  Q_OBJECT
 public:
  explicit TframeMainRight(QWidget* parent = nullptr);

  TMyTrackBarMac* tbZoom;
  QLabel* imgZoomFit;
  QLabel* imgZoom100;
  QLabel* imgZoomIn;
  QLabel* imgZoomOut;
  QLabel* imgPan;
  TMyProgressBar* pbMain;

  CFilterCatalogue FilterCatalogue;
  int32_t FindFilterByCaptionId(int32_t captionTextId, int32_t& category) const {
    return FilterCatalogue.FindFilterByCaptionId(captionTextId, category);
  }
  // Until the options panel exists, a chosen filter is applied at once with its current values.
  void ShowFilterPanel(int32_t filterId, int32_t category, const QString& caption);
};

// Top frame: the bar above the canvas.
class TframeMainTop : public QFrame {
  Q_OBJECT
 public:
  explicit TframeMainTop(QWidget* parent = nullptr);
};

// Left frame: the list beside the canvas.
class TframeMainLeft : public QFrame {
  Q_OBJECT
 public:
  explicit TframeMainLeft(QWidget* parent = nullptr);
};
