// The three frames docked around the canvas. They hold the controls the main window itself uses;
// the panels inside them are built by the panel code (app/ and panels/).
#pragma once

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

#include <array>
#include <memory>
#include <string>
#include <vector>
#include <QImage>

#include <functional>
#include <initializer_list>

#include "app/filter_catalogue.h"
#include "controls/my_progress_bar.h"
#include "controls/my_track_bar_mac.h"
#include "engine/command_template.h"
#include "filters/filter_values.h"
#include "platform/vcl/colors.h"
#include "platform/vcl/events.h"
#include "platform/vcl/graphics.h"

class TComboBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class TPrintPreview;
class QToolButton;
class QAction;
class QMenu;
class QPainter;
class QWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TMyButton;
class TMyGroupBox;
class TMyStaticText;
class TFilterSwatch;
class TCurveImage;
class TBrushToolButton;
class TTipStrip;
class TBrushTip;
class TMyColorBoxEdited;
class QCheckBox;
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
  // A panel button named and placed as given; a press calls the handler (none: a button without one).
  TMyButton* NewPanelButton(QWidget* parent, const char* name, QRect geometry, void (TframeMainRight::*handler)());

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

  // The photo and art brushes with a tip (-1: no tip, only the panel repainted).
  void SetPhotoBrush(int32_t tip);
  void SetArtBrush(int32_t type);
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
  // The helper and cut-out brushes with a tip; with -1 they only repaint their panels.
  void SetHelperBrush(int32_t tip);
  void SetCutoutBrush(int32_t tip);
  // The modify panel's buttons (retouch panels); the Modify menu runs them.
  void toolbutModify_FlipClick();
  void toolbutModify_MirrorClick();
  void toolbutModify_CutClick();
  void toolbutModify_RotateClick();
  void toolbutModify_ResizeClick();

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
  // A workspace whose panels were all collapsed (opening a picture collapses every panel) opens
  // again the ones its layout starts expanded.
  void OpenInitialPanels(int32_t key);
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
  // The helper colour list's names (no catalogue entry: the forms' own English or Italian).
  void ApplyHelperColourNames(bool italian);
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

 public:
  // --- Print panel ---------------------------------------------------------------------------------
  // The image on one sheet: positions and sizes in printer pixels from the printable area's top-left
  // corner; the edits show and take whole millimetres. The printer is the window's (PrinterSource
  // replaces it, e.g. in tests).
  uint8_t PrintDragging = 0;
  int32_t PrintDragStartX = 0, PrintDragStartY = 0;
  int32_t PrintImageLeft = 0, PrintImageTop = 0;
  int32_t PageSizeMmX = 0, PageSizeMmY = 0;
  int32_t PageResX = 0, PageResY = 0;
  int32_t PageOffsetX = 0, PageOffsetY = 0;
  int32_t PrinterDpiX = 0, PrinterDpiY = 0;
  int32_t PrintLimitLeft = 0, PrintLimitTop = 0, PrintLimitRight = 0, PrintLimitBottom = 0;
  int32_t PrintWidth = 0, PrintHeight = 0;

  QLabel* lblDimensione = nullptr;
  QComboBox* cbPrinterZoom = nullptr;
  QLabel* lblMargini = nullptr;
  QLineEdit* editLeftMargin = nullptr;
  QLineEdit* editTopMargin = nullptr;
  QLineEdit* editRightMargin = nullptr;
  QLineEdit* editBottomMargin = nullptr;
  QLabel* lblMargineLeft = nullptr;
  QLabel* lblMargineTop = nullptr;
  QLabel* lblMargineRight = nullptr;
  QLabel* lblMargineBottom = nullptr;
  QLabel* lblAlignCaption = nullptr;
  QLabel* lblPrintAlign = nullptr;
  QComboBox* cbPrintAlign = nullptr;
  QLabel* lblPrintVAlign = nullptr;
  QComboBox* cbPrintVAlign = nullptr;
  QLabel* lblDimManuale = nullptr;
  QLineEdit* editPrintWidth = nullptr;
  QLineEdit* editPrintHeight = nullptr;
  QLabel* lblPrintWidth = nullptr;
  QLabel* lblPrintHeight = nullptr;
  TMyButton* butPrint = nullptr;
  // The preview in the work area (the window's panelPrint).
  TPrintPreview* PrintPreview = nullptr;
  std::function<QPrinter*()> PrinterSource;

  // File > Print: reads the printer, fits the picture of imgStampa into the limit and lays the
  // preview out; 1 when the preview is ready.
  int32_t InitPrintPreview();
  int32_t ReadPrinterInfo();
  int32_t SyncMarginEdits(int32_t direction);
  int32_t SyncPrintSizeEdits(int32_t direction);
  void SetPrintSize(float zoom, float width, float height);
  void AlignPrintImage();
  void LayoutPrintPreview();
  void DragPrintImage(int32_t x, int32_t y, uint8_t pressed);
  static float GetPrintZoom(int32_t index);
  void PrintImage();
  void cbPrinterZoomChange();
  void cbPrintAlignChange();
  void editPrintKeyUp(QObject* sender);
  void butPrintClick();
  // The key filter of the number edits (print, modify and album panels): the key as typed, a comma
  // as a point, or 0 when the key is refused.
  static QChar editPrintKeyPress(QChar key);
  // Installs editPrintKeyPress on `edit`, and `keyUp` on its key releases.
  static void FilterNumberKeys(QLineEdit* edit, std::function<void(QObject*)> keyUp);
  void ApplyPrintTexts();

 private:
  void BuildPrintPanel();
  QPrinter* CurrentPrinter() const;
  // --- end of the print panel --------------------------------------------------------------------

 public:
  // --- Zoom strip: placement, width toggle, zoom slider and hint line -------------------------------
  // The strip is placed by hand: the slider at the top right with the five icons under it, the
  // width toggle at the left and the progress bar beside it, above the first panel.
  QLabel* imgViewSmall = nullptr;
  // The width toggle's pictures: 0 while the frame is wide (it offers to narrow it), 1 while narrow.
  std::array<QPixmap, 2> imglistOpen{};
  int32_t ViewSmallImageIndex = 0;
  static constexpr int32_t kWideFrameWidth = 321;
  static constexpr int32_t kNarrowFrameWidth = 100;
  // The two pictures cut from the strip at `path` (two 24 x 24 cells side by side); false, and no
  // pictures, when it cannot be read.
  bool LoadViewSmallPictures(const std::string& path);
  void FrameResize();
  // The slider's step goes to the view's zoom, or in the printer workspace to the printed size.
  void tbZoomChange(QObject* sender);
  void imgPanClick();
  void imgViewSmallClick();
  // The main window's hint line: the hovered control's hint, or none over the background.
  void CommentoMouseMove(QObject* sender);
  void NoCommentoMouseMove();
  // The divine-proportion panel's on-open handler: the guides on and their tool.
  void cbDivineProportion_EnabledClick(QObject* sender);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void BuildZoomStrip();
  // --- end of the zoom strip ---------------------------------------------------------------------

 public:
  // --- Album panels: object and element tools, library items, cover measurements, folder photos --
  class classAlbumFiltri* AlbumFiltri = nullptr;  // the album filters the side list offers
  QToolButton* toolbutAlbumObject_Add = nullptr;
  QToolButton* toolbutAlbumObject_Delete = nullptr;
  QToolButton* toolbutAlbumObject_Cut = nullptr;
  QToolButton* toolbutAlbumObject_Copy = nullptr;
  QToolButton* toolbutAlbumObject_Paste = nullptr;
  QToolButton* toolbutPhotoAlbumElement_All = nullptr;
  QToolButton* toolbutPhotoAlbumElement_Frame = nullptr;
  QToolButton* toolbutPhotoAlbumElement_Mask = nullptr;
  QToolButton* toolbutPhotoAlbumElement_Photo = nullptr;
  QToolButton* toolbutPhotoAlbumElement_Filter = nullptr;
  QComboBox* cbPhotoAlbumLibraries = nullptr;
  // Tags 5, 6, 1, 3, 4, 2 (the side list's kinds), then the filters entry.
  std::array<TMyStaticText*, 6> stAlbumElement{};
  TMyStaticText* stAlbumElement_Filters = nullptr;
  QLineEdit* editEdgeAddWidth = nullptr;
  QLineEdit* editEdgeAddHeight = nullptr;
  QLineEdit* editSpine = nullptr;
  QLineEdit* editFoldWidth = nullptr;
  QLineEdit* editFoldHeight = nullptr;
  TMyButton* butAlbumCoverApply = nullptr;
  QWidget* toolbarAlbumBrowser = nullptr;
  QToolButton* toolbutAlbumBrowserNew = nullptr;
  QToolButton* toolbutAlbumBrowserChange = nullptr;
  // The tool buttons' icons (gfx/right/albumcommand.b_: 0-3 the element buttons, 4-8 the object
  // buttons, 11 the filter button) and the folder panel's two drop modes (gfx/right/albumbrowser.b_).
  std::vector<QImage> imglistAlbumCommand;
  std::vector<QImage> imglistAlbumBrowser;
  // Reads both lists and gives the buttons their icons, and the side panel's close picture
  // (gfx/right/albumclose.b_) to its `imgAlbumClose`; a missing file leaves them without.
  void LoadAlbumIcons(QWidget* sidePanel);
  // Lays the folder tree and the side list into their panels once the window made them.
  void BindAlbumBrowser(QTreeWidget* tree, class QListWidget* list, QWidget* sidePanel);
  void FreeAlbumFilterList();
  void stAlbumElement_Click(QObject* sender);
  void stAlbumElement_FiltersClick();
  void cbPhotoAlbumLibrariesClick();
  void butAlbumCoverApplyClick();
  void treeviewAlbumClick();
  void treeviewAlbumExpanding();
  void gbAlbumBrowserResize();

 private:
  void BuildAlbumPanels();
  void SelectAlbumTreeNode();
  // Shows the side panel with the list when it is hidden.
  void ShowAlbumSideList();
  QTreeWidget* treeviewAlbum_ = nullptr;
  class QListWidget* listviewPhotoAlbum_ = nullptr;
  // --- end of the album panels -------------------------------------------------------------------

 public:
  // --- Brush panels (retouch panels) -------------------------------------------------------------
  // Each panel shows a strip of tips; a tip, a slider or a toggle sends the brush colour and a brush
  // record to the engine and chooses the tool mode that paints with it.
  // Panels by index: 0 photo, 1 art, 2 helper, 3 cut-out.
  enum { kTipPhoto = 0, kTipArt = 1, kTipHelper = 2, kTipCutout = 3 };
  std::array<TTipStrip*, 4> imgBrushTips{};  // imgBrushPhoto, imgBrushArt, imgBrushHelper, imgBrushScontorno
  std::array<TBrushTip*, 10> shapeBrushPhoto{};  // entries 7-9 stay empty
  std::array<TBrushTip*, 10> shapeBrushHelper{};
  std::array<TBrushTip*, 10> shapeBrushScontorno{};
  std::array<TBrushTip*, 5> shapeBrushArt{};
  int32_t PhotoTipIndex = -1;
  int32_t ArtTipIndex = -1;
  int32_t HelperTipIndex = -1;
  int32_t CutoutTipIndex = -1;
  TMyTrackBarMac* tbBrushPhoto_Dim = nullptr;
  TMyTrackBarMac* tbBrushPhoto_Opacity = nullptr;
  TMyTrackBarMac* tbBrushPhoto_Tollerance = nullptr;
  TMyTrackBarMac* tbBrushArt_Dim = nullptr;
  TMyTrackBarMac* tbBrushArt_Opacity = nullptr;
  TMyTrackBarMac* tbBrushAssistente_Dim = nullptr;
  TMyTrackBarMac* tbBrushAssistente_Opacity = nullptr;
  TMyTrackBarMac* tbBrushAssistente_Tollerance = nullptr;
  TMyTrackBarMac* tbBrushScontorno_Dim = nullptr;
  QWidget* toolbarBrushPhoto = nullptr;
  QWidget* toolbarBrushArt = nullptr;
  QWidget* toolbarBtushHelper = nullptr;
  QWidget* toolbarBrushScontorno_Color = nullptr;  // its Tag holds the cut-out grey
  TBrushToolButton* toolbutPhoto_Eraser = nullptr;
  TBrushToolButton* toolbutPhoto_Edge = nullptr;
  TBrushToolButton* toolbutPhoto_Clone = nullptr;
  TBrushToolButton* toolbutPhoto_CloneFilter = nullptr;
  TBrushToolButton* toolbutArt_Eraser = nullptr;
  TBrushToolButton* toolbutArt_Dry = nullptr;
  TBrushToolButton* toolbutArt_Water = nullptr;
  TBrushToolButton* toolbutHelper_Edge = nullptr;
  TBrushToolButton* toolbutBrushScontorno_Out = nullptr;
  TBrushToolButton* toolbutBrushScontorno_In = nullptr;
  TBrushToolButton* toolbutBrushScontorno_Edge = nullptr;
  TFilterSwatch* shapePhotoColor = nullptr;
  TMyColorBoxEdited* pickColor = nullptr;
  // The brush toolbars' pictures (normal and hot), shared by the four toolbars.
  std::vector<QImage> imglistBrushTools;
  std::vector<QImage> imglistBrushToolsHot;

  // The plain and the selected tip strip of `panel`; the panel's picture is repainted plain.
  void SetTipStrips(int32_t panel, const QImage& plain, const QImage& selected);
  void HighlightPhotoTip(int32_t index);
  void HighlightArtTip(int32_t type);
  void HighlightHelperTip(int32_t index);
  void HighlightCutoutTip(int32_t index);
  void shapeBrushPhotoMouseDown(QObject* sender);
  void tbBrushPhoto_Change();
  void toolbutPhoto_EraserClick();
  void toolbutPhoto_CloneClick();
  void shapeBrushArtMouseDown(QObject* sender);
  void tbBrushArt_Change();
  void pickColorColorChange();
  void toolbutArt_EraserClick();
  void shapeBrushAssistenteMouseDown(QObject* sender);
  void toolbutHelper_EdgeClick();
  void tbBrushAssistente_ColorChange();
  void tbBrushAssistente_Change();
  void shapeBrushScontorno_MouseDown(QObject* sender);
  void toolbutBrushScontorno_ColorClick(QObject* sender);
  void tbBrushScontorno_DimChange();

 private:
  struct s_TipStrips {
    TBitmap plain, selected;
  };
  std::array<s_TipStrips, 4> tipStrips_;
  void BuildBrushPanels();
  // Repaints `panel`'s picture plain, then the selected strip under `tip` (none: nothing more).
  void HighlightTip(int32_t panel, const QWidget* tip);
  // Command 167 with the colour, then the brush record (48 bytes) with `command`.
  void SendBrush(int32_t command, s_FilterColor colour, uint8_t kind, uint16_t flags, uint8_t renderMode,
                 int32_t size, int32_t opacity, int32_t tolerance, int32_t hardness);
  // --- end of the brush panels -------------------------------------------------------------------

 public:
  // --- Helper-mask tools and helper colour (retouch panels) ---------------------------------------
  // Whole-mask operations and the selection tools of the helper workspace; the colour and opacity
  // in which the current helper mask is shown.
  QWidget* toolbarHelperTools = nullptr;
  // By Tag: All, Clear, Invert, Blur, Expand, Contract, MagicWand, MagicWandColor, Lazo,
  // LazoMagnetic, Line, Rect, Circle, then Fill (Tag 0, never shown).
  std::array<QToolButton*, 14> toolbutHelper{};
  QLabel* lblHelperTools = nullptr;
  QLineEdit* editHelperTools = nullptr;
  TMyButton* butHelperTools = nullptr;  // its Tag names the operation it carries out
  QComboBox* cbHelperColor = nullptr;   // item data: the colour; the last item opens the colour dialog
  TMyTrackBarMac* tbHelperColorOpacity = nullptr;
  std::vector<QImage> imglistHelper;
  std::vector<QImage> imgListHelperOperation;
  void toolbutHelper_Click(QObject* sender);
  void butHelperToolsClick(QObject* sender);
  void cbHelperColorChange();
  void tbHelperColorOpacityChange();
  // The engine's helper colour into the two controls, without sending it back.
  void ShowHelperColor();
  // The colour cbHelperColor shows (its custom entry's colour when that one is chosen).
  TColor HelperColorSelected() const;
  void SetHelperColorSelected(TColor colour);

 private:
  void BuildHelperToolsPanel();
  void SendHelperColor();
  TColor customHelperColour_ = clBlack;
  int helperColourIndex_ = 0;
  // --- end of the helper-mask tools ---------------------------------------------------------------

 public:
  // --- Modify panel (retouch panels) ---------------------------------------------------------------
  // Flip, mirror, crop, rotate and resize of the whole image; the nine-position anchor grid.
  QWidget* toolbarModify = nullptr;
  QToolButton* toolbutModify_Flip = nullptr;
  QToolButton* toolbutModify_Mirror = nullptr;
  QToolButton* toolbutModify_Cut = nullptr;
  QToolButton* toolbutModify_Rotate = nullptr;
  QToolButton* toolbutModify_Resize = nullptr;
  QToolButton* toolbutModify_Size = nullptr;
  QLabel* lblRModifyAngle = nullptr;
  QLabel* lblMRightAngle = nullptr;
  QLabel* lblMRightCut = nullptr;
  QLabel* lblMRightCutPosition = nullptr;
  QLabel* lblRModifyOrigWidth = nullptr;
  QLabel* lblRModifyOrigHeight = nullptr;
  QLabel* lblModifyUnitaW = nullptr;
  QLabel* lblModifyUnitaH = nullptr;
  QLineEdit* editRModifyAngle = nullptr;
  QLineEdit* editRModifyNewWidth = nullptr;
  QLineEdit* editRModifyNewHeight = nullptr;
  QLabel* imgLock = nullptr;
  QCheckBox* cbProporzioni = nullptr;
  QComboBox* cbPropSelection = nullptr;  // item data: the horizontal and vertical crop factors
  TMyButton* butModifyOk = nullptr;      // its Tag: 3 rotate, 4 crop, 5 resize
  QWidget* gbSize = nullptr;
  std::array<QLabel*, 9> imgSizePos{};
  QLineEdit* editModifySize_X = nullptr;
  QLineEdit* editModifySize_Y = nullptr;
  // Position bits: 1 centre, 2 left, 4 top, 8 right, 16 bottom.
  uint8_t Anchor = 1;
  std::array<uint8_t, 9> AnchorIcons{};
  std::vector<QImage> imglistModifyCanvas;
  void butModifyOkClick();
  void cbPropSelectionChange();
  void editRModifyNewWidthKeyUp();
  void editRModifyNewHeightKeyUp();
  void imgSizePosClick(QObject* sender);
  // Draws the anchor icons on this grid and on the batch page's.
  void ShowAnchorIcons();

 private:
  void BuildModifyPanel();
  // The panel at `height` in the accordion, laid out again.
  void SetModifyHeight(int32_t height);
  void ShowModifyControls(std::initializer_list<QWidget*> shown);
  void SizeEditKeyUp(QLineEdit* typed, QLineEdit* other, bool width);
  // --- end of the modify panel ---------------------------------------------------------------------

 public:
  // --- Retouch tool panels (retouch panels) -------------------------------------------------------
  // Cut-out to transparency and to a helper mask, inpaint, the fusion overlay, EXIF clearing.
  TMyTrackBarMac* tbScontornoSimple = nullptr;
  TMyTrackBarMac* tbScontornoSimple_Smooth = nullptr;
  TMyButton* butScontornoSimple_Apply = nullptr;
  TMyButton* butInpaintSimpleApply = nullptr;
  TMyButton* butFusionSimpleSelect = nullptr;
  TMyButton* butFusionSimpleReset = nullptr;
  TMyButton* butFusionSimpleRepeat = nullptr;
  TMyButton* butFusionSimpleApply = nullptr;
  TMyButton* butFusionSimpleClear = nullptr;
  QLabel* lblCompositeEngine = nullptr;
  QComboBox* cbCompositeEngine = nullptr;
  QCheckBox* cbExifSaveData = nullptr;
  TMyButton* butSaveExifData = nullptr;
  TMyButton* butClearExifData = nullptr;
  void tbScontornoSimpleChange();
  void butScontornoSimple_ApplyClick();
  void butInpaintSimpleApplyClick();
  void butFusionSimpleSelectClick();
  void butFusionSimpleResetClick();
  void butFusionSimpleRepeatClick();
  void butFusionSimpleApplyClick();
  void butFusionSimpleClearClick();
  void butClearExifDataClick();

 private:
  void BuildRetouchToolPanels();
  // --- end of the retouch tool panels --------------------------------------------------------------

 public:
  // --- Golden-ratio guides panel (retouch workspace) -----------------------------------------------
  // The guide type (thirds, golden section, golden triangles both ways), the line width, a reset to
  // the whole image and the crop to the guides' rectangle. The guides themselves live in the engine.
  QWidget* toolbarDivineProportion = nullptr;
  QToolButton* toolbutDP_Terzi = nullptr;  // Tag 0 .. 3 in this order
  QToolButton* toolbutDP_SezioneAurea = nullptr;
  QToolButton* toolbutDP_TriangoliAurei = nullptr;
  QToolButton* toolbutDP_TriangoliAureiInv = nullptr;
  TMyTrackBarMac* tbDivineProportion_Dim = nullptr;
  TMyButton* butDivineProportion_Reset = nullptr;
  TMyButton* butDivineProportion_Apply = nullptr;
  std::vector<QImage> imglistDivineProportion;
  void toolbutDP_TypeClick(QObject* sender);
  void tbDivineProportion_DimChange();
  void butDivineProportion_ResetClick();
  void butDivineProportion_ApplyClick();
  // Puts the pictures of imglistDivineProportion on the type buttons.
  void ShowDivineProportionPictures();

 private:
  void BuildDivineProportionPanel();
  // --- end of the golden-ratio guides panel --------------------------------------------------------

 public:
  // --- Frames and papers panels ----------------------------------------------------------------------
  // Ready-made frames (retouch workspace) and papers (art workspace) from the program folder, one
  // category at a time as picture buttons; a click loads the item into the engine as an overlay that
  // Apply merges into the image.
  struct s_gestFrames {
    int32_t textId = 0;         // the category's catalogue text (its low 16 bits), the button's hint
    int32_t previewNumber = 0;  // the number of the preview or icon picture
    int32_t imageIndex = -1;    // in the panel's picture list; -1 without a picture
    int32_t enabled = 0;        // 1 when the picture was there
    std::string folder;         // with a trailing '/'
    std::string fileName;
  };
  using s_gestPapers = s_gestFrames;
  static constexpr int32_t kCatalogueCategories = 10;
  static constexpr int32_t kCatalogueItems = 10;
  std::array<std::array<s_gestFrames, kCatalogueItems>, kCatalogueCategories> FrameItems{};
  std::array<int32_t, kCatalogueCategories> FrameItemCount{};
  std::array<std::array<s_gestPapers, kCatalogueItems>, kCatalogueCategories> PaperItems{};
  std::array<int32_t, kCatalogueCategories> PaperItemCount{};
  // The 64 x 64 pictures of the buttons, filled only by the catalogue builders.
  std::vector<QIcon> imglistFrame;
  std::vector<QIcon> imglistPapers;
  std::array<TMyStaticText*, 8> stFrameCat{};  // by category (Tag)
  QWidget* toolbarFrames = nullptr;            // its Tag holds the category shown
  std::array<QToolButton*, 6> toolbutFrame{};
  TMyButton* butFrameLoad = nullptr;
  TMyButton* butFrameReset = nullptr;
  TMyButton* butFrameClear = nullptr;
  TMyButton* butFrameApply = nullptr;
  std::array<TMyStaticText*, 7> stPaper{};  // by category (Tag); 0 is "none"
  QWidget* toolbarPapers = nullptr;         // its Tag holds the category shown
  std::array<QToolButton*, 6> toolbutPaper{};
  TMyTrackBarMac* tbPapers_Ratio = nullptr;
  TMyButton* butPapers_Apply = nullptr;

  void ClearFrameCatalogue();
  void ClearPaperCatalogue();
  // Stores the item at the category's next position; a full or unknown category keeps nothing.
  void AddFrameItem(int32_t category, int32_t textId, int32_t previewNumber, int32_t imageIndex,
                    const std::string& folder, const std::string& fileName, int32_t enabled);
  void AddPaperItem(int32_t category, int32_t textId, int32_t previewNumber, int32_t imageIndex,
                    const std::string& folder, const std::string& fileName, int32_t enabled);
  void ShowFrameCategory(int32_t category, QWidget* toolbar);
  void ShowPaperCategory(int32_t category, QWidget* toolbar);
  void stFrameCat_Click(QObject* sender);
  void toolbutFrame_Click(QObject* sender);
  void butFrameLoadClick();
  void butFrameResetClick();
  void butFrameClearClick();
  void butFrameApplyClick();
  void stPaper_NoneClick();
  void stPaper_Click(QObject* sender);
  void toolbutPaper_Click(QObject* sender);
  void tbPapers_RatioChange();
  void butPapers_ApplyClick();

 private:
  void BuildFramesPapersPanels();
  // --- end of the frames and papers panels -----------------------------------------------------------
};

