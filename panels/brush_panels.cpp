// The brush panels of the right frame: photo (retouch), art with its colour picker, helper mask and
// cut-out. A tip, a slider or a toggle sends the brush colour and a brush record to the engine and
// sets the tool mode that paints with it; the canvas tools then send the strokes.
#include "panels/brush_panels.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/brush_tool_button.h"
#include "app/filter_options.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_color_box_edited.h"
#include "controls/my_group_box.h"
#include "controls/my_track_bar_mac.h"
#include "engine/brush_settings.h"
#include "engine/tavrix_ozm.h"

using namespace tvx::panels;

namespace {

// Turns what is chosen in the right frame's four brush panels into engine brush settings.
// BuildBrushPanels creates the tips, buttons and sliders and ties them to handlers, which funnel
// into one Set...Brush method per panel. That method stores the tip index, reads the present state
// of its controls, sets the tool mode, sends colour and record through SendBrush and last marks
// the tip on the strip. No brush record goes out while the tip index is negative or frmMain is
// null, so a slider moved before a tip is chosen leaves the tool alone. SetTipStrips supplies the
// pictures that HighlightTip draws from.
constexpr int32_t kCmdSetViewProjectFlags = 11;
constexpr int32_t kCmdFilterBrush = 16;
// The photo and art brushes share this command, so each replaces what the other sent; the helper
// and cut-out brushes have a command each. The colour command is common to all four.
constexpr int32_t kCmdSetBrushDim = 164;
constexpr int32_t kCmdSetBrushDimAssistente = 165;
constexpr int32_t kCmdSetBrushDimScontorno = 166;
constexpr int32_t kCmdSetBrushColor = 167;
constexpr int32_t kViewFlagCutout = 64;

// Photo and art pick their mode from the toggles and the engine's filter preview; helper and
// cut-out have one fixed mode each.
constexpr TToolMode kModeColourBrush = 111;
constexpr TToolMode kModeFilterBrush = 130;
constexpr TToolMode kModeEraser = 140;
constexpr TToolMode kModeCutoutBrush = 155;
constexpr TToolMode kModeHelperBrush = 160;
constexpr TToolMode kModeClone = 201;

constexpr uint8_t kKindPhoto = 2;
// Render modes go with tool modes: colour with the colour, helper and cut-out brushes, image with
// the eraser and filter brushes, offset image with clone. Change one side and the other has to
// follow.
constexpr uint8_t kRenderColour = 0;
constexpr uint8_t kRenderImage = 2;
constexpr uint8_t kRenderImageOffset = 3;

// Rounds to the nearest whole number, halves away from zero (49.5 gives 50); a null slider counts
// as 0.
int32_t Rounded(const TMyTrackBarMac* slider) { return slider ? static_cast<int32_t>(std::lround(slider->Position())) : 0; }

// A null button counts as up, so a brush can be set before its toggles exist.
bool Down(const QToolButton* button) { return button && button->isChecked(); }

// The answer decides between painting a plain colour and painting from an image, so whatever
// creates or frees the preview has to run before the Set...Brush call that asks.
bool HasFilterPreview() { return gEngine && gEngine->HasFilterPreview() != 0; }

// The range goes in before the position, and the caller attaches OnChange after this returns, so
// the starting value sends no brush.
TMyTrackBarMac* MakeSlider(QWidget* parent, const char* name, int top, double min, double max, double position) {
  auto* slider = new TMyTrackBarMac(parent);
  slider->setObjectName(name);
  slider->setGeometry(8, top, 306, 31);
  slider->SetMin(min);
  slider->SetMax(max);
  slider->SetFrequency(1);
  slider->SetPosition(position);
  return slider;
}

// Two check buttons of which at most one is down; both may be up.
void PairExclusive(QToolButton* a, QToolButton* b) {
  // Raising the partner makes it emit toggled with false, which the other lambda ignores, so the
  // two connections cannot chase each other. An exclusive QButtonGroup would not do here: it keeps
  // one button down.
  QObject::connect(a, &QToolButton::toggled, b, [b](bool on) {
    if (on) b->setChecked(false);
  });
  QObject::connect(b, &QToolButton::toggled, a, [a](bool on) {
    if (on) a->setChecked(false);
  });
}

}  // namespace

TTipStrip::TTipStrip(QWidget* parent) : QWidget(parent), Picture(kTipStripWidth, kTipStripHeight) {}

void TTipStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture.Image());
}

// Nothing is painted here and Qt is told not to fill the background, so the strip picture behind
// the tip stays visible.
TBrushTip::TBrushTip(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }

// The tip takes every press and release over it: its click is its own, never the panel's.
void TBrushTip::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton && OnMouseDown) OnMouseDown(this);
}

void TBrushTip::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// Builds everything or nothing: all four panels are looked up before the first widget is made. The
// arrays below run in the order photo, art, helper, cut-out, and this order has to agree with the
// kTip constants, because the loop's p also selects the strip. Building sends no brush, since
// handlers are attached after the starting values and setChecked does not emit clicked.
void TframeMainRight::BuildBrushPanels() {
  TMyGroupBox* panels[4] = {Panel("gbBrushPhoto"), Panel("gbBrushArt"), Panel("gbBrushAssistente"),
                            Panel("gbBrushScontorno")};
  for (TMyGroupBox* panel : panels)
    if (!panel) return;
  const char* pictureNames[4] = {"imgBrushPhoto", "imgBrushArt", "imgBrushHelper", "imgBrushScontorno"};
  const char* tipNames[4] = {"shapeBrushPhoto_%1", "shapeBrushArt_%1", "shapeBrushHelper_%1", "shapeBrushScontorno_%1"};
  using TipHandler = void (TframeMainRight::*)(QObject*);
  const TipHandler tipHandlers[4] = {&TframeMainRight::shapeBrushPhotoMouseDown,
                                     &TframeMainRight::shapeBrushArtMouseDown,
                                     &TframeMainRight::shapeBrushAssistenteMouseDown,
                                     &TframeMainRight::shapeBrushScontorno_MouseDown};
  // Plain pointers carry no length: count below must not exceed the array behind each one.
  TBrushTip** tipLists[4] = {shapeBrushPhoto.data(), shapeBrushArt.data(), shapeBrushHelper.data(),
                             shapeBrushScontorno.data()};
  for (int p = 0; p < 4; ++p) {
    auto* picture = new TTipStrip(panels[p]);
    picture->setObjectName(pictureNames[p]);
    picture->setGeometry(kTipStripLeft, kTipStripTop, kTipStripWidth, kTipStripHeight);
    imgBrushTips[static_cast<size_t>(p)] = picture;
    // Five art tips, one per row of kArtBrushTypes; the seven tips of the other panels use the
    // first seven values of kTipHardness, 90 down to 25.
    const int count = p == kTipArt ? 5 : 7;
    for (int i = 0; i < count; ++i) {
      auto* tip = new TBrushTip(panels[p]);
      tip->setObjectName(QString::fromLatin1(tipNames[p]).arg(i + 1));
      // TipCell gives strip coordinates but the tip is a child of the panel, hence the shift.
      // Integer division spreads the remainder: of seven cells across 306 the first is 43 wide and
      // the second 44 (43 to 87), with no gap between them.
      tip->setGeometry(TipCell(i, count).translated(kTipStripLeft, kTipStripTop));
      // The mouse handlers read this Tag back as the tip index or art type.
      SetTag(tip, i);
      // Captured by value, since tipHandlers is gone by the time a tip is pressed.
      const TipHandler handler = tipHandlers[p];
      tip->OnMouseDown = [this, handler](QObject* sender) { (this->*handler)(sender); };
      tip->raise();
      tipLists[p][i] = tip;
    }
  }

  auto toolbar = [](QWidget* parent, const char* name, int buttons) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    bar->setGeometry(8, 124, buttons * 39, 38);
    return bar;
  };
  auto button = [this](QWidget* bar, const char* name, int index, int imageIndex) {
    auto* b = new TBrushToolButton(bar);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setGeometry(index * 39, 0, 39, 38);
    // The buttons keep pointers to the frame's two image lists, so the lists have to outlive them.
    b->Images = &imglistBrushTools;
    b->HotImages = &imglistBrushToolsHot;
    b->ImageIndex = imageIndex;
    b->OnCustomDrawButton = [this](TBrushToolButton* button, QPainter& painter) {
      return toolbarBrushCustomDrawButton(button, painter);
    };
    return b;
  };
  auto clicked = [this](QToolButton* b, void (TframeMainRight::*handler)()) {
    // setChecked emits toggled but not clicked, so raising a partner in PairExclusive does not
    // send the brush a second time. clicked also comes after toggled, so the partner is already up
    // when the handler reads the buttons.
    connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
  };

  // Photo brush: eraser, edge, clone, clone through the filter; the brush colour swatch.
  toolbarBrushPhoto = toolbar(panels[kTipPhoto], "toolbarBrushPhoto", 4);
  toolbutPhoto_Eraser = button(toolbarBrushPhoto, "toolbutPhoto_Eraser", 0, 0);
  toolbutPhoto_Edge = button(toolbarBrushPhoto, "toolbutPhoto_Edge", 1, 1);
  toolbutPhoto_Clone = button(toolbarBrushPhoto, "toolbutPhoto_Clone", 2, 2);
  toolbutPhoto_CloneFilter = button(toolbarBrushPhoto, "toolbutPhoto_CloneFilter", 3, 3);
  PairExclusive(toolbutPhoto_Clone, toolbutPhoto_CloneFilter);
  for (QToolButton* b : {toolbutPhoto_Eraser, toolbutPhoto_Edge, toolbutPhoto_CloneFilter})
    clicked(b, &TframeMainRight::toolbutPhoto_EraserClick);
  // Clone has its own handler because the engine's brush source has to be replaced before the
  // brush is set.
  clicked(toolbutPhoto_Clone, &TframeMainRight::toolbutPhoto_CloneClick);
  shapePhotoColor = new TFilterSwatch(panels[kTipPhoto]);
  shapePhotoColor->setObjectName("shapePhotoColor");
  shapePhotoColor->setGeometry(270, 128, 40, 30);
  shapePhotoColor->OnMouseUp = [this](QObject* sender) { shapePhotoColorMouseUp(static_cast<TFilterSwatch*>(sender)); };
  tbBrushPhoto_Dim = MakeSlider(panels[kTipPhoto], "tbBrushPhoto_Dim", 168, 1, 1024, 50);
  tbBrushPhoto_Opacity = MakeSlider(panels[kTipPhoto], "tbBrushPhoto_Opacity", 202, 0, 100, 100);
  tbBrushPhoto_Tollerance = MakeSlider(panels[kTipPhoto], "tbBrushPhoto_Tollerance", 236, 0, 255, 32);
  // Shown while Edge is down; its value goes into the record whether it is visible or not.
  tbBrushPhoto_Tollerance->hide();
  for (TMyTrackBarMac* s : {tbBrushPhoto_Dim, tbBrushPhoto_Opacity, tbBrushPhoto_Tollerance})
    s->OnChange = [this](QObject*) { tbBrushPhoto_Change(); };

  // Art brush: eraser, dry and water; the colour picker in gbColor.
  toolbarBrushArt = toolbar(panels[kTipArt], "toolbarBrushArt", 3);
  toolbutArt_Eraser = button(toolbarBrushArt, "toolbutArt_Eraser", 0, 0);
  toolbutArt_Dry = button(toolbarBrushArt, "toolbutArt_Dry", 1, 4);
  toolbutArt_Water = button(toolbarBrushArt, "toolbutArt_Water", 2, 5);
  PairExclusive(toolbutArt_Dry, toolbutArt_Water);
  clicked(toolbutArt_Eraser, &TframeMainRight::toolbutArt_EraserClick);
  tbBrushArt_Dim = MakeSlider(panels[kTipArt], "tbBrushArt_Dim", 168, 1, 1024, 50);
  tbBrushArt_Opacity = MakeSlider(panels[kTipArt], "tbBrushArt_Opacity", 202, 0, 100, 100);
  for (TMyTrackBarMac* s : {tbBrushArt_Dim, tbBrushArt_Opacity}) s->OnChange = [this](QObject*) { tbBrushArt_Change(); };
  if (TMyGroupBox* colour = Panel("gbColor")) {
    pickColor = new TMyColorBoxEdited(colour);
    pickColor->setObjectName("pickColor");
    pickColor->setGeometry(8, 32, 305, 161);
    pickColor->SetCProperty(22, clBlack);
    pickColor->SetCProperty(23, clBlue);
    pickColor->OnColorChange = [this](QObject*, TColor) { pickColorColorChange(); };
  }

  // Helper brush: edge; size, opacity, grey and tolerance.
  toolbarBtushHelper = toolbar(panels[kTipHelper], "toolbarBtushHelper", 1);
  toolbutHelper_Edge = button(toolbarBtushHelper, "toolbutHelper_Edge", 0, 1);
  clicked(toolbutHelper_Edge, &TframeMainRight::toolbutHelper_EdgeClick);
  tbBrushAssistente_Dim = MakeSlider(panels[kTipHelper], "tbBrushAssistente_Dim", 170, 1, 1024, 50);
  tbBrushAssistente_Opacity = MakeSlider(panels[kTipHelper], "tbBrushAssistente_Opacity", 204, 0, 100, 100);
  // A grey slider that already exists is kept with its place and value, and just gets its handler
  // below.
  if (!tbBrushAssistente_Color)
    tbBrushAssistente_Color = MakeSlider(panels[kTipHelper], "tbBrushAssistente_Color", 238, 0, 255, 255);
  tbBrushAssistente_Tollerance = MakeSlider(panels[kTipHelper], "tbBrushAssistente_Tollerance", 272, 0, 255, 32);
  tbBrushAssistente_Tollerance->hide();
  for (TMyTrackBarMac* s : {tbBrushAssistente_Dim, tbBrushAssistente_Opacity, tbBrushAssistente_Tollerance})
    s->OnChange = [this](QObject*) { tbBrushAssistente_Change(); };
  tbBrushAssistente_Color->OnChange = [this](QObject*) { tbBrushAssistente_ColorChange(); };

  // Cut-out brush: outside, inside (down) and edge greys; the size.
  toolbarBrushScontorno_Color = toolbar(panels[kTipCutout], "toolbarBrushScontorno_Color", 3);
  // The toolbar's Tag holds the chosen grey that SetCutoutBrush reads. It starts at 255 to agree
  // with the inside button, which is checked below.
  SetTag(toolbarBrushScontorno_Color, 255);
  toolbutBrushScontorno_Out = button(toolbarBrushScontorno_Color, "toolbutBrushScontorno_Out", 0, 6);
  toolbutBrushScontorno_In = button(toolbarBrushScontorno_Color, "toolbutBrushScontorno_In", 1, 7);
  toolbutBrushScontorno_Edge = button(toolbarBrushScontorno_Color, "toolbutBrushScontorno_Edge", 2, 8);
  auto* greys = new QButtonGroup(toolbarBrushScontorno_Color);
  // Same order as the loop below: outside, inside, edge.
  const int greyTags[3] = {0, 255, 128};
  int g = 0;
  for (TBrushToolButton* b : {toolbutBrushScontorno_Out, toolbutBrushScontorno_In, toolbutBrushScontorno_Edge}) {
    SetTag(b, greyTags[g++]);
    greys->addButton(b);
    connect(b, &QToolButton::clicked, this, [this, b] { toolbutBrushScontorno_ColorClick(b); });
  }
  toolbutBrushScontorno_In->setChecked(true);
  tbBrushScontorno_Dim = MakeSlider(panels[kTipCutout], "tbBrushScontorno_Dim", 168, 1, 1024, 50);
  tbBrushScontorno_Dim->OnChange = [this](QObject*) { tbBrushScontorno_DimChange(); };

  // Gives each strip its first picture: the plain strip, or a grey fill until SetTipStrips
  // supplies one.
  for (int p = 0; p < 4; ++p) HighlightTip(p, nullptr);
}

