/*
 * Shows a picture with plain widgets laid over its tiles and turns pointer events on them into a
 * highlight or a choice. The picture label and the shapes send their events through eventFilter,
 * which calls the mouse handlers. shown_ is a working copy of normal_; the handlers patch single
 * regions of it from lit_ or normal_, and highlighted_ holds the tag of the lit region, or -1. A
 * click stores the size and ends the dialog.
 */
#include "app/new_image_dialog.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/interface_pictures.h"
#include "language/language.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/events.h"

TfrmNuovo* frmNuovo = nullptr;

namespace {

constexpr int kCloseTag = 10;
// Indexed by tile tag, so the order must match kPresets: entry 4, the vertical A4 hint, belongs to
// 2480 x 3508.
constexpr int kTileTexts[9] = {LANG_NEW_PHOTO_1_TP, LANG_NEW_PHOTO_2_TP, LANG_NEW_PHOTO_3_TP,
                               LANG_NEW_A5_V_TP,    LANG_NEW_A4_V_TP,    LANG_NEW_A3_V_TP,
                               LANG_NEW_A5_H_TP,    LANG_NEW_A4_H_TP,    LANG_NEW_A3_H_TP};

}  // namespace

TfrmNuovo::TfrmNuovo(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmNuovo");
  setFixedSize(800, 599);
  imgNew = new QLabel(this);
  imgNew->setObjectName("imgNew");
  imgNew->setGeometry(0, 0, 800, 600);
  // Without tracking, Qt reports moves only while a button is held down.
  imgNew->setMouseTracking(true);
  imgNew->installEventFilter(this);
  lblToolTip = new QLabel(this);
  lblToolTip->setObjectName("lblToolTip");
  lblToolTip->setGeometry(456, 384, 329, 113);
  lblToolTip->setAlignment(Qt::AlignCenter);
  lblToolTip->setWordWrap(true);
  // Lets pointer moves over the hint reach the picture beneath, which clears the highlight.
  lblToolTip->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblToolTip->setStyleSheet("color: silver; background: transparent; font-family: 'Arial Black';");
  const int rows[3] = {160, 272, 380}, columns[3] = {84, 208, 332};
  for (int tag = 0; tag <= kCloseTag; ++tag) {
    if (tag == 9) continue;
    auto* shape = new QWidget(this);
    if (tag == kCloseTag) {
      shape->setObjectName("shape_close");
      shape->setGeometry(744, 12, 49, 45);
    } else {
      shape->setObjectName(QString("shape_%1").arg(tag + 1));
      // Tiles run row by row: tag 5 is column 2, row 1, at (332, 272).
      shape->setGeometry(columns[tag % 3], rows[tag / 3], 97, 97);
    }
    SetTag(shape, tag);
    shape->setCursor(Screen::Cursor(kPointingHandCursor));
    shape->setMouseTracking(true);
    shape->installEventFilter(this);
    shapes[static_cast<size_t>(tag)] = shape;
  }
  LoadPresets();
}

TfrmNuovo::~TfrmNuovo() {
  // Another dialog may have taken the global pointer by now, and that one must stay.
  if (frmNuovo == this) frmNuovo = nullptr;
}

void TfrmNuovo::LoadPresets() {
  normal_ = LoadInterfacePicture("gfx/splash/n_s.b_");
  lit_ = LoadInterfacePicture("gfx/splash/n_a.b_");
  for (QImage* picture : {&normal_, &lit_}) {
    // A picture that fails to load becomes plain grey, so CopyRegion has a source of full size.
    if (picture->isNull()) {
      *picture = QImage(800, 600, QImage::Format_ARGB32);
      picture->fill(qRgb(0x3E, 0x3E, 0x3E));
    }
  }
  presets_ = kPresets;
}

void TfrmNuovo::ApplyLanguage(const CLanguage* language) {
  if (!language) return;
  for (int tag = 0; tag < 9; ++tag) shapes[static_cast<size_t>(tag)]->setStatusTip(language->GetText(kTileTexts[tag]));
  shapes[kCloseTag]->setStatusTip(language->GetText(LANG_NEW_CLOSE_TP));
}

void TfrmNuovo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each opening starts with nothing lit, whatever was highlighted when the dialog last closed.
  shown_ = normal_.copy();
  highlighted_ = -1;
  lblToolTip->clear();
  ShowPicture();
}

void TfrmNuovo::ShowPicture() { imgNew->setPixmap(QPixmap::fromImage(shown_)); }

void TfrmNuovo::CopyRegion(const QWidget* shape, const QImage& source) {
  if (shown_.isNull()) shown_ = normal_.copy();
  QPainter painter(&shown_);
  // Source mode replaces the pixels outright; blending would let the lit tile show through any
  // translucent part of the normal one.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // The label sits at (0, 0), so a shape's geometry is also its rectangle in the picture.
  painter.drawImage(shape->geometry().topLeft(), source, shape->geometry());
}

void TfrmNuovo::shapeMouseMove(QWidget* shape) {
  const int tag = static_cast<int>(GetTag(shape));
  // Moves within the lit region end here, without repainting.
  if (tag == highlighted_) return;
  CopyRegion(shape, lit_);
  if (highlighted_ >= 0) CopyRegion(shapes[static_cast<size_t>(highlighted_)], normal_);
  highlighted_ = tag;
  lblToolTip->setText(shape->statusTip());
  ShowPicture();
}

void TfrmNuovo::imgNewMouseMove() {
  if (highlighted_ >= 0) {
    CopyRegion(shapes[static_cast<size_t>(highlighted_)], normal_);
    highlighted_ = -1;
    ShowPicture();
  }
  lblToolTip->clear();
}

void TfrmNuovo::shapeMouseUp(QWidget* shape) {
  const int tag = static_cast<int>(GetTag(shape));
  if (tag == kCloseTag) {
    shape_closeMouseUp();
    return;
  }
  if (tag < 0 || tag >= 9) return;
  chosenWidth_ = presets_[static_cast<size_t>(tag)].width;
  chosenHeight_ = presets_[static_cast<size_t>(tag)].height;
  done(1);
}

// 2 stays apart from a tile's 1 and from the 0 that QDialog returns on Escape.
void TfrmNuovo::shape_closeMouseUp() { done(2); }

bool TfrmNuovo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgNew && event->type() == QEvent::MouseMove) {
    imgNewMouseMove();
  } else if (auto* shape = qobject_cast<QWidget*>(watched); shape && watched != imgNew) {
    // Enter lights the tile as soon as the pointer arrives, before it moves inside it.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) shapeMouseMove(shape);
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      shapeMouseUp(shape);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
