/*
 * Builds the frameless picture windows and turns pointer events on them into highlights, result
 * codes and opened pages. Each window lays child widgets at the rectangles of start_regions.h and
 * installs itself as their event filter; the filter sorts the events and hands them to small
 * handlers. The wizard composes one image out of a resting and a lit picture, and reports a choice
 * through its Tag together with the result code. The close region of the other windows ends them
 * with 1. Pages are opened through OpenMakerPage and leave the window open.
 */
#include "app/outward/start_windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "app/interface_pictures.h"
#include "app/net/online_settings.h"
#include "app/outward/start_regions.h"
#include "app/outward/update_window.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/events.h"

// The constructors below do not register themselves here, so each pointer stays null until it is
// assigned.
TfrmWizard* frmWizard = nullptr;
TfrmInfo* frmInfo = nullptr;
TfrmNewVersion* frmNewVersion = nullptr;
TfrmCompleteInstallation* frmCompleteInstallation = nullptr;

namespace {

using tvx::start::s_Region;

// The parent owns the label. A null picture still gives a label of full size, so the layout and
// the mouse events over it do not depend on the picture being found.
QLabel* PictureLabel(QWidget* parent, const char* name, const QImage& picture, const QRect& where) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(where);
  if (!picture.isNull()) label->setPixmap(QPixmap::fromImage(picture));
  return label;
}

// Centres on the frame of `over` when that is visible, otherwise on the primary screen without its
// taskbar. With neither, the area stays invalid and the form is not moved. A 799 x 599 form on an
// area of 1920 x 1040 at the origin goes to (959 - 399, 519 - 299) = (560, 220).
void CentreOn(QWidget* form, const QWidget* over) {
  QRect area;
  if (over && over->isVisible()) {
    area = over->frameGeometry();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}

// The type is tested first, because the cast is valid only for a mouse event.
bool IsLeftRelease(QEvent* event) {
  return event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// The cast is unchecked: call it only after the event is known to be a mouse event.
QPoint PointerOf(QEvent* event) { return static_cast<QMouseEvent*>(event)->position().toPoint(); }

// The offer's two pictures are part of the form: a dark card with a band in the language's colour.
QImage OfferPicture(bool italian) {
  QImage picture(tvx::start::kOfferWidth, tvx::start::kOfferHeight, QImage::Format_ARGB32);
  picture.fill(qRgb(0x24, 0x24, 0x24));
  QPainter painter(&picture);
  painter.fillRect(0, 40, picture.width(), 90, italian ? QColor(0x20, 0x6A, 0x40) : QColor(0x20, 0x40, 0x6A));
  // The regions over this form have neither pen nor caption, so these two blocks are what shows
  // the user where to click. Both take their place from the same constants as the regions.
  const s_Region& install = tvx::start::kOfferInstall;
  painter.fillRect(install.left, install.top, install.width, install.height, QColor(0x6E, 0x5A, 0x20));
  const s_Region& close = tvx::start::kOfferClose;
  painter.fillRect(close.left, close.top, close.width, close.height, QColor(0x70, 0x20, 0x20));
  return picture;
}

}  // namespace

bool OpenMakerPage(IUrlOpener* opener, const std::string& address) {
  if (!opener || address.empty()) return false;
  return opener->Open(QUrl(QString::fromStdString(address)));
}

// --- TRegionShape --------------------------------------------------------------------------------

TRegionShape::TRegionShape(QWidget* parent, const char* name, int tag, int left, int top, int width, int height)
    : QWidget(parent) {
  setObjectName(name);
  // The wizard's handlers read this Tag back to tell one region from another.
  SetTag(this, tag);
  setGeometry(left, top, width, height);
  // Without tracking, Qt sends moves only while a button is held, and hovering would light
  // nothing.
  setMouseTracking(true);
  setAttribute(Qt::WA_TranslucentBackground);
}

void TRegionShape::SetPen(const QColor& colour) {
  pen_ = colour;
  update();
}

void TRegionShape::SetCaptionArea(const QRect& area) {
  captionArea_ = area;
  update();
}

void TRegionShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The caption is read from the status tip at each paint, so the text can be set after the region
  // has been built.
  if (captionArea_.isValid() && !statusTip().isEmpty()) {
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(captionArea_, Qt::AlignCenter | Qt::TextWordWrap, statusTip());
  }
  if (!pen_.isValid()) return;
  painter.setPen(pen_);
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline covers one pixel more than the given size: for a 200 x 80 region, 199 and
  // 79 put the right and bottom edges on the last visible pixels.
  painter.drawRect(0, 0, width() - 1, height() - 1);
}

