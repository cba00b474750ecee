// The curve editor of the right frame: the point lists of the seven tone-curve filters, the
// natural cubic spline through them, the drawing of the curve, its mouse editing and its buttons.
#include "app/curve_editor.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/filter_options.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "language/text_ids.h"
#include "surface/clist.h"
#include "surface/surface_draw.h"

// --- the picture -----------------------------------------------------------------------------------

TCurveImage::TCurveImage(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TCurveImage::SetCursorNumber(TCursor number) {
  cursorNumber_ = number;
  setCursor(Screen::Cursor(number));
}

void TCurveImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture.Image());
}

namespace {

// Buttons other than the right and the middle one are reported as the left.
TMouseButton ButtonOf(const QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return mbRight;
  if (event->button() == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

}  // namespace

void TCurveImage::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (OnMouseDown) OnMouseDown(this, ButtonOf(event), event->modifiers(), at.x(), at.y());
}

void TCurveImage::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (OnMouseMove) OnMouseMove(this, event->modifiers(), at.x(), at.y());
}

void TCurveImage::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (OnMouseUp) OnMouseUp(this, ButtonOf(event), event->modifiers(), at.x(), at.y());
}

// --- the editor ------------------------------------------------------------------------------------

namespace {

using TCurvePoints = cList<s_Point*>;

constexpr int32_t kCmdFilterProject = 15;
constexpr int32_t kCmdFilterBrush = 16;
constexpr int32_t kCmdFilterPreview = 17;
constexpr TToolMode kToolModeFilterBrush = 130;
constexpr TCursor kCursorHand = 8;
constexpr TCursor kCursorMove = 12;
constexpr TColor kCurveBackground = 12632256;
constexpr TColor kCurveGrid = 8421504;
constexpr TColor kPointPen = 255;
constexpr TColor kSelectedPoint = 65535;
constexpr int kPictureSize = 256;
constexpr int kPictureLeft = 32;
constexpr int kPictureTop = 48;

// Points are kept in picture rows, which grow downwards, and `base` turns them into curve values.
// Filter 52 starts as the line through rows 255, 127 and -1: column 100 lies on row 155 and gives
// 255 - 155 = 100, so the curve leaves values as they are. Filter 54 starts flat on row 200 with
// base 200, which gives 0 everywhere. minRow and maxRow bound the rows a point can be dragged to.
struct s_CurveDefaults {
  int32_t filterId;
  int32_t y0, y1, y2;  // rows of the points at columns 0, 128 and 256
  int32_t base;        // curve value = base - row
  int32_t minRow, maxRow;
};

// In the order of the point lists.
constexpr s_CurveDefaults kCurves[7] = {
    {52, 255, 127, -1, 255, 0, 255},  {54, 200, 200, 200, 200, 30, 229},  {53, 230, 230, 230, 230, 30, 229},
    {57, 255, 127, -1, 255, 0, 255},  {58, 255, 127, -1, 255, 0, 255},    {770, 128, 128, 128, 255, 0, 255},
    {616, 128, 128, 128, 255, 0, 255},
};

// The list index of a curve filter; -1 for any other id.
int CurveIndex(int32_t filterId) {
  for (int i = 0; i < 7; ++i) {
    if (kCurves[i].filterId == filterId) return i;
  }
  return -1;
}

// Any other id is treated as the first curve (52).
const s_CurveDefaults& CurveOf(int32_t filterId) {
  const int index = CurveIndex(filterId);
  return kCurves[index < 0 ? 0 : index];
}

// The caller owns the list and its points and gives both back through DeletePoints. The columns
// must ascend, because ComputeSpline divides by the gaps between them.
TCurvePoints* NewDefaultPoints(const s_CurveDefaults& curve) {
  auto* list = new TCurvePoints;
  list->Add(new s_Point{0, curve.y0});
  list->Add(new s_Point{128, curve.y1});
  list->Add(new s_Point{256, curve.y2});
  return list;
}

void DeletePoints(TCurvePoints* list) {
  if (!list) return;
  // The list holds bare pointers, so the points are freed first, while the elements that lead to
  // them still exist.
  for (TCurvePoints::cListElement* e = list->GetHead(); e; e = e->next) delete e->item;
  delete list;
}

void SetCursorOn(QObject* sender, TCursor number) {
  if (auto* picture = qobject_cast<TCurveImage*>(sender)) picture->SetCursorNumber(number);
}

}  // namespace

