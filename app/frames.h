// The three frames docked around the canvas. They hold the controls the main window itself uses;
// the panels inside them are added by the panel code as it arrives.
#pragma once

#include <QFrame>
#include <QIcon>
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
#include "platform/vcl/events.h"

class TComboBox;
class QToolButton;
class QWidget;
class QTreeWidget;
class TMyButton;
class TMyGroupBox;
class TMyStaticText;
class TFilterSwatch;
class TCurveImage;
class TBrushToolButton;
class QPainter;
struct s_Point;
template <class T>
class cList;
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
  // Opens the panel of a filter category (0-5).
  void OpenCategoryPanel(int32_t category);
  // The curve filters of the list panels open their curve editor; false for any other filter.
  bool OpenCurveEditor(int32_t category, int32_t filterId);
  int32_t RememberedPhotoBrush = 0;
  int32_t RememberedArtBrush = 0;

  // --- Helper tools the canvas reads (wand tolerance, selection combine mode, helper grey) -----
  // Made with their form settings by EnsureCanvasToolControls when their panels have not made them.
  TMyTrackBarMac* tbHelperTools_Tollerance = nullptr;
  QToolButton* toolbutHelperSelect = nullptr;
  QToolButton* toolbutHelperSelectAdd = nullptr;
  QToolButton* toolbutHelperSelectSub = nullptr;
  TMyTrackBarMac* tbBrushAssistente_Color = nullptr;
  void EnsureCanvasToolControls();
  // Brush panels of later issues; with -1 they only repaint their panels.
  void SetHelperBrush(int32_t) {}
  void SetCutoutBrush(int32_t) {}
  // The modify panel's buttons (retouch panels); the Modify menu runs them.
  void toolbutModify_FlipClick() {}
  void toolbutModify_MirrorClick() {}
  void toolbutModify_CutClick() {}
  void toolbutModify_RotateClick() {}
  void toolbutModify_ResizeClick() {}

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
    TNotifyEvent onOpen;    // run after the panel opened, with `openArgument` or the group box
    QObject* openArgument = nullptr;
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
  // --- Curve editor ------------------------------------------------------------------------------
  // Seven tone-curve filters take a natural cubic spline through up to 32 points placed on a
  // 256 x 256 picture; every edit previews at once, the buttons apply, brush or reset the curve.
  TMyGroupBox* gbFilterCurves = nullptr;
  TMyGroupBox* gbFilterCurvesAlpha = nullptr;
  TCurveImage* imgBezier = nullptr;
  TCurveImage* imgBezierAlpha = nullptr;
  TMyStaticText* statictext_CurveTitle = nullptr;
  TMyStaticText* statictext_CurveAlphaTitle = nullptr;
  TMyButton* butBezier_Apply = nullptr;
  TMyButton* butBezier_Brush = nullptr;
  TMyButton* butBezier_Reset = nullptr;
  TMyButton* butBezierAlpha_Fill = nullptr;
  TMyButton* butBezierAlpha_Brush = nullptr;
  TMyButton* butBezierAlpha_Reset = nullptr;

  int32_t CurveFilterId = 0;
  TCurveImage* CurveImage = nullptr;
  // One point list per curve filter: 52, 54, 53, 57, 58, 770, 616.
  std::array<cList<s_Point*>*, 7> CurvePoints{};
  cList<s_Point*>* CurrentCurvePoints = nullptr;
  std::array<int32_t, 257> CurveTable{};
  int32_t CurveMinX = 256;
  int32_t CurveMaxX = -1;
  std::vector<float> SplineY2;
  std::vector<float> SplineH;
  int32_t SelectedPoint = -1;
  int32_t CurveDragging = 0;
  int32_t CurveHitRadius = 5;
  int32_t CurveMaxPoints = 32;

  void InitCurves();
  void FreeCurves();
  void ResetCurve(int32_t filterId);
  void DrawCurve(int32_t filterId, TCurveImage* picture);
  void ComputeSpline(cList<s_Point*>* points);
  float EvalSpline(float xj, float yj, float yj1, int32_t j, float x) const;
  int32_t HitCurvePoint(int32_t x, int32_t y) const;
  void stColorOzmCurvesClick(QObject* sender);
  void stColorOzmProCurvesClick(QObject* sender);
  void stPhotoOzmCurvesClick(QObject* sender);
  void imgBezierMouseDown(QObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void imgBezierMouseMove(QObject* sender, TShiftState shift, int x, int y);
  void imgBezierMouseUp(QObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void butBezier_ApplyClick();
  void butBezier_BrushClick();
  void butBezier_ResetClick();
  void ApplyCurveTexts();

 private:
  void BuildCurvePanels();
  // The curve entry by its label's Tag: draws the panel's curve under the catalogue entry's name.
  void OpenCurveEntry(int32_t category, int32_t tag);
  // The shown curve (and, for 770 and 616, the twin's sliders) into `option`.
  void TakeCurveValues(s_FiltriOption* option) const;
  // The curve into the image set's record, then `command` on the image; false without an image.
  bool RunCurveOnImage(int32_t command);
  struct TCurveKeeper {
    TframeMainRight* owner;
    ~TCurveKeeper();
  } curveKeeper_{this};
  // --- end of the curve editor -------------------------------------------------------------------

 public:
  // --- Catalogue panels --------------------------------------------------------------------------
  // The retouch, art and art-pro panels show one group of filters at a time as a toolbar beside
  // their group labels; the colour, colour-pro and photo-effects panels list their filters as labels.
  QWidget* toolbarFiltri = nullptr;  // each toolbar's Tag holds the group it shows
  QWidget* toolbarFiltriArt = nullptr;
  QWidget* toolbarFiltriArtPRO = nullptr;
  std::array<QToolButton*, 6> toolbutFiltri{};
  std::array<QToolButton*, 15> toolbutFiltriArt{};
  std::array<QToolButton*, 15> toolbutFiltriArtPRO{};
  // Group labels in group order, entry labels in catalogue order (their Tags).
  std::array<TMyStaticText*, 5> stFiltriCat{};
  std::array<TMyStaticText*, 8> stFilterArtCat{};
  std::array<TMyStaticText*, 8> stFilterArtPROCat{};
  std::array<TMyStaticText*, 9> stColorOzmEntries{};
  std::array<TMyStaticText*, 4> stColorOzmProEntries{};
  std::array<TMyStaticText*, 11> stPhotoOzmEntries{};

  void ClearFilterCatalogue();
  void AddFilterCatalogueEntry(int32_t category, int32_t group, int32_t captionTextId, int32_t filterId,
                               int32_t iconIndex, int32_t enabled);
  void FillGroupToolbar(int32_t category, int32_t group, QWidget* toolbar);
  void stFiltriPhotoClick(QObject* sender);
  void stFilterArtClick(QObject* sender);
  void stFilterArtPROClick(QObject* sender);
  void toolbutFiltri_Click(QObject* sender);
  void toolbutFiltriArt_Click(QObject* sender);
  void toolbutFiltriArtPROClick(QObject* sender);
  void stColorOzmClick(QObject* sender);
  void stColorOzmProClick(QObject* sender);
  void stPhotoOzmClick(QObject* sender);
  void ApplyCatalogueTexts();
  // The catalogue and curve panels take `value` as their enabled flag, then the accordion is laid
  // out again: enabled once an image is open.
  void EnableFilterPanels(int32_t value);
  // The filter icons, cut from the icon sheet at `path` (48 x 48, 20 to a row); a sheet that cannot
  // be read leaves the buttons without icons.
  std::vector<QIcon> imglistFiltri;
  bool LoadFilterIcons(const std::string& path);

 private:
  void BuildCataloguePanels();
  void GroupLabelClick(int32_t category, QObject* sender);
  void ToolbarButtonClick(int32_t category, QObject* sender);
  void EntryLabelClick(int32_t category, QObject* sender);
  // The entry labels of the handler family of `category` other than `except` get the plain look.
  void ResetEntryLabels(int32_t category, QObject* except);
  // The options panel under `caption`, shown at `top`, enabled and in front.
  void PlaceFilterOptions(const QString& caption, int top);
  // --- end of the catalogue panels ---------------------------------------------------------------

 public:
  // --- Styling lists and the frame's own handlers ------------------------------------------------
  // The buttons and labels that take the frame's dark styling, in their fixed order; controls that
  // do not exist (yet) are left out.
  std::array<TMyButton*, 100> ButtonStyleList{};
  int32_t ButtonStyleCount = 0;
  std::array<TMyStaticText*, 100> StaticTextStyleList{};
  int32_t StaticTextStyleCount = 0;
  void StyleControlLists();
  void ShowZoomControls(int32_t visible);
  // A click on the frame's background puts the floating option panels away.
  void FrameClick();
  // The drawing of the brush toolbars' buttons: the hot picture when checked, hot or pressed, else
  // the normal one, at (4, 4); a checked button is framed in white. Always draws the button itself.
  bool toolbarBrushCustomDrawButton(TBrushToolButton* button, QPainter& painter);
  // The photo-brush panel's colour swatch: the colour dialog, then the photo brush again with its
  // remembered hardness.
  void shapePhotoColorMouseUp(TFilterSwatch* sender);
  // The zoom icons of the strip run the main window's zoom items.
  void imgZoom100Click();
  void imgZoomFitClick();
  void imgZoomInClick();
  void imgZoomOutClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // --- end of the styling lists ------------------------------------------------------------------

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
