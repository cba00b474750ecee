// The modify panel of the retouch workspace: flip and mirror at once; crop, rotate and resize with
// their own inputs and an OK button whose Tag names the operation; the nine-position anchor grid.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "engine/tavrix_ozm.h"
#include "language/text_ids.h"
#include "panels/batch_panel.h"

namespace {

constexpr int32_t kCmdFlip = 40;
constexpr int32_t kCmdMirror = 41;
constexpr int32_t kCmdCut = 42;
constexpr int32_t kCmdResize = 45;
constexpr int32_t kCmdRotate = 46;

// Panel heights for the toolbar alone and for the toolbar with the input controls below it; the OK
// button ends at 184 + 30 = 214, inside the larger one.
constexpr int32_t kHeightToolbar = 82;
constexpr int32_t kHeightInputs = 222;
constexpr int32_t kMaxSide = 4096;
constexpr uint8_t kUnitPixels = 3;

// Tags of butModifyOk. The mode buttons set one of them, and butModifyOkClick reads it to choose
// the operation.
constexpr intptr_t kOkRotate = 3;
constexpr intptr_t kOkCrop = 4;
constexpr intptr_t kOkResize = 5;

struct s_CropFactors {
  const char* item;
  float x, y;
};
// The crop proportions offered, as horizontal and vertical factors (the short side over the long
// one, as floats); 0, 0 is a free rectangle.
constexpr s_CropFactors kCropFactors[24] = {
    {"No", 0.0f, 0.0f},
    {"1 : 1", 1.0f, 1.0f},
    {"1 : 2", 0.5f, 1.0f},
    {"2 : 1", 1.0f, 0.5f},
    {"3.5 cm x 4.5 cm", 1.0f, 7.0f / 9.0f},
    {"5 cm x 8 cm", 1.0f, 1.6f},
    {"9 cm x 13 cm", 1.0f, 13.0f / 9.0f},
    {"10 cm x 15 cm", 1.0f, 1.5f},
    {"13 cm x 18 cm", 1.0f, 18.0f / 13.0f},
    {"15 cm x 21 cm", 1.0f, 1.4f},
    {"18 cm x 24 cm", 1.0f, 4.0f / 3.0f},
    {"20 cm x 25 cm", 1.0f, 1.25f},
    {"20 cm x 30 cm", 1.0f, 1.5f},
    {"A4 ( 21 cm x 29.7 cm )", 1.0f, static_cast<float>(29.7 / 21.0)},
    {"4.5 cm x 3.5 cm", 7.0f / 9.0f, 1.0f},
    {"8 cm x 5 cm", 1.6f, 1.0f},
    {"13 cm x 9 cm", 13.0f / 9.0f, 1.0f},
    {"15 cm x 10 cm", 1.5f, 1.0f},
    {"18 cm x 13 cm", 18.0f / 13.0f, 1.0f},
    {"21 cm x 15 cm", 1.4f, 1.0f},
    {"24 cm x 18 cm", 4.0f / 3.0f, 1.0f},
    {"25 cm x 20 cm", 1.25f, 1.0f},
    {"30 cm x 20 cm", 1.5f, 1.0f},
    {"A4 ( 29.7 cm x 21 cm )", static_cast<float>(29.7 / 21.0), 1.0f},
};

// Anchor bits and the icons of the nine cells for each anchor cell (row by row).
constexpr uint8_t kAnchorBits[9] = {6, 4, 12, 2, 1, 8, 18, 16, 24};
// The first index is the chosen anchor cell, the second the cell to be drawn; the values index
// imglistModifyCanvas. The row order must match kAnchorBits, because imgSizePosClick uses one tag
// for both tables.
constexpr uint8_t kAnchorIcons[9][9] = {
    {9, 1, 0, 4, 5, 0, 0, 0, 0}, {2, 9, 1, 7, 4, 5, 0, 0, 0}, {0, 2, 9, 0, 7, 4, 0, 0, 0},
    {3, 6, 0, 9, 1, 0, 4, 5, 0}, {8, 3, 6, 2, 9, 1, 7, 4, 5}, {0, 8, 3, 0, 2, 9, 0, 7, 4},
    {0, 0, 0, 3, 6, 0, 9, 1, 0}, {0, 0, 0, 8, 3, 6, 2, 9, 1}, {0, 0, 0, 0, 8, 3, 0, 2, 9},
};

// The leading integer of `text` (spaces first, an optional sign), saturated to int32; 0 for none.
int32_t LeadingInteger(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int64_t value = 0;
  for (; i < t.size() && t[i].isDigit(); ++i) {
    value = value * 10 + t[i].digitValue();
    // Capped after each digit, so that a long input cannot overflow int64. The cap is one above
    // INT32_MAX because -2147483648 needs that magnitude; the clamp at the end brings a positive
    // value back to 2147483647. "50 %" gives 50, "12.5" gives 12 and "abc" gives 0.
    if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t SaturateToInt(double v) {
  // The negated comparisons also catch NaN, which fails every comparison and ends as 0. Both
  // limits are tested before the cast, since casting a double outside the int32 range is
  // undefined. The cast drops the fraction: 2.9 becomes 2.
  if (!(v > -2147483648.0)) return std::isnan(v) ? 0 : INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

bool IsPercent(const QLineEdit* edit) { return edit->text().contains('%'); }

// Runs `click` with the cell as sender when a cell of the anchor grid is released on.
class TAnchorClicks : public QObject {
 public:
  TAnchorClicks(QObject* parent, std::function<void(QObject*)> click) : QObject(parent), click_(std::move(click)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Other events pass through to the cell; the release is consumed once the callback has run.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    click_(watched);
    return true;
  }

 private:
  std::function<void(QObject*)> click_;
};

}  // namespace

void TframeMainRight::BuildModifyPanel() {
  TMyGroupBox* panel = Panel("gbModify");
  if (!panel) return;
  toolbarModify = new QWidget(panel);
  toolbarModify->setObjectName("toolbarModify");
  toolbarModify->setGeometry(8, 30, 6 * 39, 38);
  using Handler = void (TframeMainRight::*)();
  struct s_ModifyButton {
    const char* name;
    QToolButton** member;
    Handler handler;
  };
  const s_ModifyButton buttons[] = {
      {"toolbutModify_Flip", &toolbutModify_Flip, &TframeMainRight::toolbutModify_FlipClick},
      {"toolbutModify_Mirror", &toolbutModify_Mirror, &TframeMainRight::toolbutModify_MirrorClick},
      {"toolbutModify_Cut", &toolbutModify_Cut, &TframeMainRight::toolbutModify_CutClick},
      {"toolbutModify_Rotate", &toolbutModify_Rotate, &TframeMainRight::toolbutModify_RotateClick},
      {"toolbutModify_Resize", &toolbutModify_Resize, &TframeMainRight::toolbutModify_ResizeClick},
      {"toolbutModify_Size", &toolbutModify_Size, nullptr},
  };
  // Flip, mirror, crop, rotate and resize show their icons; the size button stays hidden.
  const std::vector<QImage> icons = CutIconStrip(LoadInterfacePicture("gfx/right/modify.b_"), 32, 32, 5, 5);
  // Counts the buttons and picks their icons, so the order of the table must be the order of the
  // pictures in the strip. A button beyond the last picture simply gets no icon.
  int column = 0;
  for (const s_ModifyButton& b : buttons) {
    auto* button = new QToolButton(toolbarModify);
    button->setObjectName(b.name);
    if (static_cast<size_t>(column) < icons.size()) {
      button->setIcon(QIcon(QPixmap::fromImage(icons[static_cast<size_t>(column)])));
      button->setIconSize(QSize(32, 32));
    }
    button->setGeometry(column++ * 39, 0, 39, 38);
    if (b.handler) {
      // The handler is copied because b refers to an array that is gone when this method returns,
      // while the connection lasts as long as the button.
      const Handler handler = b.handler;
      connect(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    *b.member = button;
  }
  toolbutModify_Size->hide();

  // Labels and edits start hidden, so that only the toolbar shows until a mode button calls
  // ShowModifyControls.
  auto label = [panel](const char* name, QRect geometry) {
    auto* l = new QLabel(panel);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->hide();
    return l;
  };
  auto edit = [panel](const char* name, QRect geometry, const char* text) {
    auto* e = new QLineEdit(panel);
    e->setObjectName(name);
    e->setGeometry(geometry);
    e->setText(text);
    e->hide();
    return e;
  };
  lblRModifyAngle = label("lblRModifyAngle", {8, 84, 150, 21});
  editRModifyAngle = edit("editRModifyAngle", {160, 84, 80, 21}, "0.0");
  lblMRightAngle = label("lblMRightAngle", {244, 84, 60, 21});
  // The crop hint is a sentence: it wraps onto a second line above the proportions list.
  lblMRightCut = label("lblMRightCut", {8, 80, 300, 46});
  lblMRightCut->setWordWrap(true);
  lblMRightCut->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblMRightCutPosition = label("lblMRightCutPosition", {8, 104, 300, 21});
  lblRModifyOrigWidth = label("lblRModifyOrigWidth", {8, 84, 170, 21});
  editRModifyNewWidth = edit("editRModifyNewWidth", {180, 84, 70, 21}, "0");
  lblModifyUnitaW = label("lblModifyUnitaW", {254, 84, 30, 21});
  lblRModifyOrigHeight = label("lblRModifyOrigHeight", {8, 112, 170, 21});
  editRModifyNewHeight = edit("editRModifyNewHeight", {180, 112, 70, 21}, "0");
  lblModifyUnitaH = label("lblModifyUnitaH", {254, 112, 30, 21});
  lblModifyUnitaW->setText("mm");
  lblModifyUnitaH->setText("mm");
  imgLock = label("imgLock", {288, 96, 20, 24});
  cbProporzioni = new QCheckBox(panel);
  cbProporzioni->setObjectName("cbProporzioni");
  cbProporzioni->setGeometry(8, 144, 240, 21);
  cbProporzioni->hide();
  cbPropSelection = new QComboBox(panel);
  cbPropSelection->setObjectName("cbPropSelection");
  cbPropSelection->setGeometry(8, 132, 300, 22);
  // Entries are added in table order because cbPropSelectionChange uses the list index to look up
  // kCropFactors. Sorting the list or inserting an entry here alone would select the wrong
  // proportions.
  for (const s_CropFactors& f : kCropFactors) cbPropSelection->addItem(f.item, QList<QVariant>{f.x, f.y});
  cbPropSelection->hide();
  // activated reports only choices made by the user, so setting the index from code does not
  // change the crop factors.
  connect(cbPropSelection, &QComboBox::activated, this, [this] { cbPropSelectionChange(); });
  butModifyOk = new TMyButton(panel);
  butModifyOk->setObjectName("butModifyOk");
  butModifyOk->setGeometry(8, 184, 300, 30);
  butModifyOk->hide();
  butModifyOk->OnClick = [this](QObject*) { butModifyOkClick(); };
  FilterNumberKeys(editRModifyNewWidth, [this](QObject*) { editRModifyNewWidthKeyUp(); });
  FilterNumberKeys(editRModifyNewHeight, [this](QObject*) { editRModifyNewHeightKeyUp(); });

  // The anchor grid lives in a hidden group; the batch page shows its own copy.
  gbSize = new QWidget(panel);
  gbSize->setObjectName("gbSize");
  gbSize->setGeometry(8, 84, 300, 92);
  gbSize->hide();
  // One filter object serves all nine cells and is owned by the group. It passes the released cell
  // on as sender, and the tag of the cell tells imgSizePosClick which one it was.
  auto* clicks = new TAnchorClicks(gbSize, [this](QObject* cell) { imgSizePosClick(cell); });
  for (int i = 0; i < 9; ++i) {
    auto* cell = new QLabel(gbSize);
    cell->setObjectName(QString("imgSizePos%1").arg(i + 1));
    cell->setGeometry(8 + (i % 3) * 26, 8 + (i / 3) * 26, 24, 24);
    // Tags count from 0 but object names from 1: imgSizePos6 has tag 5 and sits at x = 8 + 2 * 26
    // = 60, y = 8 + 1 * 26 = 34.
    SetTag(cell, i);
    cell->installEventFilter(clicks);
    imgSizePos[static_cast<size_t>(i)] = cell;
  }
  editModifySize_X = new QLineEdit(gbSize);
  editModifySize_X->setObjectName("editModifySize_X");
  editModifySize_X->setGeometry(100, 8, 70, 21);
  editModifySize_Y = new QLineEdit(gbSize);
  editModifySize_Y->setObjectName("editModifySize_Y");
  editModifySize_Y->setGeometry(100, 36, 70, 21);
}

void TframeMainRight::SetModifyHeight(int32_t height) {
  for (int32_t i = 0; i < PanelSlotCount; ++i) {
    s_PanelSlot& slot = PanelSlots[static_cast<size_t>(i)];
    // The panel is found by its group box, so its position among the slots may change freely.
    // Height and drawn state are both set before LayoutPanels runs.
    if (slot.groupBox != Panel("gbModify")) continue;
    slot.expandedHeight = height;
    slot.drawnExpanded = 0;
  }
  LayoutPanels(CurrentPanelKey, false);
}

void TframeMainRight::ShowModifyControls(std::initializer_list<QWidget*> shown) {
  // Controls used by any of the modes belong in this list; one that is missing would stay visible
  // after a switch to another mode. All pointers are used unchecked, so BuildModifyPanel must have
  // run first.
  QWidget* const modeControls[] = {lblRModifyAngle,     editRModifyAngle,     lblMRightAngle,      lblMRightCut,
                                   lblMRightCutPosition, cbPropSelection,     lblRModifyOrigWidth, editRModifyNewWidth,
                                   lblRModifyOrigHeight, editRModifyNewHeight, imgLock,             cbProporzioni,
                                   gbSize,               lblModifyUnitaW,     lblModifyUnitaH,     butModifyOk};
  for (QWidget* control : modeControls) control->hide();
  for (QWidget* control : shown) control->show();
  butModifyOk->move(butModifyOk->x(), 184);
}

// Flip and mirror act at once; the panel shows only its toolbar.
void TframeMainRight::toolbutModify_FlipClick() {
  if (!frmMain) return;
  SetModifyHeight(kHeightToolbar);
  frmMain->ExecuteCommand(kCmdFlip);
  frmMain->RefreshView(1);
  frmMain->SetToolMode(1, 0);
}

void TframeMainRight::toolbutModify_MirrorClick() {
  if (!frmMain) return;
  SetModifyHeight(kHeightToolbar);
  frmMain->ExecuteCommand(kCmdMirror);
  frmMain->RefreshView(1);
  frmMain->SetToolMode(1, 0);
}

void TframeMainRight::toolbutModify_RotateClick() {
  ShowModifyControls({lblRModifyAngle, editRModifyAngle, butModifyOk});
  // The rotation waits for the OK button, and the tool mode stays as it is until then.
  SetTag(butModifyOk, kOkRotate);
  SetModifyHeight(kHeightInputs);
}

void TframeMainRight::toolbutModify_CutClick() {
  ShowModifyControls({lblMRightCut, lblMRightCutPosition, cbPropSelection, butModifyOk});
  SetTag(butModifyOk, kOkCrop);
  SetModifyHeight(kHeightInputs);
  // Unlike rotate, crop changes the tool mode at once: butModifyOkClick takes its rectangle from
  // frmMain->tools.crop, which must be filled in before OK is pressed.
  if (frmMain) frmMain->SetToolMode(3, 0);
}

void TframeMainRight::toolbutModify_ResizeClick() {
  const int32_t width = gEngine ? gEngine->GetWidth() : 0;
  const int32_t height = gEngine ? gEngine->GetHeight() : 0;
  ShowModifyControls({lblRModifyOrigWidth, editRModifyNewWidth, lblRModifyOrigHeight, editRModifyNewHeight, imgLock,
                      cbProporzioni, butModifyOk, lblModifyUnitaW, lblModifyUnitaH});
  SetTag(butModifyOk, kOkResize);
  if (frmMain) frmMain->SetToolMode(1, 0);
  // Without an engine the sizes are 0 and the unit falls back to pixels, so the panel still opens.
  const uint8_t unit = gEngine ? gEngine->GetMeasureUnit() : kUnitPixels;
  const int32_t dpi = gEngine ? gEngine->GetDpi() : 0;
  // The image side is turned from pixels into the project unit and cut to a whole number: 99.9 is
  // shown as 99. The caption and the edit get the same value.
  const int32_t w = SaturateToInt(CTavrixOzm::ConvertLength(width, kUnitPixels, unit, dpi));
  const int32_t h = SaturateToInt(CTavrixOzm::ConvertLength(height, kUnitPixels, unit, dpi));
  lblRModifyOrigWidth->setText(QString::fromUtf8(frmMain ? frmMain->GetLangText(LANG_RIGHTFRAME_MODIFY_WIDTH) : "") +
                               QString(" ( %1 )").arg(w));
  lblRModifyOrigHeight->setText(QString::fromUtf8(frmMain ? frmMain->GetLangText(LANG_RIGHTFRAME_MODIFY_HEIGHT) : "") +
                                QString(" ( %1 )").arg(h));
  editRModifyNewWidth->setText(QString::number(w));
  editRModifyNewHeight->setText(QString::number(h));
  SetModifyHeight(kHeightInputs);
}

// Typing in one size edit: the typed number is held to 4096 (a percentage to the share that keeps
// its side within 4096 pixels); with keep proportions the other edit follows.
void TframeMainRight::SizeEditKeyUp(QLineEdit* typed, QLineEdit* other, bool width) {
  const int32_t imageW = gEngine ? gEngine->GetWidth() : 0;
  const int32_t imageH = gEngine ? gEngine->GetHeight() : 0;
  const int32_t typedSide = width ? imageW : imageH;
  const int32_t otherSide = width ? imageH : imageW;
  // The percent sign is not part of the number, so "50 %" and "50" both give 50 here, and
  // IsPercent alone tells them apart.
  int32_t n = LeadingInteger(typed->text());
  if (IsPercent(typed)) {
    // A share of the side: at most the one that still gives 4096 pixels.
    if (typedSide > 0 && static_cast<int64_t>(n) * typedSide > static_cast<int64_t>(kMaxSide) * 100) {
      // On a side of 3000 pixels, 200 % would give 6000. The limit is 4096 * 100 / 3000 = 136,
      // which gives 4080 pixels. The products use int64 because a typed number can be as large as
      // INT32_MAX.
      n = static_cast<int32_t>(static_cast<int64_t>(kMaxSide) * 100 / typedSide);
      typed->setText(QString("%1 %").arg(n));
    }
    // Proportions are kept by giving both sides the same share. The other side is not checked
    // against 4096 here; butModifyOkClick limits both.
    if (cbProporzioni->isChecked() && typedSide > 0) other->setText(QString("%1 %").arg(n));
    return;
  }
  if (n > kMaxSide) {
    n = kMaxSide;
    typed->setText(QString::number(n));
  }
  // Without an image there is no ratio: the other edit stays as it is.
  if (!cbProporzioni->isChecked() || typedSide <= 0) return;
  // For a 2000 x 1000 image the ratio from width to height is 0.5: typing 1501 gives 750.5 and the
  // height edit shows 750. The ratio also holds for lengths in other units, as both sides use the
  // same one.
  const double ratio = static_cast<double>(otherSide) / typedSide;
  other->setText(QString::number(SaturateToInt(n * ratio)));
}

void TframeMainRight::editRModifyNewWidthKeyUp() { SizeEditKeyUp(editRModifyNewWidth, editRModifyNewHeight, true); }

void TframeMainRight::editRModifyNewHeightKeyUp() {
  SizeEditKeyUp(editRModifyNewHeight, editRModifyNewWidth, false);
}

void TframeMainRight::butModifyOkClick() {
  if (!frmMain) return;
  const intptr_t tag = GetTag(butModifyOk);
  bool ok = false;
  // toFloat expects a decimal point whatever the system language, so "12,5" does not parse and the
  // angle becomes 0.
  float angle = editRModifyAngle->text().trimmed().toFloat(&ok);
  if (!ok) angle = 0;
  if (tag == kOkRotate) {
    frmMain->ExecuteCommand(kCmdRotate, &angle);
    frmMain->SetToolMode(4, 0);
  } else if (tag == kOkCrop) {
    // A reference to the live rectangle of the crop tool, so it must not be reset before the
    // command has used it. An empty or inverted rectangle sends no command, but the steps after
    // the branches still run.
    s_HandleRect& crop = frmMain->tools.crop;
    if (crop.right - crop.left > 0 && crop.bottom - crop.top > 0) frmMain->ExecuteCommand(kCmdCut, &crop);
    frmMain->SetToolMode(3, 0);
  } else if (tag == kOkResize) {
    const uint8_t unit = gEngine ? gEngine->GetMeasureUnit() : kUnitPixels;
    const int32_t dpi = gEngine ? gEngine->GetDpi() : 0;
    // A percentage takes that share of the image side; a number is in the project unit.
    auto pixels = [unit, dpi](const QLineEdit* edit, int32_t side) {
      const int32_t n = LeadingInteger(edit->text());
      // Calculated in double, so that side times percentage cannot overflow before SaturateToInt
      // limits it. 50 % of 3000 is 1500.
      if (IsPercent(edit)) return SaturateToInt(static_cast<double>(side) * n / 100.0);
      if (unit == kUnitPixels) return n;
      return SaturateToInt(CTavrixOzm::ConvertLength(n, unit, kUnitPixels, dpi));
    };
    int32_t w = pixels(editRModifyNewWidth, gEngine ? gEngine->GetWidth() : 0);
    int32_t h = pixels(editRModifyNewHeight, gEngine ? gEngine->GetHeight() : 0);
    // Empty, zero or negative input, or a share that rounds down to nothing, becomes 2 pixels: 5 %
    // of 10 is 0.5, cut to 0, then raised to 2. The upper limit follows, since the other edit or a
    // unit conversion can exceed it.
    if (w <= 0) w = 2;
    if (h <= 0) h = 2;
    w = std::min(w, kMaxSide);
    h = std::min(h, kMaxSide);
    frmMain->ExecuteCommand(kCmdResize, &w, &h);
  }
  // The rectangle belongs to the image as it was before the operation, so it is dropped whichever
  // operation ran.
  frmMain->tools.crop = s_HandleRect{};
  // Rotate and crop have set their own tool mode above, which this must not overwrite.
  if (tag != kOkRotate && tag != kOkCrop) frmMain->SetToolMode(1, 0);
  frmMain->RefreshView(1);
  frmMain->mnuZoomFitClick();
}

void TframeMainRight::cbPropSelectionChange() {
  const int index = cbPropSelection->currentIndex();
  // The range check protects the table lookup, as an empty selection has index -1. Only the
  // factors are stored; a rectangle that is already there is not touched.
  if (!frmMain || index < 0 || index >= static_cast<int>(std::size(kCropFactors))) return;
  frmMain->tools.cropFactorX = kCropFactors[index].x;
  frmMain->tools.cropFactorY = kCropFactors[index].y;
}

void TframeMainRight::imgSizePosClick(QObject* sender) {
  const intptr_t tag = GetTag(sender);
  // The tag indexes two tables of nine entries, so a sender with a tag outside 0 to 8 is ignored.
  if (!sender || tag < 0 || tag > 8) return;
  // AnchorIcons has to be filled before ShowAnchorIcons, which draws from it and not from the
  // table.
  std::copy(std::begin(kAnchorIcons[tag]), std::end(kAnchorIcons[tag]), AnchorIcons.begin());
  ShowAnchorIcons();
  Anchor = kAnchorBits[tag];
}

void TframeMainRight::ShowAnchorIcons() {
  const QColor background = gbSize->palette().color(QPalette::Window);
  auto draw = [&](QLabel* cell, uint8_t icon) {
    if (!cell) return;
    // At least one pixel each way: a QImage with a zero side is null and cannot be painted on.
    QImage picture(std::max(cell->width(), 1), std::max(cell->height(), 1), QImage::Format_ARGB32);
    picture.fill(background);
    // An icon number beyond the loaded list leaves the cell in the plain background colour.
    if (icon < imglistModifyCanvas.size()) {
      QPainter painter(&picture);
      painter.drawImage(0, 0, imglistModifyCanvas[icon]);
    }
    cell->setPixmap(QPixmap::fromImage(picture));
    cell->update();
  };
  TBatchPanel* batch = frmMain ? frmMain->panelBatch : nullptr;
  for (size_t k = 0; k < 9; ++k) {
    draw(imgSizePos[k], AnchorIcons[k]);
    // The grid on the batch panel is drawn from the same AnchorIcons, so both copies show the same
    // anchor; before that panel exists only this one is drawn.
    if (batch) draw(batch->imgSizePos[k], AnchorIcons[k]);
  }
}
