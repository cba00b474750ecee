// The right frame's styling lists (the dark buttons and labels of its panels), the zoom strip's
// visibility and the click on the frame's background.
#include <QMouseEvent>

#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "platform/vcl/cursors.h"

namespace {

constexpr TCursor kCursorHand = 8;

// Object names of the buttons that share one look. A name without a control is passed over, and
// each one found takes a place in ButtonStyleList, which therefore needs room for the whole list.
constexpr const char* kButtonStyleNames[] = {
    "butBezier_Apply", "butBezier_Brush", "butBezier_Reset", "butBezierAlpha_Fill", "butBezierAlpha_Brush",
    "butBezierAlpha_Reset", "butScontornoSimple_Apply", "butFilterAll", "butFilterBrush", "butFrameLoad",
    "butFrameReset", "butFrameClear", "butFrameApply", "butPapers_Apply", "butFusionSimpleSelect",
    "butFusionSimpleReset", "butFusionSimpleRepeat", "butFusionSimpleApply", "butDivineProportion_Reset",
    "butDivineProportion_Apply", "butModifyOk", "butSaveExifData", "butClearExifData", "butPrint", "butHelperTools",
    "butFilterLab_Load", "butFilterLab_Reset", "butFilterLab_Apply", "butFilterLab_Preview", "butFilterLab_Salva",
    "butHelperLab_Add", "butHelperLab_Clear", "butHelperLab_Apply", "butHelperLab_Delete", "butHelperLab_Invert",
    "butAlbumCoverApply",
};

constexpr const char* kStaticTextStyleNames[] = {
    "stFiltriCat_Luminosita", "stFiltriCat_Colori", "stFiltriCat_Sfuocatura", "stFiltriCat_Migliora",
    "stFiltriCat_Ripara", "stFilterArtCat_Foto", "stFilterArtCat_EffColore", "stFilterArtCat_MediaSecchiBN",
    "stFilterArtCat_MediaSecchi", "stFilterArtCat_MediaBAcqua", "stFilterArtCat_MediaBagnati",
    "stFilterArtCat_MediaSpeciali", "stFilterArtCat_Distorsione", "stFilterArtPROCat_Foto",
    "stFilterArtPROCat_EffColore", "stFilterArtPROCat_MediaSecchiBN", "stFilterArtPROCat_MediaSecchi",
    "stFilterArtPROCat_MediaBAcqua", "stFilterArtPROCat_MediaBagnati", "stFilterArtPROCat_MediaSpeciali",
    "stFilterArtPROCat_Distorsione", "stColorBN", "stColorBNCurves", "stBiancoNeroPercettivo",
    "stBiancoNeroPercettivoCurves", "stGammaSelective", "stGammaSelectiveCurve", "stLumSelective",
    "stLumHLSSelective", "stLumHLSSelectiveCurve", "stMiglioraColoriSelective", "stMiglioraColoriSelectiveCurve",
    "stWhiteBalanceSelective", "stChangeColor", "stMorvek", "stMorvekCurves", "stLensBaby", "stBestSkins",
    "stModelSkin", "stWrinklesRemover", "stVignetting", "stNoiseKiller", "stBlurLens", "stBlurLensCurves",
    "stCartoons", "stFrameCat_Amore", "stFrameCat_ArtNouveau", "stFrameCat_Carte", "stFrameCat_Friends",
    "stFrameCat_Occasioni", "stFrameCat_Semplici", "stFrameCat_Sfumate", "stFrameCat_Varie", "stPaper_None",
    "stPaper_Papers", "stPaper_Wood", "stPaper_Child", "stPaper_Wall", "stPaper_Canvas", "stPaper_Various",
    "stPhotoAlbumObject", "stPhotoAlbumElement", "stAlbumElement_Template", "stAlbumElement_TemplateCover",
    "stAlbumElement_Background", "stAlbumElement_Frames", "stAlbumElement_Mask", "stAlbumElement_ClipArt",
    "stAlbumElement_Filters",
};

// The frame's own control of that name, else the main window's (the Filter Lab buttons live there).
template <class T>
T* FindStyled(const QWidget* frame, const char* name) {
  // findChild searches all descendants, so a control deep inside a panel is found too. The
  // template type has to match as well as the name.
  if (T* control = frame->findChild<T*>(name)) return control;
  return frmMain ? frmMain->findChild<T*>(name) : nullptr;
}

}  // namespace

