// The three frames docked around the canvas. They hold the controls the main window itself uses;
// the panels inside them are added by the panel code as it arrives.
#pragma once

#include <QFrame>
#include <QLabel>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/filter_catalogue.h"
#include "controls/my_progress_bar.h"
#include "controls/my_track_bar_mac.h"
#include "filters/filter_values.h"
#include "platform/vcl/colors.h"

class TComboBox;
class QToolButton;
class QWidget;
class QTreeWidget;
class TMyButton;
class TMyGroupBox;
class TMyStaticText;
class TFilterSwatch;
class THelperLabTree;
class QComboBox;
class QPlainTextEdit;
struct cFilterLabCommandFilter;
class QMimeData;
class QTreeWidgetItem;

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
  // Opens the category's panel and shows the filter's options (or its curve) under `caption`.
  void ShowFilterPanel(int32_t filterId, int32_t category, const QString& caption);

  // --- Filter options panel ------------------------------------------------------------------------
  // The chosen filter's sliders, channel buttons, colours and presets; every change previews on the
  // view copy, Apply runs the filter on the whole image, the brush button prepares the filter brush.
  struct s_OptionSlider {
    s_FiltroSlider* descriptor = nullptr;
    TMyTrackBarMac* slider = nullptr;
  };
  TMyGroupBox* gbFiltriOptions = nullptr;
  std::array<TMyTrackBarMac*, 6> tbOpzione{};
  TMyButton* butFilterAll = nullptr;
  TMyButton* butFilterBrush = nullptr;
  QWidget* toolbarChannel = nullptr;  // its Tag holds the channel mask
  QToolButton* toolbutChannel_All = nullptr;
  QToolButton* toolbutChannel_Red = nullptr;
  QToolButton* toolbutChannel_Green = nullptr;
  QToolButton* toolbutChannel_Blu = nullptr;
  TFilterSwatch* shapeFilterOptionsColor = nullptr;
  TFilterSwatch* shapeFilterOptionsColor2 = nullptr;
  TMyStaticText* stPresettingTitle = nullptr;
  TComboBox* cbPresetting = nullptr;

  int32_t CurrentFilterId = -1;
  s_FiltriOption* CurrentFilterOption = nullptr;
  std::array<s_OptionSlider, 6> OptionSliders{};

  void ShowFilterOptions(int32_t filterId);
  void PreviewOptionChange(QObject* slider);
  void PreviewAllOptions();
  void tbOpzioneChange(QObject* sender);
  void toolbutChannel_Click(QToolButton* sender);
  void shapeFilterOptionsColorMouseUp(TFilterSwatch* sender);
  void cbPresettingCloseUp();
  void butFilterAllClick();
  void butFilterBrushClick();
  // The panel's texts in the current language.
  void ApplyFilterOptionsTexts();

  static s_FilterColor ColorToBgra(TColor color);
  static TColor BgraToColor(s_FilterColor color);

  // Panels of other workspaces that arrive later; each does nothing yet.
  void SetPhotoBrush(int32_t) {}
  void SetArtBrush(int32_t) {}
  // While the helper-lab workspace is shown its controller takes the options panel's changes.
  void HelperLabOptionChange(QObject* slider);
  void HelperLabPresetChosen();
  // The category panels and the curve editor; until they exist a curve filter shows its options.
  void OpenCategoryPanel(int32_t category);
  bool OpenCurveEditor(int32_t, int32_t) { return false; }
  int32_t RememberedPhotoBrush = 0;
  int32_t RememberedArtBrush = 0;

 private:
  void BuildFilterOptionsPanel();
  // The sliders, the channel mask and the colours into `option`, each slider into its descriptor's slot.
  void TakeOptionValues(s_FiltriOption* option) const;
  void TakeChannelsAndColours(s_FiltriOption* option) const;
  // A slider or channel change goes to the helper lab while its workspace is shown, else to the preview.
  void PassOptionChange(QObject* slider);
  // The shown values into the image set's record, then `command` on the image and the view refreshed;
  // false when there is no image.
  bool RunOnImage(int32_t command);
  // Command 17 on the current filter, then the view repainted.
  void PreviewCurrentFilter();
  // True while the shown option record and its descriptors still belong to the engine's current
  // filter set. A new image replaces the set: the panel is then rebuilt for the same filter (or
  // forgotten without an image) and false is returned, so no handler touches a freed record.
  bool FilterOptionsCurrent();
  bool fillingOptions_ = false;
  // --- end of the filter options panel -----------------------------------------------------------

 public:
  // --- Accordion of the option panels ------------------------------------------------------------
  struct s_PanelSlot {
    TMyGroupBox* groupBox = nullptr;
    int32_t enabled = 0;
    int32_t expanded = 0;
    int32_t initiallyExpanded = 0;
    int32_t pinned = 0;
    int32_t collapseOnSwitch = 0;
    int32_t drawnExpanded = 0;
    int32_t drawnCollapsed = 0;
    int32_t highlighted = 0;
    int32_t expandedHeight = 0;
    int32_t workspaceKey = 0;
    int32_t toolMode = -1;  // -1: opening the panel leaves the tool alone
  };
  std::array<s_PanelSlot, 100> PanelSlots{};
  int32_t PanelSlotCount = 0;
  int32_t FirstPanelTop = 68;
  int32_t CollapsedHeaderStep = 28;
  int32_t CurrentPanelKey = 0;
  // The group box of a panel by its name, null when there is none.
  TMyGroupBox* Panel(const char* name) const;
  void StylePanels();
  void LayoutPanels(int32_t key, bool repaintAll);
  void OpenClick(QObject* sender);
  void CollapseSiblings(int32_t slot);
  void SelectWorkspacePanels(int32_t key);
  void SetPanelEnabled(TMyGroupBox* groupBox, int32_t value);
  void RelayoutPanels();
  void CollapseAllPanels();

 private:
  void BuildPanelAccordion();
  // --- end of the accordion ----------------------------------------------------------------------

 public:
  // --- Helper-lab panel --------------------------------------------------------------------------
  // gbHelperLab: the filter of the next spot and the lab's buttons; gbHelperLabLayer: the spots'
  // tree and the current spot's hardness, opacity, delete and invert. The controller does the work.
  TMyStaticText* stHelperLab_Filter = nullptr;
  TComboBox* cbHelperLab_Filter = nullptr;
  TMyButton* butHelperLab_Add = nullptr;
  TMyButton* butHelperLab_Clear = nullptr;
  TMyButton* butHelperLab_Apply = nullptr;
  THelperLabTree* tvHelperLabLayer = nullptr;
  TMyTrackBarMac* tbHelperLab_Hardness = nullptr;
  TMyTrackBarMac* tbHelperLab_Opacity = nullptr;
  TMyButton* butHelperLab_Delete = nullptr;
  TMyButton* butHelperLab_Invert = nullptr;
  void butHelperLab_AddClick();
  void butHelperLab_ClearClick();
  void tbHelperLab_HardnessChange();
  void tvHelperLabLayerClick();
  bool tvHelperLabLayerDragOver(QObject* sender, const QMimeData* data);
  void tvHelperLabLayerDragDrop(const QMimeData* data, QPoint position);
  void butHelperLab_DeleteClick();
  void butHelperLab_InvertClick();
  void butHelperLab_ApplyClick();
  void tvHelperLabLayerDblClick();
  void tvHelperLabLayerEdited(QTreeWidgetItem* node, const QString& text);

 private:
  void BuildHelperLabPanel();
  // --- end of the helper-lab panel ---------------------------------------------------------------

 public:
  // --- Filter Lab panels -------------------------------------------------------------------------
  // gbFilterLab: the standard and user scripts, their author and note, Load and Reset.
  // gbFilterLabOptions: the sliders and channels of one chain step's filter or an album object's.
  struct s_FilterLabScriptItem {
    int32_t position = -1;  // in cbFilterLabScript
    std::string path;
    std::string name;
    std::string author;
    std::string note;
  };
  std::vector<std::unique_ptr<s_FilterLabScriptItem>> FilterLabScripts;
  QComboBox* cbFilterLabScript = nullptr;
  QPlainTextEdit* memoFilterLab_Desc = nullptr;
  TMyStaticText* stFilterLab_Auth = nullptr;
  TMyButton* butFilterLab_Load = nullptr;
  TMyButton* butFilterLab_Reset = nullptr;
  TMyStaticText* stFilterLab_Name = nullptr;
  QWidget* toolbarFilterLabChannel = nullptr;  // its Tag holds the channel mask
  std::array<QToolButton*, 4> toolbutFilterLabChannel{};  // Tags 15, 1, 2, 4
  std::array<TMyTrackBarMac*, 6> tbFilterLabOption{};
  std::array<s_OptionSlider, 6> LabOptionSliders{};
  cFilterLabCommandFilter* LabCommand = nullptr;
  s_FiltriOption* LabOption = nullptr;
  void* LabAlbumObject = nullptr;
  int32_t LabFilterId = 0;

  void LoadFilterLabScripts();
  void AddFilterLabScripts(const std::vector<std::string>& paths);
  s_FilterLabScriptItem* FindScriptItem(int32_t position) const;
  void ShowLabFilterOptions(cFilterLabCommandFilter* command);
  void ShowAlbumFilterOptions(void* albumObject);
  void BuildLabOptions(s_FiltriOption* option);
  void TakeAllLabOptions();
  void TakeLabOption(QObject* slider);
  void tbFilterLabOption_Change(QObject* sender);
  void toolbarFilterLabChannel_Click(QToolButton* sender);
  void cbFilterLabScriptChange();
  void butFilterLab_LoadClick();
  void butFilterLab_ResetClick();
  // Places gbFilterLabOptions under gbFilterLab and shows it in front.
  void ShowLabOptionsPanel();
  // Hides gbFilterLabOptions and forgets the step or object it showed (the chain changed under it).
  void HideLabFilterOptions();
  void ApplyFilterLabTexts();

 private:
  void BuildFilterLabPanels();
  // True while the shown step is still in the chain or the shown object still selected; otherwise
  // the options are hidden and forgotten.
  bool LabTargetCurrent();
  // The channel mask and first colour into LabOption, then the values to the step or object.
  void SendLabOptions();
  bool fillingLabOptions_ = false;
  // --- end of the Filter Lab panels --------------------------------------------------------------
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

  // The list of masks, erasers, pages or objects.
  QTreeWidget* treeviewLeft;
};
