// The helper lab's window side: the seven filter choices of the spot panel, the current spot's hit
// tests for the canvas, and (as the panel grows) the layer tree, the spot's options and the overlay.
// Every change goes to the engine as a helper-lab command through the main window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <QTreeWidget>
#include <functional>

#include "filters/filter_values.h"
#include "platform/vcl/graphics.h"

class CTavrixOzm;
class CTavrix_HelperLabItem;
class QComboBox;
class QToolButton;
class QWidget;
class TComboBox;
class TFilterSwatch;
class TMyStaticText;
class TMyTrackBarMac;
class TfrmMain;

// The helper lab's layer tree: one node per spot, the spot in the node's data. Nodes are renamed in
// place and dragged only within the tree; a drag carries the tree and the spot in a private MIME type.
class THelperLabTree : public QTreeWidget {
 public:
  static const char* const kMimeType;
  explicit THelperLabTree(QWidget* parent = nullptr);

  // The spot a node stands for (null for none).
  static CTavrix_HelperLabItem* ItemOf(const QTreeWidgetItem* node);
  // The tree and spot a drag's data names; false when the data is not a helper-lab drag.
  static bool ReadDrag(const QMimeData* data, const QTreeWidget*& tree, CTavrix_HelperLabItem*& item);

  std::function<void(THelperLabTree*)> OnClick;
  std::function<void(THelperLabTree*)> OnDblClick;
  // Sender, drag data; answers whether a drop is accepted.
  std::function<bool(THelperLabTree*, const QMimeData*)> OnDragOver;
  std::function<void(THelperLabTree*, const QMimeData*, QPoint)> OnDragDrop;
  std::function<void(THelperLabTree*, QTreeWidgetItem*, const QString&)> OnEdited;
  // Where the last mouse press or double click was, in viewport pixels.
  QPoint LastMousePos() const { return lastMousePos_; }
  // Set while the tree fills itself, so no edit is reported.
  bool filling = false;

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QPoint lastMousePos_;
};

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

  // The borrowed controls of the filter options panel; the six sliders fill slots 0 to 5.
  void BindControls(const std::array<TMyTrackBarMac*, 6>& sliders, QWidget* toolbarChannel, QToolButton* red,
                    QToolButton* green, QToolButton* blue, QToolButton* all, TFilterSwatch* colour,
                    TFilterSwatch* colour2, TMyStaticText* presetTitle, TComboBox* presets);

  // Fills the seven choices (names in the current language) and the filter combo, item 0 selected.
  void FillPresetCombo(QComboBox* combo);
  // The fields of choice `index`; 0 or empty for an index that names no filled choice (a combo
  // without a selection gives -1).
  FilterId GetFilterId(int32_t index) const;
  int32_t GetCaptionId(int32_t index) const;
  const char* GetFilterName(int32_t index) const;

  // One top-level node per spot, in the lab's order.
  void RebuildLayerTree(QTreeWidget* tree);
  // After a language switch: the choices' names and the combo's entries, and the captions of the
  // tree's spots, in the current language; the selection and the nodes stay.
  void ApplyLanguage(QComboBox* combo, QTreeWidget* tree);
  // The tree's selected spot becomes current in the panel and the engine, and its options, hardness
  // and opacity are shown. False when nothing was selected (a click beside the nodes).
  bool SelectItem(QTreeWidget* tree, TMyTrackBarMac* hardness, TMyTrackBarMac* opacity);
  void ShowItemOptions(CTavrix_HelperLabItem* item);
  // A slider's change (null: a channel or colour change) and all sliders at once (a preset) go to the
  // current spot. Nothing happens while no spot's options are shown; a spot that is gone or no longer
  // current closes the options instead.
  void TakeOption(TMyTrackBarMac* slider);
  void TakeAllOptions();
  // The engine's current spot's filter, 0 without one.
  FilterId GetCurrentFilterId();
  void SetHardnessOpacity(int32_t hardness, int32_t opacity);
  void BeginAdd();
  void ClearItems();
  void DeleteItem();
  void InvertItem();
  void ApplyItems();
  bool AcceptDrag(const QObject* sender, const QMimeData* data) const;
  // Moves the dragged spot to the place of the node at (x, y) (viewport pixels).
  void DropItem(QTreeWidget* tree, const QMimeData* data, int32_t x, int32_t y);
  void EditItemName(THelperLabTree* tree);
  void RenameItem(QTreeWidgetItem* node, const QString& text);
  CTavrix_HelperLabItem* CurrentItem() const { return currentItem_; }
  // True while the shown options still belong to the engine's current spot; otherwise they close.
  bool OptionsCurrent();
  s_FiltriOption* CurrentOptions() const { return currentOptions_; }
  // Called when the spot's options close: the panel forgets the spot (the window hides the panel).
  std::function<void()> OnOptionsClosed;

  // The current spot's centre mark and circle on a canvas whose top-left shows content pixel
  // (ox, oy) at zoom `zoom`.
  void DrawItemOverlay(TCanvas* canvas, int32_t ox, int32_t oy, double zoom);

  // Hit tests on the engine's current spot, (x, y) in image pixels; false without a current spot.
  // The centre is hit within the square root of 50 pixels; `centre` receives the spot's centre.
  bool HitItemCentre(int32_t x, int32_t y, TPoint& centre);
  // The rim is hit when the truncated distance lies within 7 pixels of the radius.
  bool HitItemRadius(int32_t x, int32_t y);

 private:
  // The engine's current spot (command 81), null without one.
  CTavrix_HelperLabItem* CurrentEngineItem();
  const s_Filtri* Choice(int32_t index) const;
  // Command 93 on the view, then the view repainted with the preview.
  void PreviewStep();
  bool InLab(const CTavrix_HelperLabItem* item);
  void CloseOptions();
  void ShowChannels(const s_FiltriOption& options);
  void ShowColours(const s_FiltriOption& options, int& y);
  void ShowPresets(const CTavrix_HelperLabItem& item, int y);
  // The channel mask and colours of the panel into the options, then the values to the spot.
  void SendValues();

  struct s_Slot {
    s_FiltroSlider* descriptor = nullptr;
    TMyTrackBarMac* slider = nullptr;
  };
  std::array<s_Slot, 10> slots_{};
  QWidget* toolbarChannel_ = nullptr;
  QToolButton* channelRed_ = nullptr;
  QToolButton* channelGreen_ = nullptr;
  QToolButton* channelBlue_ = nullptr;
  QToolButton* channelAll_ = nullptr;
  TFilterSwatch* colour_ = nullptr;
  TFilterSwatch* colour2_ = nullptr;
  TMyStaticText* presetTitle_ = nullptr;
  TComboBox* presets_ = nullptr;
  CTavrix_HelperLabItem* currentItem_ = nullptr;
  s_FiltriOption* currentOptions_ = nullptr;
  FilterId currentFilterId_ = 0;

  TfrmMain* mainWindow_;
  CTavrixOzm* engine_;
  std::array<s_Filtri, 100> filtri_{};
};

// The window's one helper-lab controller (null while there is no main window).
extern CTavrixInterface_HelperLab* gHelperLabInterface;