// Collects the named controls into the two style lists, then sets their colours and hand cursor.
// The controls need to exist and bear their object names before this runs, because those not found
// are left unstyled. Both counts restart at 0, so another call rebuilds the lists instead of
// appending to them.
void TframeMainRight::StyleControlLists() {
  ButtonStyleCount = 0;
  for (const char* name : kButtonStyleNames) {
    if (TMyButton* button = FindStyled<TMyButton>(this, name)) {
      ButtonStyleList[static_cast<size_t>(ButtonStyleCount++)] = button;
    }
  }
  StaticTextStyleCount = 0;
  for (const char* name : kStaticTextStyleNames) {
    if (TMyStaticText* text = FindStyled<TMyStaticText>(this, name)) {
      StaticTextStyleList[static_cast<size_t>(StaticTextStyleCount++)] = text;
    }
  }
  for (int32_t i = 0; i < ButtonStyleCount; ++i) {
    TMyButton* button = ButtonStyleList[static_cast<size_t>(i)];
    // Two sets of six colours: entries 0 to 5 go to properties 10 to 15, entries 6 to 11 to
    // properties 20 to 25. For k = 2, property 12 gets 0x747474 and property 22 gets 0x0000D8.
    const TColor colours[] = {0x545454, 0x545454, 0x747474, 0x242424, 0x242424, 0x959595,
                              0x0000C8, 0x000096, 0x0000D8, 0x000050, 0x000050, 0xFFFFFF};
    for (int k = 0; k < 6; ++k) {
      button->SetCProperty(10 + k, colours[k]);
      button->SetCProperty(20 + k, colours[6 + k]);
    }
    button->setCursor(Screen::Cursor(kCursorHand));
  }
  // These two are reached through their members, not the list, so both have to exist by now.
  // Changing a copy of the font keeps its other attributes.
  for (TMyButton* button : {butFilterAll, butFilterBrush}) {
    TFont font = button->Font();
    font.Name = QStringLiteral("Liberation Sans");  // metric twin of Arial
    font.Height = 14;
    font.Bold = false;
    button->SetFont(font);
  }
  for (int32_t i = 0; i < StaticTextStyleCount; ++i) {
    TMyStaticText* text = StaticTextStyleList[static_cast<size_t>(i)];
    // Eight colours in the order of properties 10 to 17, so the last one, 0x20B4E2, becomes
    // property 17.
    const TColor colours[] = {0x626262, 0x4D4D4D, 0xC4C4C4, 0x242424, 0x242424, 0x999999, 0xFFFFFF, 0x20B4E2};
    for (int k = 0; k < 8; ++k) text->SetCProperty(10 + k, colours[k]);
    text->setCursor(Screen::Cursor(kCursorHand));
  }
  // The casts give the braced list a single element type, without which the loop would not compile
  // if the icons' classes differ.
  for (QWidget* icon : {static_cast<QWidget*>(imgPan), static_cast<QWidget*>(imgZoom100),
                        static_cast<QWidget*>(imgZoomFit), static_cast<QWidget*>(imgZoomIn),
                        static_cast<QWidget*>(imgZoomOut)}) {
    icon->setCursor(Screen::Cursor(kCursorHand));
    // The icons' clicks and mouse moves reach the frame through eventFilter. Qt keeps a filter
    // only once per object, so a repeated call does not double the clicks.
    icon->installEventFilter(this);
  }
}

// Any value other than 0 shows the strip. The panels below do not move, since FirstPanelTop is
// left alone.
void TframeMainRight::ShowZoomControls(int32_t visible) {
  for (QWidget* control : {static_cast<QWidget*>(tbZoom), static_cast<QWidget*>(imgZoomIn),
                           static_cast<QWidget*>(imgZoomOut), static_cast<QWidget*>(imgZoom100),
                           static_cast<QWidget*>(imgZoomFit), static_cast<QWidget*>(imgPan)}) {
    control->setVisible(visible != 0);
  }
}

// Puts away the two floating option panels. gbFilterLabOptions is looked up among the slots and is
// null until BuildPanelAccordion has run. The slots' flags stay as they are, because only the
// boxes change.
void TframeMainRight::FrameClick() {
  for (TMyGroupBox* panel : {Panel("gbFilterLabOptions"), gbFiltriOptions}) {
    if (!panel) continue;
    panel->hide();
    panel->setEnabled(false);
  }
}

void TframeMainRight::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // Only the background itself: releases that a child passed on are not a click on the frame.
  const QPoint at = event->position().toPoint();
  // Qt sends the release to the widget that was pressed, even when the pointer has since left it,
  // so the rect test drops a drag that ended outside the frame.
  if (event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at)) FrameClick();
}

// The zoom icons run the main window's menu commands, so icon and menu entry act alike; without a
// main window a click does nothing.
void TframeMainRight::imgZoom100Click() {
  if (frmMain) frmMain->mnuZoom100Click();
}
void TframeMainRight::imgZoomFitClick() {
  if (frmMain) frmMain->mnuZoomFitClick();
}
void TframeMainRight::imgZoomInClick() {
  if (frmMain) frmMain->mnuZoomInClick();
}
void TframeMainRight::imgZoomOutClick() {
  if (frmMain) frmMain->mnuZoomOutClick();
}

// Serves as the click and hover handler of the watched controls. It only observes: every event
// goes on to the base class, whose filter returns false, so the control still receives it.
bool TframeMainRight::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, because only a mouse event may be read as a QMouseEvent.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == imgZoom100) imgZoom100Click();
    if (watched == imgZoomFit) imgZoomFitClick();
    if (watched == imgZoomIn) imgZoomInClick();
    if (watched == imgZoomOut) imgZoomOutClick();
    if (watched == imgPan) imgPanClick();
    if (watched == imgViewSmall) imgViewSmallClick();
  }
  // The slider settles its height once styled or shown: the icons under it follow.
  if (event->type() == QEvent::Resize && watched == tbZoom) FrameResize();
  // Moving over an icon passes that icon to CommentoMouseMove, while moving over the slider calls
  // NoCommentoMouseMove. Qt sends moves without a pressed button only to widgets that have mouse
  // tracking on.
  if (event->type() == QEvent::MouseMove) {
    if (watched == tbZoom) NoCommentoMouseMove();
    else if (watched == imgViewSmall || watched == imgPan || watched == imgZoom100 || watched == imgZoomFit ||
             watched == imgZoomIn || watched == imgZoomOut) CommentoMouseMove(watched);
  }
  return QFrame::eventFilter(watched, event);
}