// FreeCurves works on the owner's lists and spline buffers, so those members must still be alive
// when the keeper is destroyed.
TframeMainRight::TCurveKeeper::~TCurveKeeper() { owner->FreeCurves(); }

void TframeMainRight::BuildCurvePanels() {
  gbFilterCurves = Panel("gbFilterCurves");
  gbFilterCurvesAlpha = Panel("gbFilterCurvesAlpha");
  struct s_Parts {
    TMyGroupBox* panel;
    TCurveImage** picture;
    const char* pictureName;
    TMyStaticText** title;
    const char* titleName;
    TMyButton** buttons[3];
    const char* buttonNames[3];
  };
  // The table holds the addresses of the members to fill, so one loop builds both panels. Both
  // panels feed the same handlers: which curve an event edits depends on CurrentCurvePoints and
  // CurveImage, as DrawCurve last set them, and not on the panel it came from.
  const s_Parts parts[2] = {
      {gbFilterCurves, &imgBezier, "imgBezier", &statictext_CurveTitle, "statictext_CurveTitle",
       {&butBezier_Apply, &butBezier_Brush, &butBezier_Reset},
       {"butBezier_Apply", "butBezier_Brush", "butBezier_Reset"}},
      {gbFilterCurvesAlpha, &imgBezierAlpha, "imgBezierAlpha", &statictext_CurveAlphaTitle,
       "statictext_CurveAlphaTitle",
       {&butBezierAlpha_Fill, &butBezierAlpha_Brush, &butBezierAlpha_Reset},
       {"butBezierAlpha_Fill", "butBezierAlpha_Brush", "butBezierAlpha_Reset"}},
  };
  for (const s_Parts& part : parts) {
    if (!part.panel) continue;
    auto* title = new TMyStaticText(part.panel);
    title->setObjectName(part.titleName);
    title->setGeometry(4, 24, 310, 19);
    *part.title = title;
    auto* picture = new TCurveImage(part.panel);
    picture->setObjectName(part.pictureName);
    picture->setGeometry(kPictureLeft, kPictureTop, kPictureSize, kPictureSize);
    picture->SetCursorNumber(kCursorHand);
    picture->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState k, int x, int y) {
      imgBezierMouseDown(s, b, k, x, y);
    };
    picture->OnMouseMove = [this](QObject* s, TShiftState k, int x, int y) { imgBezierMouseMove(s, k, x, y); };
    picture->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState k, int x, int y) {
      imgBezierMouseUp(s, b, k, x, y);
    };
    *part.picture = picture;
    const std::function<void()> handlers[3] = {[this] { butBezier_ApplyClick(); },
                                               [this] { butBezier_BrushClick(); },
                                               [this] { butBezier_ResetClick(); }};
    for (int i = 0; i < 3; ++i) {
      auto* button = new TMyButton(part.panel);
      button->setObjectName(part.buttonNames[i]);
      button->setGeometry(4 + i * 104, kPictureTop + kPictureSize + 8, 100, 30);
      // The handler is copied into the button, because the `handlers` array ends with this pass of
      // the outer loop.
      button->OnClick = [handler = handlers[i]](QObject*) { handler(); };
      *part.buttons[i] = button;
    }
  }
}

void TframeMainRight::ApplyCurveTexts() {
  // BuildCurvePanels makes the buttons together with their panel, so once both panels exist the
  // buttons below need no check of their own.
  if (!frmMain || !gbFilterCurves || !gbFilterCurvesAlpha) return;
  const QString caption = frmMain->GetLangText(LANG_RIGHTFRAME_FILTERCURVE_CAPTION);
  gbFilterCurves->SetCaption(caption);
  gbFilterCurvesAlpha->SetCaption(caption);
  for (TMyButton* button : {butBezier_Apply, butBezierAlpha_Fill}) {
    button->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTERCURVE_APPLY));
  }
  for (TMyButton* button : {butBezier_Brush, butBezierAlpha_Brush}) {
    button->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTERCURVE_BRUSH));
  }
  for (TMyButton* button : {butBezier_Reset, butBezierAlpha_Reset}) {
    button->SetCaption(frmMain->GetLangText(LANG_RIGHTFRAME_FILTERCURVE_RESET));
  }
}