// Top frame: the bar above the canvas.
class TframeMainTop : public QFrame {
  Q_OBJECT
 public:
  explicit TframeMainTop(QWidget* parent = nullptr);

  // --- Top bar: hot areas, engine toolbar and pop-up menus ------------------------------------------
  // The bar's picture (painted by the window from the current strip), the eleven invisible hot areas
  // over it (Tag 0..10), which light up from the highlighted strip and act as large buttons.
  QWidget* imgTop = nullptr;
  QImage TopPicture;
  std::array<QWidget*, 11> shapes{};
  QImage PhotoStrip, PhotoStripHot, AlbumStrip, AlbumStripHot;
  const QImage* CurrentStrip = &PhotoStrip;
  const QImage* CurrentStripHot = &PhotoStripHot;
  int32_t HotIndex = -1;
  QWidget* toolbarEngine = nullptr;
  QToolButton* toolbutVersion = nullptr;
  QToolButton* toolbut32 = nullptr;
  QToolButton* toolbut128 = nullptr;
  QToolButton* toolbutAcc = nullptr;
  std::array<QImage, 4> EngineIcons{}, EngineIconsHot{};
  QMenu* popmenuTools = nullptr;
  QAction* mnupopupToolsQuarnitZolbe = nullptr;
  QAction* mnupopupToolsDrumbalYenk = nullptr;
  QAction* mnupopupToolsSefvirLontrak = nullptr;
  QMenu* popmenuLingue = nullptr;