// --- TfrmWizard ----------------------------------------------------------------------------------

TfrmWizard::TfrmWizard(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmWizard");
  setFixedSize(tvx::start::kWizardWidth, tvx::start::kWizardHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Both window pictures must share one layout, since a highlight copies the same rectangle out of
  // either of them.
  normal_ = LoadInterfacePicture("gfx/splash/w_s.b_");
  lit_ = LoadInterfacePicture("gfx/splash/w_a.b_");
  packNormal_ = LoadInterfacePicture("gfx/splash/complete_pack_s.b_");
  packLit_ = LoadInterfacePicture("gfx/splash/complete_pack_a.b_");
  // Siblings stack in the order of creation. The background comes first so that the package
  // picture, the hint and the regions lie above it and get the pointer.
  imgWizard = PictureLabel(this, "imgWizard", normal_, rect());
  imgWizard->setMouseTracking(true);
  imgWizard->installEventFilter(this);
  const s_Region& pack = tvx::start::kWizardCompletePack;
  imgCompletePack = PictureLabel(this, pack.name, packNormal_, QRect(pack.left, pack.top, pack.width, pack.height));
  imgCompletePack->setMouseTracking(true);
  imgCompletePack->setCursor(Screen::Cursor(kPointingHandCursor));
  imgCompletePack->installEventFilter(this);
  const s_Region& tip = tvx::start::kWizardToolTip;
  lblToolTip = new QLabel(this);
  lblToolTip->setObjectName(tip.name);
  lblToolTip->setGeometry(tip.left, tip.top, tip.width, tip.height);
  lblToolTip->setAlignment(Qt::AlignCenter);
  lblToolTip->setWordWrap(true);
  // The hint lets the pointer through to the background, so moving over the text still counts as
  // leaving a region.
  lblToolTip->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblToolTip->setStyleSheet("color: white; background: transparent; font-family: 'Arial Black'; font-weight: bold;");
  // -1 marks an unused slot and, in the last one, that no region is hot.
  slots_.fill(-1);
  for (const s_Region& r : tvx::start::kWizardRegions) {
    auto* shape = new TRegionShape(this, r.name, r.tag, r.left, r.top, r.width, r.height);
    shape->setCursor(Screen::Cursor(kPointingHandCursor));
    shape->installEventFilter(this);
    if (r.tag != kCloseTag) {
      const tvx::start::s_TileLayout t = tvx::start::TileLayout(r);
      // For a 160 x 150 tile the layout gives a caption at (8, 88) of 144 x 56, under the picture;
      // the close box gets none.
      shape->SetCaptionArea(QRect(t.captionLeft, t.captionTop, t.captionWidth, t.captionHeight));
    }
    // The Tag is the array index, so a region's Tag must stay within 0 to 11; slot 12 is kept for
    // the hot Tag. The indexes without a region stay null, which Slot passes on to its callers.
    shapes_[static_cast<size_t>(r.tag)] = shape;
    slots_[static_cast<size_t>(r.tag)] = r.tag;
    if (r.tag == 2) shapeLezioni = shape;
  }
  // Each tick flips the state, so a full blink takes one second. Nothing restarts the timer once a
  // handler has stopped it.
  timerAnim = new QTimer(this);
  timerAnim->setInterval(500);
  connect(timerAnim, &QTimer::timeout, this, [this] { timerAnimTimer(); });
  timerAnim->start();
}

// Meaningful only after a result of 1: the close box ends the dialog without touching the Tag.
int32_t TfrmWizard::ResultTag() const { return static_cast<int32_t>(GetTag(this)); }

void TfrmWizard::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // With no window to centre on, the wizard goes to the middle of the screen and not over its
  // owner.
  CentreOn(this, nullptr);
  FormShow();
}