void TframeMainRight::InitCurves() {
  // Lists from an earlier call are released first; the loop below would otherwise overwrite their
  // only pointers.
  FreeCurves();
  for (int i = 0; i < 7; ++i) CurvePoints[static_cast<size_t>(i)] = NewDefaultPoints(kCurves[i]);
  SelectedPoint = -1;
  CurveHitRadius = 5;
  CurveMaxPoints = 32;
  // The spline arrays are indexed from 1 to the number of points, hence the room beyond
  // CurveMaxPoints. ComputeSpline enlarges them if a list should ever need more.
  SplineY2.assign(static_cast<size_t>(CurveMaxPoints + 2), 0.0f);
  SplineH.assign(static_cast<size_t>(CurveMaxPoints + 2), 0.0f);
  for (TCurveImage* picture : {imgBezier, imgBezierAlpha}) {
    if (!picture) continue;
    picture->Picture.SetSize(kPictureSize, kPictureSize);
    DrawCurve(0, picture);
  }
}

void TframeMainRight::FreeCurves() {
  for (TCurvePoints*& list : CurvePoints) {
    DeletePoints(list);
    list = nullptr;
  }
  // This pointer borrows one of the lists just deleted. Null makes the mouse handlers return early
  // until DrawCurve picks a list again.
  CurrentCurvePoints = nullptr;
  SplineY2.clear();
  SplineH.clear();
}

void TframeMainRight::ResetCurve(int32_t filterId) {
  const int index = filterId < 1 ? -1 : CurveIndex(filterId);
  if (index < 0) return;
  TCurvePoints*& list = CurvePoints[static_cast<size_t>(index)];
  // The edited list may be the one about to be deleted, so the borrowed pointer is dropped first.
  // A caller that wants to go on editing must call DrawCurve, which sets it to the new list.
  if (CurrentCurvePoints == list) CurrentCurvePoints = nullptr;
  DeletePoints(list);
  list = NewDefaultPoints(kCurves[index]);
}

// Solves for the second derivatives of a natural cubic spline: SplineH[j] is the gap from point j
// to j + 1, SplineY2[j] the second derivative at point j, both 1-based for EvalSpline. Columns
// must strictly ascend, or a gap of zero becomes a divisor. For (0,255), (128,100), (256,-1) both
// gaps are 128, d[2] = 2 * 256 = 512, u[2] = 6 * (-101/128 + 155/128) = 2.53125, so SplineY2[2] is
// about 0.00494. Fewer than two points leave the arrays as they were.
void TframeMainRight::ComputeSpline(TCurvePoints* points) {
  const int n = points ? points->Count() : 0;
  if (n < 2) return;
  if (static_cast<int>(SplineY2.size()) < n + 2) {
    SplineY2.assign(static_cast<size_t>(n + 2), 0.0f);
    SplineH.assign(static_cast<size_t>(n + 2), 0.0f);
  }
  // 1-based working copies of the points.
  std::vector<float> x(static_cast<size_t>(n + 2), 0.0f), y(static_cast<size_t>(n + 2), 0.0f);
  int j = 1;
  for (TCurvePoints::cListElement* e = points->GetHead(); e; e = e->next, ++j) {
    x[static_cast<size_t>(j)] = static_cast<float>(e->item->x);
    y[static_cast<size_t>(j)] = static_cast<float>(e->item->y);
  }
  float* h = SplineH.data();
  float* y2 = SplineY2.data();
  for (j = 1; j <= n - 1; ++j) h[j] = x[static_cast<size_t>(j + 1)] - x[static_cast<size_t>(j)];
  std::vector<float> d(static_cast<size_t>(n + 2), 0.0f), u(static_cast<size_t>(n + 2), 0.0f);
  for (j = 2; j <= n - 1; ++j) {
    const auto k = static_cast<size_t>(j);
    d[k] = 2.0f * (x[k + 1] - x[k - 1]);
    u[k] = 6.0f * ((y[k + 1] - y[k]) / h[j] - (y[k] - y[k - 1]) / h[j - 1]);
  }
  // Forward elimination of the tridiagonal system: row j is subtracted from row j + 1, so the
  // order must ascend. The last pass writes into row n, which the arrays have room for and the
  // back substitution does not read.
  for (j = 2; j <= n - 1; ++j) {
    const auto k = static_cast<size_t>(j);
    u[k + 1] -= u[k] * h[j] / d[k];
    d[k + 1] -= h[j] * h[j] / d[k];
  }
  y2[0] = 0.0f;
  y2[1] = 0.0f;
  // Zero curvature at both ends is what makes the spline natural. y2[n] must be set before the
  // loop below, which starts from it and works downwards.
  y2[n] = 0.0f;
  for (j = n - 1; j >= 2; --j) {
    const auto k = static_cast<size_t>(j);
    y2[j] = (u[k] - h[j] * y2[j + 1]) / d[k];
  }
}