  // What the bar asks of the window; replaceable for tests. `menuHandler` calls the main window's
  // menu handler of that name; `popup` shows a menu at a screen point.
  std::function<void(const char* name)> menuHandler;
  std::function<void(QMenu*, QPoint)> popup;
  std::function<void(QWidget* control)> showHint;
  std::function<void()> clearHint;

  // The photo pair (album = false) or the album pair of strips becomes current.
  void UseStrips(bool album);
  // The four strips from gfx/barra_s.bmp, barra_a.bmp, album_s.bmp and album_a.bmp; a missing one
  // keeps the plain strip.
  void LoadStrips();
  void shapeMouseMove(QWidget* sender);
  void shapeMouseUp(QWidget* sender, QPoint at);
  void imgTopMouseMove();
  // The toolbar's background from the bar picture, then each button.
  void toolbarEngineCustomDraw(QPainter& canvas);
  void toolbarEngineCustomDrawButton(QPainter& canvas, QToolButton* button);
  void toolbutMouseMove(QWidget* sender);
  void toolbutVersionClick();
  void mnupopupToolsQuarnitZolbeClick();
  void mnupopupToolsDrumbalYenkClick();
  void FrameResize() {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTopBar();
  void CopyArea(const QImage& from, const QWidget* area);
  // --- end of the top bar --------------------------------------------------------------------------
};

// Left frame: the list beside the canvas.
class TframeMainLeft : public QFrame {
  Q_OBJECT
 public:
  explicit TframeMainLeft(QWidget* parent = nullptr);

