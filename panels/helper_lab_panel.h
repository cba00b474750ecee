// The helper lab's window side: the seven filter choices of the spot panel, the current spot's hit
// tests for the canvas, and (as the panel grows) the layer tree, the spot's options and the overlay.
// Every change goes to the engine as a helper-lab command through the main window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "filters/filter_values.h"
#include "platform/vcl/graphics.h"

class CTavrixOzm;
class CTavrix_HelperLabItem;
class QComboBox;
class TfrmMain;

class CTavrixInterface_HelperLab {
 public:
  // One filter a spot can carry.
  struct s_Filtri {
    int32_t kind = 0;
    FilterId filterId = 0;
    int32_t captionId = 0;
    std::string name;
    int32_t itemIndex = -1;  // the choice's item in the filter combo
  };
  static constexpr int kChoiceCount = 7;
  // How close to a spot's centre (squared, image pixels) and to its rim (image pixels) a point hits.
  static constexpr int64_t kCentreHitSquare = 50;
  static constexpr int32_t kRimHitDistance = 7;

  CTavrixInterface_HelperLab(TfrmMain* mainWindow, CTavrixOzm* engine);
  ~CTavrixInterface_HelperLab();
  CTavrixInterface_HelperLab(const CTavrixInterface_HelperLab&) = delete;
  CTavrixInterface_HelperLab& operator=(const CTavrixInterface_HelperLab&) = delete;

  // Fills the seven choices (names in the current language) and the filter combo, item 0 selected.
  void FillPresetCombo(QComboBox* combo);
  // The fields of choice `index`; 0 or empty for an index that names no filled choice (a combo
  // without a selection gives -1).
  FilterId GetFilterId(int32_t index) const;
  int32_t GetCaptionId(int32_t index) const;
  const char* GetFilterName(int32_t index) const;

  // Hit tests on the engine's current spot, (x, y) in image pixels; false without a current spot.
  // The centre is hit within the square root of 50 pixels; `centre` receives the spot's centre.
  bool HitItemCentre(int32_t x, int32_t y, TPoint& centre);
  // The rim is hit when the truncated distance lies within 7 pixels of the radius.
  bool HitItemRadius(int32_t x, int32_t y);

 private:
  // The engine's current spot (command 81), null without one.
  CTavrix_HelperLabItem* CurrentEngineItem();
  const s_Filtri* Choice(int32_t index) const;

  TfrmMain* mainWindow_;
  CTavrixOzm* engine_;
  std::array<s_Filtri, 100> filtri_{};
};

// The window's one helper-lab controller (null while there is no main window).
extern CTavrixInterface_HelperLab* gHelperLabInterface;