// Evaluates segment j, from point j (row yj) to point j + 1 (row yj1), using the arrays of the
// latest ComputeSpline, which must come from the same list. The straight line between the points
// is corrected by a cubic term that vanishes at both ends, so the curve passes through its points.
// With the three points worked out in ComputeSpline, column 64 gives t = 0.5: the line is at
// 177.5, the correction is -5.0625, and the row is 172.4375.
float TframeMainRight::EvalSpline(float xj, float yj, float yj1, int32_t j, float x) const {
  const float h = SplineH[static_cast<size_t>(j)];
  const float t = (x - xj) / h;
  const float s = 1.0f - t;
  const float y2j = SplineY2[static_cast<size_t>(j)];
  const float y2j1 = SplineY2[static_cast<size_t>(j + 1)];
  return yj1 * t + yj * s + ((t * t * t - t) * y2j1 + (s * s * s - s) * y2j) * h * h / 6.0f;
}

// Makes `filterId` the edited curve, then rebuilds its table of rows, its picture and the preview
// from the point list. The mouse handlers call it after a change to the points, so they need no
// redrawing of their own. It must run before the other editing methods have a curve to work on,
// since it sets CurveFilterId, CurveImage and CurrentCurvePoints.
void TframeMainRight::DrawCurve(int32_t filterId, TCurveImage* picture) {
  TBitmap bitmap(kPictureSize, kPictureSize);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush.Color = kCurveBackground;
  canvas->Brush.Style = bsSolid;
  canvas->FillRect(TRect{0, 0, kPictureSize, kPictureSize});
  canvas->Pen.Color = kCurveGrid;
  // Lines at 0, 48, 96, 144, 192 and 240 in both directions.
  for (int k = 0; k <= 240; k += 48) {
    canvas->MoveTo(0, k);
    canvas->LineTo(kPictureSize, k);
    canvas->MoveTo(k, 0);
    canvas->LineTo(k, kPictureSize);
  }
  CurveTable.fill(-1);
  // An empty range, with the minimum above the maximum; the first computed column replaces both
  // ends.
  CurveMinX = 256;
  CurveMaxX = -1;
  if (filterId < 1 || !picture) return;

  CurveFilterId = filterId;
  CurveImage = picture;
  const int index = CurveIndex(filterId);
  // An unknown id falls back to the first list, in step with CurveOf.
  CurrentCurvePoints = CurvePoints[static_cast<size_t>(index < 0 ? 0 : index)];
  if (!CurrentCurvePoints) return;
  ComputeSpline(CurrentCurvePoints);

  // Counts segments from 1, to match the 1-based spline arrays.
  int32_t j = 1;
  for (TCurvePoints::cListElement* e = CurrentCurvePoints->GetHead(); e && e->next; e = e->next, ++j) {
    const s_Point& a = *e->item;
    const s_Point& b = *e->next->item;
    // Both end columns are included, so an inner point's column is computed by two segments; both
    // give the point's own row.
    for (int32_t x = a.x; x <= b.x; ++x) {
      // The table covers columns 0 to 256, one more than the picture is wide, because the last
      // point sits on 256.
      if (x < 0 || x > 256) continue;
      float v = EvalSpline(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.y), j,
                           static_cast<float>(x));
      CurveMinX = std::min(CurveMinX, x);
      CurveMaxX = std::max(CurveMaxX, x);
      // The spline can swing past its points, so rows are clamped to the picture. This also brings
      // the default end row -1 to 0, which with base 255 is the value 255.
      if (v > 255.0f) v = 255.0f;
      if (v < 0.0f) v = 0.0f;
      CurveTable[static_cast<size_t>(x)] = static_cast<int32_t>(v);
    }
  }
  // Columns outside the outermost points take the nearest computed row. With points on 0 and 256
  // there are none, and both loops do nothing.
  if (CurveMaxX >= CurveMinX) {
    for (int32_t x = 0; x < CurveMinX; ++x) CurveTable[static_cast<size_t>(x)] = CurveTable[static_cast<size_t>(CurveMinX)];
    for (int32_t x = CurveMaxX + 1; x <= 256; ++x) {
      CurveTable[static_cast<size_t>(x)] = CurveTable[static_cast<size_t>(CurveMaxX)];
    }
  }

  canvas->Pen.Color = clBlack;
  for (int i = 1; i <= 255; ++i) {
    canvas->MoveTo(i, CurveTable[static_cast<size_t>(i)]);
    canvas->LineTo(i - 1, CurveTable[static_cast<size_t>(i - 1)]);
  }
  canvas->Pen.Color = kPointPen;
  // Numbered from 1 like SelectedPoint, whose -1 therefore matches no point.
  int32_t i = 1;
  for (TCurvePoints::cListElement* e = CurrentCurvePoints->GetHead(); e; e = e->next, ++i) {
    if (i == SelectedPoint) {
      canvas->Brush.Color = kSelectedPoint;
      canvas->Brush.Style = bsSolid;
    } else {
      canvas->Brush.Style = bsClear;
    }
    // The circle reaches 5 pixels from the point, the same as CurveHitRadius, so what is drawn is
    // what can be grabbed.
    canvas->Ellipse(e->item->x - 5, e->item->y - 5, e->item->x + 5, e->item->y + 5);
  }
  // A deep copy, so the widget's picture does not depend on the local bitmap.
  picture->Picture.Image() = bitmap.Image().copy();
  picture->update();

  // Without a window or an engine the curve is still drawn and its table filled; only the preview
  // is left out.
  if (!frmMain || !gEngine) return;
  s_FiltriOption* option = gEngine->GetFilterParams(static_cast<FilterId>(CurveFilterId));
  if (!option) return;
  // The values must be in the filter's record before the preview command runs for that filter.
  TakeCurveValues(option);
  frmMain->ExecuteCommand(kCmdFilterPreview, &CurveFilterId);
  frmMain->RefreshView(0, 1, 0);
}