  // The list of masks, erasers, pages or objects.
  QTreeWidget* treeviewLeft;

  // --- Left frame: tabs, command strip and list handlers -------------------------------------------
  // The node's item (mask, eraser layer, page or object) as the list builder stores it.
  static void SetNodeItem(QTreeWidgetItem* node, void* item);
  static void* NodeItem(const QTreeWidgetItem* node);

  QWidget* panelLeftLayerOption = nullptr;  // its Tag is the tab: 0 first, 1 second
  QLabel* imgAssistente = nullptr;
  QLabel* imgEraser = nullptr;
  QLabel* lblAssistente = nullptr;
  QLabel* lblEraser = nullptr;
  QWidget* panelLeftFastComand = nullptr;
  QLabel* imgUtility = nullptr;  // the command strip, 151 x 22
  QWidget* panelLeft = nullptr;
  // New, clone, delete and on/off, in imgUtility's coordinates.
  std::array<QRect, 4> CommandRects{};
  int32_t StripState = 0;
  int32_t AlbumMode = 0;
  QImage TabActive, TabInactive;
  std::array<QImage, 10> CommandIcons{};  // 5 x hover + k

  // What the frame asks of the window; replaceable for tests. `menuHandler` calls the main window's
  // menu handler of that name (the masks', erasers' and album's menus).
  std::function<CommandResult(int32_t id, void* p1, void* p2)> execute;
  std::function<void(const char* name)> menuHandler;
  std::function<void(int32_t)> refreshLeftPanel;
  std::function<void(const QString&)> showHint;