void TfrmWizard::FormShow() {
  // Starting again from the resting picture drops any rectangle left lit by an earlier show.
  shown_ = normal_.copy();
  ShowPicture();
}

void TfrmWizard::ShowPicture() {
  if (!shown_.isNull()) imgWizard->setPixmap(QPixmap::fromImage(shown_));
}

// Copies the region's rectangle from `source` to the same place in the composed image; the caller
// then shows it with ShowPicture. Region coordinates serve as picture coordinates because the
// background label starts at the window's corner. For the region at (220, 130) of 160 x 150,
// columns 220 to 379 and rows 130 to 279 are replaced.
void TfrmWizard::CopyRegion(const QWidget* shape, const QImage& source) {
  if (source.isNull()) return;
  // A highlight can come before the first show or without a resting picture; the composed image is
  // then made here so that the painter has a target.
  if (shown_.isNull()) shown_ = normal_.isNull() ? source.copy() : normal_.copy();
  QPainter painter(&shown_);
  // Source mode overwrites the old pixels, alpha included, instead of blending the new ones over
  // them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(shape->geometry().topLeft(), source, shape->geometry());
}

void TfrmWizard::shapeMouseMove(QWidget* shape, int X, int Y) {
  const intptr_t tag = GetTag(shape);
  // A real pointer on a choice ends the blinking for good. The timer's own call passes -1 and so
  // does not stop itself, and the close box does not stop it either.
  if (X > 0 && Y > 0 && tag != kCloseTag) timerAnim->stop();
  // Repaints only when the hot region changes. Going from Tag 0 to Tag 1 copies the lit rectangle
  // of 1, then the resting one of 0, and only then stores 1; storing it earlier would lose which
  // region to restore. With -1 stored, Slot gives null and nothing is restored.
  if (tag != slots_[12]) {
    CopyRegion(shape, lit_);
    if (QWidget* hot = Slot(static_cast<int>(slots_[12]))) CopyRegion(hot, normal_);
    slots_[12] = tag;
    lblToolTip->setText(shape->statusTip());
    ShowPicture();
  }
  // The package picture has no leave handler, so it is put back to normal when the pointer reaches
  // a region or the background.
  if (imgCompletePack->isVisible() && !packNormal_.isNull()) imgCompletePack->setPixmap(QPixmap::fromImage(packNormal_));
}

void TfrmWizard::imgWizardMouseMove(int X, int Y) {
  // While the blinking runs, moves over the background are ignored so that they do not put out the
  // blinking region; the timer's -1 passes and clears it.
  if (timerAnim->isActive() && X > 0 && Y > 0) return;
  if (QWidget* hot = Slot(static_cast<int>(slots_[12]))) {
    CopyRegion(hot, normal_);
    ShowPicture();
  }
  slots_[12] = -1;
  lblToolTip->clear();
  if (!packNormal_.isNull()) imgCompletePack->setPixmap(QPixmap::fromImage(packNormal_));
}

// The package's Tag of 100 lies outside the slots, so it is lit by swapping its own pixmap and not
// by CopyRegion.
void TfrmWizard::imgCompletePackMouseMove() {
  timerAnim->stop();
  if (!packLit_.isNull()) imgCompletePack->setPixmap(QPixmap::fromImage(packLit_));
  lblToolTip->setText(imgCompletePack->statusTip());
}

// The close box gives 2; a choice stores its Tag before done(1), so the caller finds it when the
// dialog returns. Other Tags are ignored.
void TfrmWizard::shapeMouseUp(QWidget* shape) {
  const intptr_t tag = GetTag(shape);
  if (tag == kCloseTag) {
    done(2);
  } else if (tag >= 0 && tag <= 5) {
    SetTag(this, tag);
    done(1);
  }
}