void TframeMainRight::TakeCurveValues(s_FiltriOption* option) const {
  // 770 and 616 share their sliders with 753 and 615: those sliders count only while their twin is
  // the filter shown in the options panel, else they belong to another filter and the record keeps
  // its own values.
  auto position = [this](int i) { return static_cast<int32_t>(std::trunc(tbOpzione[static_cast<size_t>(i)]->Position())); };
  if (CurveFilterId == 770 && CurrentFilterId == 753) {
    option->Values.Value[0] = position(0);
    option->Values.Value[1] = position(1);
  } else if (CurveFilterId == 616 && CurrentFilterId == 615) {
    option->Values.Value[0] = position(0);
  }
  const int32_t base = CurveOf(CurveFilterId).base;
  // Turns rows back into curve values. Only columns 0 to 255 are taken; 256 serves the drawing
  // alone. Values can be negative: for filter 54, with base 200, row 30 gives 170 and row 229
  // gives -29.
  for (size_t i = 0; i < 256; ++i) option->Values.Curve[i] = static_cast<int16_t>(base - CurveTable[i]);
}

// Returns the 1-based number of the first point within CurveHitRadius, or -1. The edge counts: a
// click at (131,131) is exactly 5 away from a point at (128,127) and hits it. Where circles
// overlap, the point further left wins, because the list runs by column.
int32_t TframeMainRight::HitCurvePoint(int32_t x, int32_t y) const {
  if (!CurrentCurvePoints) return -1;
  int32_t i = 1;
  for (TCurvePoints::cListElement* e = CurrentCurvePoints->GetHead(); e; e = e->next, ++i) {
    const double dx = static_cast<double>(e->item->x) - x;
    const double dy = static_cast<double>(e->item->y) - y;
    if (static_cast<float>(std::sqrt(dx * dx + dy * dy)) <= static_cast<float>(CurveHitRadius)) return i;
  }
  return -1;
}