  // The tab pictures from gfx/tabs/tab_a.bmp and tab_s.bmp, 0x0EC2FF transparent; a missing one keeps
  // the drawn tab.
  void LoadTabPictures();
  void DrawFastCommandStrip(QLabel* image, int32_t state);
  int32_t IsHelperTab() const;
  void DrawCommandStrip(QLabel* image, int32_t state, int32_t albumMode, QPoint point);
  void ShowCommandHint(QWidget* control, int32_t x, int32_t y);
  void imgAssistenteClick();
  void imgEraserClick();
  void imgUtilityMouseMove(int32_t x, int32_t y);
  void imgUtilityMouseUp(int32_t x, int32_t y);
  void panelLeftMouseMove();
  void treeviewLeftClick();
  void treeviewLeftDblClick(QPoint at);
  void treeviewLeftEdited(QTreeWidgetItem* node, const QString& text);
  bool treeviewLeftDragOver(QObject* source) const;
  void treeviewLeftDragDrop(QObject* source, QPoint at);
  void FrameResize();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildLeftFrame();
  void SelectTab(int32_t tab);
  // Which of the four command rectangles holds (x, y); -1 for none.
  int CommandAt(int32_t x, int32_t y) const;
  QTreeWidgetItem* draggedNode_ = nullptr;
  QTreeWidgetItem* editedNode_ = nullptr;
  // --- end of the left frame -----------------------------------------------------------------------
};