// Both pictures must share one layout, because HighlightTip copies a cell of the selected picture
// to the same place in the plain one. A panel outside 0 to 3 is ignored. The strip comes out
// without a highlight until a tip is next marked.
void TframeMainRight::SetTipStrips(int32_t panel, const QImage& plain, const QImage& selected) {
  if (panel < 0 || panel > 3) return;
  s_TipStrips& strips = tipStrips_[static_cast<size_t>(panel)];
  strips.plain.Image() = plain.convertToFormat(QImage::Format_ARGB32);
  strips.selected.Image() = selected.convertToFormat(QImage::Format_ARGB32);
  // The tip may be the same while the pictures are new; without this HighlightTip would leave
  // early and keep showing the old one.
  if (TTipStrip* picture = imgBrushTips[static_cast<size_t>(panel)]) picture->Shown = false;
  HighlightTip(panel, nullptr);
}

// Starts again from the plain picture and lays the chosen cell over it, so an earlier highlight
// needs no erasing. A null tip gives the plain strip.
void TframeMainRight::HighlightTip(int32_t panel, const QWidget* tip) {
  TTipStrip* picture = imgBrushTips[static_cast<size_t>(panel)];
  if (!picture) return;
  // Every tool change sends each strip its highlight again; one that already shows it is left alone
  // (no copy, no repaint of the strip and the panel behind it).
  if (picture->Shown && picture->ShownTip == tip) return;
  const s_TipStrips& strips = tipStrips_[static_cast<size_t>(panel)];
  QImage& image = picture->Picture.Image();
  if (strips.plain.Image().isNull()) {
    image = QImage(kTipStripWidth, kTipStripHeight, QImage::Format_ARGB32);
    image.fill(0xFF3E3E3E);
  } else {
    // A separate copy keeps the highlight drawn below out of the stored plain strip.
    image = strips.plain.Image().copy();
  }
  if (tip && !strips.selected.Image().isNull()) {
    // Back from panel to strip coordinates. The right and bottom of the area lie one past the last
    // pixel, while QRect::right() is the last pixel itself, so they are computed from the size:
    // the second photo tip covers 43 to 87.
    const QRect r = tip->geometry().translated(-picture->pos());
    const TRect area{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    picture->Picture.Canvas()->CopyRect(area, strips.selected, area);
  }
  picture->Shown = true;
  picture->ShownTip = tip;
  picture->update();
}

namespace {

template <size_t N>
const QWidget* TipAt(const std::array<TBrushTip*, N>& tips, int32_t index) {
  // An index outside the array, such as -1, gives null, which HighlightTip takes as no tip.
  return index >= 0 && static_cast<size_t>(index) < N ? tips[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void TframeMainRight::HighlightPhotoTip(int32_t index) { HighlightTip(kTipPhoto, TipAt(shapeBrushPhoto, index)); }

void TframeMainRight::HighlightHelperTip(int32_t index) { HighlightTip(kTipHelper, TipAt(shapeBrushHelper, index)); }

void TframeMainRight::HighlightCutoutTip(int32_t index) {
  HighlightTip(kTipCutout, TipAt(shapeBrushScontorno, index));
}

void TframeMainRight::HighlightArtTip(int32_t type) {
  if (type < 0) {
    HighlightTip(kTipArt, nullptr);
    return;
  }
  // Types above 4 light the first tip, in step with SetArtBrush, which uses row 0 for them.
  HighlightTip(kTipArt, type >= 1 && type <= 4 ? shapeBrushArt[static_cast<size_t>(type)] : shapeBrushArt[0]);
}

// Sends the colour first, then the record under the given command. The colour bytes are copied in
// the memory order B, G, R, A, so the layout does not depend on the machine's byte order.
void TframeMainRight::SendBrush(int32_t command, s_FilterColor colour, uint8_t kind, uint16_t flags,
                                uint8_t renderMode, int32_t size, int32_t opacity, int32_t tolerance,
                                int32_t hardness) {
  if (!frmMain) return;
  uint8_t bytes[4] = {colour.B, colour.G, colour.R, colour.A};
  int32_t packed = 0;
  std::memcpy(&packed, bytes, 4);
  frmMain->ExecuteCommand(kCmdSetBrushColor, &packed);
  // Every byte is defined, the padding after the kind included: the engine reads the record whole.
  s_BrushSettings settings;
  std::memset(static_cast<void*>(&settings), 0, sizeof settings);
  settings.kind = kind;
  settings.flags = flags;
  settings.renderMode = renderMode;
  settings.slot = -1;
  settings.unused = 0;
  settings.size = size;
  settings.opacity = opacity;
  settings.edgeTolerance = tolerance;
  settings.hardness = hardness;
  settings.tail[0] = 1;
  settings.tail[1] = 255;
  settings.tail[2] = 0;
  frmMain->ExecuteCommand(command, &settings);
}

// Stores the index even when nothing can be sent, so slider and button handlers can call again
// with it. PhotoTipIndex keeps a negative value as none chosen, while RememberedPhotoBrush turns
// it into 0. The mode is decided in a fixed order: eraser, colour when the engine has no filter
// preview, clone, and last the filter brush.
void TframeMainRight::SetPhotoBrush(int32_t tip) {
  PhotoTipIndex = tip;
  RememberedPhotoBrush = tip < 0 ? 0 : tip;
  if (tip < 0 || !frmMain) {
    HighlightPhotoTip(-1);
    return;
  }
  uint16_t flags = 0;
  uint8_t render;
  TToolMode mode;
  const bool clone = Down(toolbutPhoto_Clone);
  if (Down(toolbutPhoto_Eraser)) {
    flags = s_BrushSettings::kFlagEraserSource;
    // Clone turns the eraser into an offset one; the clone-through-filter button has no effect
    // while the eraser is down.
    render = clone ? kRenderImageOffset : kRenderImage;
    mode = clone ? kModeClone : kModeEraser;
  } else if (!HasFilterPreview()) {
    // Decided ahead of the clone buttons: without a preview a pressed clone button still gives the
    // colour brush.
    render = kRenderColour;
    mode = kModeColourBrush;
  } else if (clone || Down(toolbutPhoto_CloneFilter)) {
    render = kRenderImageOffset;
    mode = kModeClone;
  } else {
    render = kRenderImage;
    mode = kModeFilterBrush;
  }
  frmMain->SetToolMode(mode, 0);
  // Added to the flags, so edge detection combines with the eraser.
  if (Down(toolbutPhoto_Edge)) flags |= s_BrushSettings::kFlagEdgeAware;
  SendBrush(kCmdSetBrushDim, ColorToBgra(shapePhotoColor ? shapePhotoColor->BrushColor() : clWhite), kKindPhoto,
            flags, render, Rounded(tbBrushPhoto_Dim), Rounded(tbBrushPhoto_Opacity), Rounded(tbBrushPhoto_Tollerance),
            TipHardness(tip));
  // Marked last, after SetToolMode, so this tip is what the strip ends up showing.
  HighlightPhotoTip(tip);
}

// The grey goes into all three channels with full alpha. Unlike the photo brush this one ignores
// the filter preview and has no eraser, so mode and render mode are fixed.
void TframeMainRight::SetHelperBrush(int32_t tip) {
  HelperTipIndex = tip;
  if (tip < 0 || !frmMain) {
    HighlightHelperTip(-1);
    return;
  }
  const auto grey = static_cast<uint8_t>(std::clamp(Rounded(tbBrushAssistente_Color), 0, 255));
  const uint16_t flags = Down(toolbutHelper_Edge) ? s_BrushSettings::kFlagEdgeAware : 0;
  frmMain->SetToolMode(kModeHelperBrush, 0);
  SendBrush(kCmdSetBrushDimAssistente, s_FilterColor{grey, grey, grey, 255}, kKindPhoto, flags, kRenderColour,
            Rounded(tbBrushAssistente_Dim), Rounded(tbBrushAssistente_Opacity),
            Rounded(tbBrushAssistente_Tollerance), TipHardness(tip));
  HighlightHelperTip(tip);
}

// Works like SetPhotoBrush, but kind and base hardness come from the art type's row and there is
// no clone. The eraser wins over the filter preview. A type above 4 uses row 0, though ArtTipIndex
// keeps the type as given.
void TframeMainRight::SetArtBrush(int32_t type) {
  ArtTipIndex = type;
  RememberedArtBrush = type < 0 ? 0 : type;
  if (type < 0 || !frmMain) {
    HighlightArtTip(-1);
    return;
  }
  const s_ArtBrushType& entry = kArtBrushTypes[type <= 4 ? type : 0];
  int32_t hardness = entry.hardness;
  uint16_t flags = 0;
  uint8_t render = kRenderColour;
  TToolMode mode = kModeColourBrush;
  if (Down(toolbutArt_Eraser)) {
    render = kRenderImage;
    flags = s_BrushSettings::kFlagEraserSource;
    mode = kModeEraser;
  } else if (HasFilterPreview()) {
    render = kRenderImage;
    mode = kModeFilterBrush;
  }
  frmMain->SetToolMode(mode, 0);
  // The cap matters: base values 60, 80 and 100 all end at 100 when dry. With water 100 becomes
  // 30, 80 becomes 10, and 60 stops at 0 instead of -10.
  if (Down(toolbutArt_Dry)) hardness = std::min(hardness + 40, 100);
  if (Down(toolbutArt_Water)) hardness = std::max(hardness - 70, 0);
  SendBrush(kCmdSetBrushDim, ColorToBgra(pickColor ? pickColor->ColorSelect() : clBlack), entry.kind, flags, render,
            Rounded(tbBrushArt_Dim), Rounded(tbBrushArt_Opacity), 0, hardness);
  HighlightArtTip(type);
}

void TframeMainRight::SetCutoutBrush(int32_t tip) {
  CutoutTipIndex = tip;
  if (tip < 0 || !frmMain) {
    HighlightCutoutTip(-1);
    return;
  }
  // The grey was left in the toolbar's Tag by the last grey button; the clamp keeps it within a
  // byte.
  const auto grey = static_cast<uint8_t>(std::clamp<intptr_t>(GetTag(toolbarBrushScontorno_Color), 0, 255));
  frmMain->SetToolMode(kModeCutoutBrush, 0);
  SendBrush(kCmdSetBrushDimScontorno, s_FilterColor{grey, grey, grey, 255}, kKindPhoto, 0, kRenderColour,
            Rounded(tbBrushScontorno_Dim), 100, 0, TipHardness(tip));
  HighlightCutoutTip(tip);
  // Sent again with each brush update, slider moves included, so the view flag is set whenever the
  // cut-out brush is.
  int32_t viewFlags = kViewFlagCutout;
  frmMain->ExecuteCommand(kCmdSetViewProjectFlags, &viewFlags);
}

// --- Handlers ---------------------------------------------------------------------------------------

void TframeMainRight::shapeBrushPhotoMouseDown(QObject* sender) {
  if (!sender) return;
  // Has to come before SetPhotoBrush, which picks its mode by whether the engine holds a filter
  // preview.
  if (gbFiltriOptions && !gbFiltriOptions->isHidden()) butFilterBrushClick();
  SetPhotoBrush(static_cast<int32_t>(GetTag(sender)));
}

void TframeMainRight::tbBrushPhoto_Change() { SetPhotoBrush(PhotoTipIndex); }

// Serves the eraser, edge and clone-through-filter buttons alike, so the tolerance slider follows
// Edge whichever of them was clicked.
void TframeMainRight::toolbutPhoto_EraserClick() {
  tbBrushPhoto_Tollerance->setVisible(Down(toolbutPhoto_Edge));
  SetPhotoBrush(PhotoTipIndex);
  if (frmMain) frmMain->RefreshView(1);
}

void TframeMainRight::toolbutPhoto_CloneClick() {
  if (!frmMain) return;
  // The brush source becomes an unfiltered copy of the image: the clone source.
  int32_t plain = 0;
  // Sent before SetPhotoBrush, which asks for the preview when it chooses between the clone and
  // colour modes.
  frmMain->ExecuteCommand(kCmdFilterBrush, &plain);
  SetPhotoBrush(PhotoTipIndex);
  frmMain->RefreshView(1);
}

void TframeMainRight::shapeBrushArtMouseDown(QObject* sender) {
  if (!sender) return;
  if (gbFiltriOptions && !gbFiltriOptions->isHidden()) butFilterBrushClick();
  SetArtBrush(static_cast<int32_t>(GetTag(sender)));
}

void TframeMainRight::tbBrushArt_Change() { SetArtBrush(ArtTipIndex); }

void TframeMainRight::pickColorColorChange() {
  // A new colour makes the art brush a colour brush again.
  if (gEngine) gEngine->FreeFilterPreview();
  SetArtBrush(ArtTipIndex);
}

void TframeMainRight::toolbutArt_EraserClick() {
  SetArtBrush(ArtTipIndex);
  if (frmMain) frmMain->RefreshView(1);
}

void TframeMainRight::shapeBrushAssistenteMouseDown(QObject* sender) {
  if (sender) SetHelperBrush(static_cast<int32_t>(GetTag(sender)));
}

void TframeMainRight::toolbutHelper_EdgeClick() {
  tbBrushAssistente_Tollerance->setVisible(Down(toolbutHelper_Edge));
  SetHelperBrush(HelperTipIndex);
}

void TframeMainRight::tbBrushAssistente_ColorChange() { SetHelperBrush(HelperTipIndex); }

void TframeMainRight::tbBrushAssistente_Change() { SetHelperBrush(HelperTipIndex); }

void TframeMainRight::shapeBrushScontorno_MouseDown(QObject* sender) {
  if (sender) SetCutoutBrush(static_cast<int32_t>(GetTag(sender)));
}

void TframeMainRight::toolbutBrushScontorno_ColorClick(QObject* sender) {
  if (!sender) return;
  // Stored before the call below, which reads the grey from the toolbar and not from the button.
  SetTag(toolbarBrushScontorno_Color, GetTag(sender));
  SetCutoutBrush(CutoutTipIndex);
}

void TframeMainRight::tbBrushScontorno_DimChange() { SetCutoutBrush(CutoutTipIndex); }