// Shared end of the three label handlers: sets the title from the catalogue, opens the panel that
// belongs to the category and draws the curve that the label's tag stands for. Category 5 uses the
// alpha panel, the others the plain one. A tag outside the catalogue leaves the titles as they
// are.
void TframeMainRight::OpenCurveEntry(int32_t category, int32_t tag) {
  TWaitCursor wait;
  if (frmMain && tag >= 0 && tag < FilterCatalogue.Count(category, 0)) {
    const s_FilterCatalogueEntry& entry = FilterCatalogue.Entry(category, 0, tag);
    const QString title = frmMain->GetLangText(static_cast<int16_t>(entry.CaptionTextId & 0xFFFF));
    statictext_CurveTitle->SetCaption(title);
    statictext_CurveAlphaTitle->SetCaption(title);
  }
  OpenClick(category == 5 ? gbFilterCurvesAlpha : gbFilterCurves);
  // Labels follow the catalogue: the colour panel's sixth entry is 57, the colour-pro panel's
  // fourth is 53.
  int32_t filterId = 0;
  // These pairs are the reverse of those in OpenCurveEditor, so a change to one needs the same
  // change in the other. Tags that name no curve give 0, and nothing is drawn.
  if (category == 3) filterId = tag == 1 ? 52 : tag == 3 ? 54 : tag == 6 ? 57 : 0;
  if (category == 4) filterId = tag == 1 ? 58 : tag == 3 ? 53 : 0;
  if (category == 5) filterId = tag == 1 ? 770 : tag == 9 ? 616 : 0;
  if (filterId > 0) DrawCurve(filterId, category == 5 ? imgBezierAlpha : imgBezier);
}

void TframeMainRight::stColorOzmCurvesClick(QObject* sender) {
  if (!sender) return;
  ResetEntryLabels(3, sender);
  OpenCurveEntry(3, static_cast<int32_t>(GetTag(sender)));
}

void TframeMainRight::stColorOzmProCurvesClick(QObject* sender) {
  if (!sender) return;
  ResetEntryLabels(4, sender);
  OpenCurveEntry(4, static_cast<int32_t>(GetTag(sender)));
}

void TframeMainRight::stPhotoOzmCurvesClick(QObject* sender) {
  if (!sender) return;
  ResetEntryLabels(5, sender);
  OpenCurveEntry(5, static_cast<int32_t>(GetTag(sender)));
}

// Opens a curve by filter id by going through the label handlers, so labels, title, panel and
// drawing follow the same path as a click. Filter 54 in category 3, for example, becomes entry 3.
// A pair of category and filter without a curve returns false and changes nothing.
bool TframeMainRight::OpenCurveEditor(int32_t category, int32_t filterId) {
  int32_t tag = -1;
  if (category == 3) tag = filterId == 52 ? 1 : filterId == 54 ? 3 : filterId == 57 ? 6 : -1;
  if (category == 4) tag = filterId == 58 ? 1 : filterId == 53 ? 3 : -1;
  if (category == 5) tag = filterId == 770 ? 1 : filterId == 616 ? 9 : -1;
  if (tag < 0) return false;
  // As a click on the curve label would.
  if (category == 3) stColorOzmCurvesClick(stColorOzmEntries[static_cast<size_t>(tag)]);
  if (category == 4) stColorOzmProCurvesClick(stColorOzmProEntries[static_cast<size_t>(tag)]);
  if (category == 5) stPhotoOzmCurvesClick(stPhotoOzmEntries[static_cast<size_t>(tag)]);
  return true;
}

// Picks the point to drag, in three steps: a point within the hit radius, else a point in the
// clicked column, else a new point there. Which mouse button was pressed makes no difference.
void TframeMainRight::imgBezierMouseDown(QObject*, TMouseButton, TShiftState, int x, int y) {
  SelectedPoint = -1;
  if (!CurrentCurvePoints || !CurveImage) return;
  const int32_t hit = HitCurvePoint(x, y);
  if (hit > 0) {
    SelectedPoint = hit;
  } else {
    int32_t i = 1;
    for (TCurvePoints::cListElement* e = CurrentCurvePoints->GetHead(); e; e = e->next, ++i) {
      // A second point in the same column would make a gap of zero in the spline, so the existing
      // one is taken however far away its row is.
      if (e->item->x == x) {
        SelectedPoint = i;
        CurveImage->SetCursorNumber(kCursorMove);
        CurveDragging = 1;
        return;
      }
    }
    // A new point only inside the picture: the end points hold the columns 0 and 256.
    if (CurrentCurvePoints->Count() < CurveMaxPoints && x > 0 && x < 256) {
      i = 1;
      TCurvePoints::cListElement* e = CurrentCurvePoints->GetHead();
      // Walks to the first point right of the click and keeps `i` as the number the new point will
      // have. With points at 0, 128 and 256, a click at 60 stops at 128 with i = 2, and the new
      // point goes in after the one at 0.
      while (e && e->item->x <= x) {
        e = e->next;
        ++i;
      }
      CurrentCurvePoints->InsertAfter(e ? e->previous : CurrentCurvePoints->GetTail(), new s_Point{x, y});
      SelectedPoint = i;
      DrawCurve(CurveFilterId, CurveImage);
    }
  }
  CurveDragging = 1;
}