void TfrmWizard::imgCompletePackMouseUp() {
  SetTag(this, kCompletePackTag);
  done(1);
}

void TfrmWizard::timerAnimTimer() {
  // The flag starts false, so the first tick lights the region and its hint and the second clears
  // both. They go through the pointer handlers, with -1 as the mark of the timer.
  blink_ = !blink_;
  if (blink_)
    shapeMouseMove(shapeLezioni, -1, -1);
  else
    imgWizardMouseMove(-1, -1);
}

bool TfrmWizard::eventFilter(QObject* watched, QEvent* event) {
  const bool move = event->type() == QEvent::MouseMove;
  if (watched == imgWizard) {
    if (move) imgWizardMouseMove(PointerOf(event).x(), PointerOf(event).y());
  } else if (watched == imgCompletePack) {
    if (move) imgCompletePackMouseMove();
    if (IsLeftRelease(event)) {
      imgCompletePackMouseUp();
      // Returning true ends the handling here, so the release does not go on to the widget or its
      // parent.
      return true;
    }
  } else if (auto* shape = qobject_cast<QWidget*>(watched)) {
    if (move) shapeMouseMove(shape, PointerOf(event).x(), PointerOf(event).y());
    if (IsLeftRelease(event)) {
      shapeMouseUp(shape);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- TfrmInfo ------------------------------------------------------------------------------------

TfrmInfo::TfrmInfo(QWidget* owner, IUrlOpener* opener, std::string site)
    : QDialog(owner, Qt::FramelessWindowHint), opener_(opener), site_(std::move(site)) {
  setObjectName("frmInfo");
  setFixedSize(tvx::start::kInfoWidth, tvx::start::kInfoHeight);
  // Both pictures fill the same rectangle, and the one created second covers the first until
  // ShowPicture picks one.
  imgInfo = PictureLabel(this, "imgInfo", LoadInterfacePicture("gfx/splash/info.j_"), rect());
  imgPAInfo = PictureLabel(this, "imgPAInfo", LoadInterfacePicture("gfx/splash/p_a_i.j_"), rect());
  static constexpr const char* kRoleNames[12] = {"lblProject", "lblDevelop",   "lblSolvenar",      "lblTavrixTech",
                                                 "lblEngine",  "lblDocs",      "lblInterface",     "lblFilters",
                                                 "lblWeb",     "lblCustomControl", "lblTutorial", "lblTesting"};
  using namespace tvx::start;
  for (int i = 0; i < 12; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(kRoleNames[i]);
    // Fills the left column first: label 8 is column 1, row 2, at left 40 + 370 = 410 and top 150
    // + 2 * 34 = 218.
    label->setGeometry(kInfoRolesLeft + kInfoRoleColumn * (i / 6), kInfoRolesTop + kInfoRoleRow * (i % 6),
                       kInfoRoleWidth, kInfoRoleHeight);
    label->setStyleSheet("color: silver; background: transparent;");
    roleLabels[static_cast<size_t>(i)] = label;
  }
  lblVersion = new QLabel(this);
  lblVersion->setObjectName(kInfoVersion.name);
  lblVersion->setGeometry(kInfoVersion.left, kInfoVersion.top, kInfoVersion.width, kInfoVersion.height);
  lblVersion->setStyleSheet("color: white; background: transparent; font-weight: bold;");
  lblSito = new QLabel(QString::fromStdString(site_), this);
  lblSito->setObjectName(kInfoSite.name);
  lblSito->setGeometry(kInfoSite.left, kInfoSite.top, kInfoSite.width, kInfoSite.height);
  // A plain label reports no clicks, so the filter supplies the hover and the click.
  lblSito->installEventFilter(this);
  SetSiteLook(14, "#C0C0C0");
  shapeClose = new TRegionShape(this, kInfoClose.name, 0, kInfoClose.left, kInfoClose.top, kInfoClose.width,
                                kInfoClose.height);
  shapeClose->setCursor(Screen::Cursor(kPointingHandCursor));
  shapeClose->installEventFilter(this);
}

void TfrmInfo::SetSiteLook(int points, const char* colour) {
  // Replaces the whole style sheet, so colour and size must be given together each time.
  lblSito->setStyleSheet(QString("color: %1; background: transparent; font-size: %2pt;").arg(colour).arg(points));
}

// Colours are 0xBBGGRR: 0xC0DCC0 is a pale green, 0xC0C0C0 silver.
void TfrmInfo::lblSitoMouseEnter() {
  SetSiteLook(16, "#C0DCC0");
  lblSito->setCursor(Screen::Cursor(kPointingHandCursor));
}

void TfrmInfo::lblSitoMouseLeave() {
  SetSiteLook(14, "#C0C0C0");
  lblSito->unsetCursor();
}

void TfrmInfo::lblSitoClick() { OpenMakerPage(opener_, site_); }

void TfrmInfo::shapeCloseMouseUp() { done(1); }

// Lowering the shown picture puts it under the labels and the close region, which would otherwise
// be covered. The hidden one is lowered first and so ends just above it, out of sight.
void TfrmInfo::ShowPicture(bool album) {
  QLabel* shown = album ? imgPAInfo : imgInfo;
  QLabel* hidden = album ? imgInfo : imgPAInfo;
  hidden->hide();
  hidden->lower();
  shown->show();
  shown->lower();
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblSito) {
    if (event->type() == QEvent::Enter) lblSitoMouseEnter();
    if (event->type() == QEvent::Leave) lblSitoMouseLeave();
    if (IsLeftRelease(event)) lblSitoClick();
  } else if (watched == shapeClose && IsLeftRelease(event)) {
    shapeCloseMouseUp();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- The two notices -----------------------------------------------------------------------------

TLanguagePictureForm::TLanguagePictureForm(QWidget* owner, const char* name, int width, int height)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(name);
  setFixedSize(width, height);
  // The Italian picture is created second and so lies on top at first. The language is changed by
  // stacking: lower the picture that is not wanted, because raising the other would put it over
  // the regions.
  imgENG = PictureLabel(this, "imgENG", {}, rect());
  imgITA = PictureLabel(this, "imgITA", {}, rect());
}

// Qt keeps the child list in stacking order, so the answer follows raise and lower with no
// separate flag.
QLabel* TLanguagePictureForm::ShownPicture() const {
  // The later sibling lies on top.
  return children().indexOf(imgITA) > children().indexOf(imgENG) ? imgITA : imgENG;
}

// Holds the settings by reference and the opener by pointer, so both must outlive the window.
// Addresses are looked up at the click.
TfrmNewVersion::TfrmNewVersion(QWidget* owner, IUrlOpener* opener, const COnlineSettings& settings)
    : TLanguagePictureForm(owner, "frmNewVersion", tvx::start::kNoticeWidth, tvx::start::kNoticeHeight),
      opener_(opener),
      settings_(settings) {
  // Either picture can be on top, so both must report moves for the outlines to be cleared.
  for (QLabel* picture : {imgENG, imgITA}) {
    const QImage image = LoadInterfacePicture(picture == imgENG ? "gfx/splash/nv_eng.j_" : "gfx/splash/nv_ita.j_");
    if (!image.isNull()) picture->setPixmap(QPixmap::fromImage(image));
    picture->setMouseTracking(true);
    picture->installEventFilter(this);
  }
  for (const s_Region& r : tvx::start::kNoticeRegions) {
    auto* shape = new TRegionShape(this, r.name, r.tag, r.left, r.top, r.width, r.height);
    shape->SetPen(Qt::black);
    if (r.tag != 2) {
      const tvx::start::s_TileLayout t = tvx::start::TileLayout(r);
      // A 200 x 80 button is too low for the square layout: the picture side is 40 with a margin
      // of 20, and the caption starts at 92 and is 100 x 72.
      shape->SetCaptionArea(QRect(t.captionLeft, t.captionTop, t.captionWidth, t.captionHeight));
    }
    shape->setCursor(r.tag == 2 ? Screen::Cursor(kPointingHandCursor) : QCursor(Qt::PointingHandCursor));
    shape->installEventFilter(this);
    // The named accessors rely on this index, so the Tags in kNoticeRegions must keep their
    // meaning.
    shapes[static_cast<size_t>(r.tag)] = shape;
  }
}

void TfrmNewVersion::shapeMouseMove(QWidget* shape) {
  // Only the Facebook, newsletter and close regions light; the buy region leaves them as they are.
  if (shape == shapeBuy()) return;
  // With a null shape none matches and all three turn black; over the newsletter region only the
  // second turns red.
  for (int i = 0; i < 3; ++i) shapes[static_cast<size_t>(i)]->SetPen(shapes[static_cast<size_t>(i)] == shape ? Qt::red : Qt::black);
}

void TfrmNewVersion::shapeMouseUp(QWidget* shape) {
  if (shape == shapeFaceBook()) {
    OpenMakerPage(opener_, settings_.Page(tvx::pages::kFacebook));
  } else if (shape == shapeNewsLetter()) {
    const std::string shop = settings_.Page(tvx::pages::kShop);
    // The shop address is tested before joining, since the path alone would pass the empty test in
    // OpenMakerPage. The path has no leading slash, so the address must end in one.
    if (!shop.empty()) OpenMakerPage(opener_, shop + tvx::pages::kNewsLetterPath);
  } else if (shape == shapeBuy()) {
    OpenMakerPage(opener_, settings_.Page(tvx::pages::kBuy));
  } else if (shape == shapeClose()) {
    done(1);
  }
}

bool TfrmNewVersion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgENG || watched == imgITA) {
    if (event->type() == QEvent::MouseMove) shapeMouseMove(nullptr);
  } else if (auto* shape = qobject_cast<QWidget*>(watched)) {
    // Enter counts as well as a move, so a region lights as soon as the pointer arrives. The
    // outline goes when the pointer moves on to the picture or another lighting region.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) shapeMouseMove(shape);
    if (IsLeftRelease(event)) {
      shapeMouseUp(shape);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TfrmCompleteInstallation::TfrmCompleteInstallation(QWidget* owner, IUrlOpener* opener, const COnlineSettings& settings)
    : TLanguagePictureForm(owner, "frmCompleteInstallation", tvx::start::kOfferWidth, tvx::start::kOfferHeight),
      opener_(opener),
      settings_(settings) {
  // The pictures are painted in code, so this offer needs no picture files.
  imgENG->setPixmap(QPixmap::fromImage(OfferPicture(false)));
  imgITA->setPixmap(QPixmap::fromImage(OfferPicture(true)));
  using tvx::start::kOfferClose;
  using tvx::start::kOfferInstall;
  shapeClose = new TRegionShape(this, kOfferClose.name, kOfferClose.tag, kOfferClose.left, kOfferClose.top,
                                kOfferClose.width, kOfferClose.height);
  shapeInstall = new TRegionShape(this, kOfferInstall.name, kOfferInstall.tag, kOfferInstall.left, kOfferInstall.top,
                                  kOfferInstall.width, kOfferInstall.height);
  for (TRegionShape* shape : {shapeClose, shapeInstall}) {
    shape->setCursor(Screen::Cursor(kPointingHandCursor));
    shape->installEventFilter(this);
  }
}

void TfrmCompleteInstallation::shapeCloseMouseUp() { done(1); }

// Opens the page and leaves the offer on screen; only the close region ends it.
void TfrmCompleteInstallation::shapeInstallMouseUp() {
  OpenMakerPage(opener_, settings_.Page(tvx::pages::kCompleteInstallation));
}

bool TfrmCompleteInstallation::eventFilter(QObject* watched, QEvent* event) {
  if (IsLeftRelease(event)) {
    if (watched == shapeClose) shapeCloseMouseUp();
    if (watched == shapeInstall) shapeInstallMouseUp();
    if (watched == shapeClose || watched == shapeInstall) return true;
  }
  return QDialog::eventFilter(watched, event);
}