void TframeMainRight::imgBezierMouseMove(QObject* sender, TShiftState, int x, int y) {
  if (!CurrentCurvePoints || !CurveImage) return;
  // Without a drag the move only shows whether a point lies under the mouse.
  if (CurveDragging != 1) {
    SetCursorOn(sender, HitCurvePoint(x, y) > 0 ? kCursorMove : kCursorHand);
    return;
  }
  const int32_t n = CurrentCurvePoints->Count();
  // A press that found no point and could add none leaves SelectedPoint at -1, and the drag then
  // moves nothing.
  if (SelectedPoint < 1 || SelectedPoint > n) return;
  const s_CurveDefaults& curve = CurveOf(CurveFilterId);
  const bool rowAllowed = y >= curve.minRow && y <= curve.maxRow;
  s_Point* point = *CurrentCurvePoints->GetAt(SelectedPoint);
  // Only inner points move sideways, and only strictly between their neighbours. This keeps the
  // list in column order, the gaps above zero and the end points in their columns.
  if (SelectedPoint > 1 && SelectedPoint < n) {
    const s_Point* previous = *CurrentCurvePoints->GetAt(SelectedPoint - 1);
    const s_Point* next = *CurrentCurvePoints->GetAt(SelectedPoint + 1);
    if (previous->x < x && x < next->x) point->x = x;
  }
  // Row and column are checked apart: when the mouse leaves the allowed rows, the point keeps its
  // last row but still follows sideways.
  if (rowAllowed) point->y = y;
  DrawCurve(CurveFilterId, CurveImage);
}

void TframeMainRight::imgBezierMouseUp(QObject* sender, TMouseButton, TShiftState, int, int) {
  SetCursorOn(sender, kCursorHand);
  CurveDragging = 0;
}

// Writes the current curve into the record used for applying, not the one DrawCurve fills for the
// preview, then runs `command` on it and hides the options panel. False means that nothing was
// run: no window or engine, no curve drawn yet, or no record for the filter.
bool TframeMainRight::RunCurveOnImage(int32_t command) {
  if (!frmMain || !gEngine || CurveFilterId < 1) return false;
  s_FiltriOption* option = gEngine->GetApplyFilterParams(static_cast<FilterId>(CurveFilterId));
  if (!option) return false;
  TakeCurveValues(option);
  frmMain->ExecuteCommand(command, &CurveFilterId);
  frmMain->RefreshView(1, 0, 0);
  gbFiltriOptions->hide();
  gbFiltriOptions->setEnabled(false);
  return true;
}

void TframeMainRight::butBezier_ApplyClick() { RunCurveOnImage(kCmdFilterProject); }

void TframeMainRight::butBezier_BrushClick() {
  // Success also means that frmMain is not null, so it is used below without a check.
  if (!RunCurveOnImage(kCmdFilterBrush)) return;
  QToolButton* art = frmMain->WorkspaceButton(wsArt);
  if (art && art->isChecked()) {
    SetArtBrush(RememberedArtBrush);
  } else {
    SetPhotoBrush(RememberedPhotoBrush);
  }
  // The tool mode is set last, after the command has run and the remembered brush of the art or
  // photo workspace has been chosen.
  frmMain->SetToolMode(kToolModeFilterBrush, 0);
}

void TframeMainRight::butBezier_ResetClick() {
  // ResetCurve deletes the list being edited, so DrawCurve has to follow: it picks up the new list
  // and brings table, picture and preview in line with it.
  ResetCurve(CurveFilterId);
  DrawCurve(CurveFilterId, CurveImage);
  if (frmMain) frmMain->RefreshView(0, 1, 0);
}
