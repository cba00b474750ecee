// The top bar: a painted picture with eleven invisible hot areas that light up from the highlighted
// strip and act as large buttons, the owner-drawn engine toolbar and the two pop-up menus.
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"

namespace {

// Left, top, width and height of the hot areas, by Tag.
constexpr int kAreas[11][4] = {{0, 2, 40, 40},   {40, 2, 40, 40},  {80, 2, 40, 40},  {120, 2, 40, 40},
                               {168, 2, 60, 40}, {236, 2, 40, 40}, {282, 2, 40, 40}, {334, 2, 40, 40},
                               {376, 2, 40, 40}, {418, 2, 40, 40}, {472, 4, 52, 40}};

// Handlers by Tag in the photo workspaces and in the album workspace; null for the two pop-ups.
constexpr const char* kPhotoHandlers[11] = {
    "mnuFileNewClick",     "mnuFileLoadClick",     "mnuFileSaveAsClick", "mnuFileExportImageClick",
    nullptr,               "mnuModifyUndoClick",   "mnuModifyRedoClick", nullptr,
    "mnuHelp_ManualsClick", "mnuHelp_InfoClick",   "mnuHelp_LearningCenterClick"};
// The index must match kPhotoHandlers and kAreas. Tag 4 has a handler here but opens the tools
// menu in the photo workspaces; tag 7 is a pop-up in both.
constexpr const char* kAlbumHandlers[11] = {
    "mnuPAFile_NewClick",   "mnuPAFile_OpenClick",   "mnuPAFile_SaveAsClick", "mnuPAFile_RenderPDFClick",
    "mnuPAObject_SelectClick", "mnuPAModify_UndoClick", "mnuPAModify_RedoClick", nullptr,
    "mnuHelp_ManualsClick", "mnuPAHelp_InfoClick",   "mnuHelp_LearningCenterClick"};

constexpr int kEngineButtonWidth = 63;
constexpr int kEngineButtonHeight = 48;
constexpr int kBarHeight = 44;

// The bar's picture widget.
class TTopPicture : public QWidget {
 public:
  // The picture is borrowed, not copied: it must outlive the widget, and changes made to it show
  // at the next repaint.
  TTopPicture(QWidget* parent, const QImage* picture) : QWidget(parent), picture_(picture) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, *picture_);
  }

 private:
  const QImage* picture_;
};

// The engine toolbar's buttons are drawn by the toolbar; the buttons themselves paint nothing.
class TEngineButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// Paints the background and then all four buttons in its own paint event. The buttons are children
// that draw nothing, so a change in their look needs a repaint of this widget.
class TEngineToolbar : public QWidget {
 public:
  TEngineToolbar(TframeMainTop* bar) : QWidget(bar), bar_(bar) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    bar_->toolbarEngineCustomDraw(p);
    for (QToolButton* b : {bar_->toolbutVersion, bar_->toolbut32, bar_->toolbut128, bar_->toolbutAcc})
      bar_->toolbarEngineCustomDrawButton(p, b);
  }

 private:
  TframeMainTop* bar_;
};

// Draws a 56 by 42 icon: a rounded plate with centred text on a transparent ground, in a lighter
// scheme when hot.
QImage EngineIcon(const char* text, bool hot) {
  QImage icon(56, 42, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setPen(Qt::NoPen);
  p.setBrush(hot ? QColor(0x70, 0x90, 0xB0) : QColor(0x50, 0x50, 0x50));
  p.drawRoundedRect(QRect(4, 4, 48, 34), 4, 4);
  p.setPen(hot ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
  p.drawText(QRect(4, 4, 48, 34), Qt::AlignCenter, text);
  return icon;
}

QImage StripPicture(QColor colour) {
  QImage strip(700, kBarHeight, QImage::Format_ARGB32);
  strip.fill(colour);
  return strip;
}

}  // namespace

// Builds the bar with plain grey pictures, so it works before LoadStrips replaces the strips. The
// widgets are created back to front: the picture first, then the hot areas above it, so a move
// reaches imgTop only where no area covers it.
void TframeMainTop::BuildTopBar() {
  TopPicture = QImage(1600, kBarHeight, QImage::Format_ARGB32);
  TopPicture.fill(QColor(0x48, 0x48, 0x48));
  PhotoStrip = AlbumStrip = StripPicture(QColor(0x48, 0x48, 0x48));
  PhotoStripHot = AlbumStripHot = StripPicture(QColor(0x60, 0x60, 0x60));
  imgTop = new TTopPicture(this, &TopPicture);
  imgTop->setObjectName("imgTop");
  imgTop->setGeometry(0, 0, 1600, kBarHeight);
  imgTop->setMouseTracking(true);
  imgTop->installEventFilter(this);
  for (int t = 0; t < 11; ++t) {
    auto* shape = new QWidget(this);
    shape->setObjectName(QString("shape%1").arg(t + 1));
    shape->setGeometry(kAreas[t][0], kAreas[t][1], kAreas[t][2], kAreas[t][3]);
    shape->setCursor(Qt::PointingHandCursor);
    // Without tracking, Qt sends moves only while a button is held, and the highlight would not
    // follow a plain hover.
    shape->setMouseTracking(true);
    shape->installEventFilter(this);
    // The tag ties an area to its rectangle, its handler and its slot in shapes, so all of them
    // must keep the same order.
    SetTag(shape, t);
    shapes[static_cast<size_t>(t)] = shape;
  }
  // -1 means that no area is lit.
  HotIndex = -1;

  toolbarEngine = new TEngineToolbar(this);
  toolbarEngine->setObjectName("toolbarEngine");
  toolbarEngine->setGeometry(530, 0, 4 * kEngineButtonWidth, kEngineButtonHeight);
  const char* names[4] = {"toolbutVersion", "toolbut32", "toolbut128", "toolbutAcc"};
  const char* texts[4] = {"32", "128", "ACC", "3"};  // by image index
  for (int i = 0; i < 4; ++i) {
    EngineIcons[static_cast<size_t>(i)] = EngineIcon(texts[i], false);
    EngineIconsHot[static_cast<size_t>(i)] = EngineIcon(texts[i], true);
  }
  // Maps button position to icon index: the first button uses icon 3, labelled "3", and the next
  // three use icons 0, 1 and 2, labelled "32", "128" and "ACC".
  const int images[4] = {3, 0, 1, 2};
  std::array<QToolButton*, 4> buttons{};
  for (int i = 0; i < 4; ++i) {
    auto* b = new TEngineButton(toolbarEngine);
    b->setObjectName(names[i]);
    b->setGeometry(i * kEngineButtonWidth, 0, kEngineButtonWidth, kEngineButtonHeight);
    b->setCheckable(true);
    b->setMouseTracking(true);
    b->installEventFilter(this);
    b->setAttribute(Qt::WA_Hover);
    SetTag(b, images[i]);
    buttons[static_cast<size_t>(i)] = b;
  }
  toolbutVersion = buttons[0];
  toolbut32 = buttons[1];
  toolbut128 = buttons[2];
  toolbutAcc = buttons[3];
  toolbutVersion->setChecked(true);
  toolbut32->setChecked(true);
  toolbut128->setEnabled(false);
  toolbutAcc->setEnabled(false);
  connect(toolbutVersion, &QToolButton::clicked, this, [this] { toolbutVersionClick(); });
  // A click toggles a checkable button, so it is checked again at once and cannot be switched off
  // by the user.
  connect(toolbut32, &QToolButton::clicked, this, [this] { toolbut32->setChecked(true); });

  popmenuTools = new QMenu(this);
  popmenuTools->setObjectName("popmenuTools");
  mnupopupToolsQuarnitZolbe = popmenuTools->addAction(QString());
  mnupopupToolsQuarnitZolbe->setObjectName("mnupopupToolsQuarnitZolbe");
  mnupopupToolsDrumbalYenk = popmenuTools->addAction(QString());
  mnupopupToolsDrumbalYenk->setObjectName("mnupopupToolsDrumbalYenk");
  popmenuTools->addSeparator();
  mnupopupToolsSefvirLontrak = popmenuTools->addAction(QString());
  mnupopupToolsSefvirLontrak->setObjectName("mnupopupToolsSefvirLontrak");
  connect(mnupopupToolsQuarnitZolbe, &QAction::triggered, this, [this] { mnupopupToolsQuarnitZolbeClick(); });
  connect(mnupopupToolsDrumbalYenk, &QAction::triggered, this, [this] { mnupopupToolsDrumbalYenkClick(); });
  popmenuLingue = new QMenu(this);
  popmenuLingue->setObjectName("popmenuLingue");
  // Held as a callable so that the way menus open can be replaced; shapeMouseUp tests it before
  // use. QMenu::popup returns without waiting for a choice.
  popup = [](QMenu* menu, QPoint at) { menu->popup(at); };
}

// Selects the strip pair for the workspace. The pointers refer to the member images, so pictures
// that LoadStrips assigns later are used without another call. Pixels already copied into
// TopPicture are not redrawn here.
void TframeMainTop::UseStrips(bool album) {
  CurrentStrip = album ? &AlbumStrip : &PhotoStrip;
  CurrentStripHot = album ? &AlbumStripHot : &PhotoStripHot;
}

void TframeMainTop::LoadStrips() {
  const std::pair<QImage*, const char*> files[] = {{&PhotoStrip, "gfx/barra_s.bmp"},
                                                   {&PhotoStripHot, "gfx/barra_a.bmp"},
                                                   {&AlbumStrip, "gfx/album_s.bmp"},
                                                   {&AlbumStripHot, "gfx/album_a.bmp"}};
  for (const auto& [strip, file] : files) {
    QImage picture = LoadInterfacePicture(file);
    // A picture that fails to load leaves the existing strip in place, so the bar can always be
    // drawn.
    if (!picture.isNull()) *strip = picture.convertToFormat(QImage::Format_ARGB32);
  }
}

// Copies one area from a strip into the bar's picture and repaints just that part. Strip and bar
// share coordinates, so the same rectangle is source and target: the area with tag 4 copies x 168
// to 227 onto itself.
void TframeMainTop::CopyArea(const QImage& from, const QWidget* area) {
  const QRect r = area->geometry();
  QPainter p(&TopPicture);
  // Source mode replaces the old pixels, alpha included; blending would let the previous state
  // show through a translucent strip.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(r.topLeft(), from, r);
  p.end();
  imgTop->update(r);
}

void TframeMainTop::shapeMouseMove(QWidget* sender) {
  if (!sender) return;
  const int32_t tag = static_cast<int32_t>(GetTag(sender));
  // Moves within the lit area end here, so neither the copying nor the hint is repeated for every
  // pixel.
  if (tag == HotIndex) return;
  CopyArea(*CurrentStripHot, sender);
  // Going from tag 2 to tag 5 lights area 5 above, restores area 2 here and then stores 5.
  // HotIndex must still hold the old tag at this point.
  if (HotIndex >= 0 && HotIndex < 11) CopyArea(*CurrentStrip, shapes[static_cast<size_t>(HotIndex)]);
  HotIndex = tag;
  if (showHint) showHint(sender);
}

// The pointer is on the bar but outside the hot areas: the lit area, if there is one, goes back to
// normal, and the hint is cleared in either case.
void TframeMainTop::imgTopMouseMove() {
  if (HotIndex >= 0 && HotIndex < 11) {
    CopyArea(*CurrentStrip, shapes[static_cast<size_t>(HotIndex)]);
    HotIndex = -1;
  }
  if (clearHint) clearHint();
}

// Turns a release on a hot area into a menu command by handler name, or into a pop-up menu where
// the table holds null. The workspace is looked up at each click, so the tables need no switching.
void TframeMainTop::shapeMouseUp(QWidget* sender, QPoint at) {
  if (!sender) return;
  const intptr_t tag = GetTag(sender);
  if (tag < 0 || tag > 10) return;
  const bool album = frmMain && frmMain->IsWorkspaceDown(wsPhotoAlbum);
  const char* handler = (album ? kAlbumHandlers : kPhotoHandlers)[tag];
  if (handler) {
    if (menuHandler) menuHandler(handler);
    return;
  }
  // Only tags 4 and 7 can get here, as all other entries have a handler.
  QMenu* menu = tag == 7 ? popmenuLingue : popmenuTools;
  if (popup) popup(menu, sender->mapToGlobal(at));
}

void TframeMainTop::toolbarEngineCustomDraw(QPainter& canvas) {
  const int w = toolbarEngine->width();
  canvas.drawImage(QRect(0, 0, w, kBarHeight), TopPicture, QRect(500, 0, w, kBarHeight));
}

void TframeMainTop::toolbarEngineCustomDrawButton(QPainter& canvas, QToolButton* button) {
  if (!button) return;
  const size_t image = static_cast<size_t>(GetTag(button));
  const bool hot = button->underMouse() && button->isEnabled();
  // A checked button keeps the hot icon even without the pointer, except while it is held down. A
  // disabled button never counts as hovered, but would still show the hot icon if it were checked.
  const bool useHot = hot || (!button->isDown() && button->isChecked());
  const QImage& icon = (useHot ? EngineIconsHot : EngineIcons)[image];
  const QRect r = button->geometry();
  // Disabled buttons are drawn at half strength. The opacity is reset after the icon because the
  // same painter goes on to the edge lines and the next button.
  if (!button->isEnabled()) canvas.setOpacity(0.5);
  canvas.drawImage(r.left(), 0, icon);
  canvas.setOpacity(1.0);
  canvas.setPen(Qt::white);
  // A white line on the left and a black one on the right give each button a raised edge; both
  // stop one pixel short of its top and bottom.
  canvas.drawLine(r.left(), r.top() + 1, r.left(), r.top() + r.height() - 2);
  canvas.setPen(Qt::black);
  canvas.drawLine(r.left() + r.width() - 1, r.top() + 1, r.left() + r.width() - 1, r.top() + r.height() - 2);
}

void TframeMainTop::toolbutMouseMove(QWidget* sender) {
  if (showHint) showHint(sender);
}

// Undoes the toggle of the click, so the version button stays checked.
void TframeMainTop::toolbutVersionClick() { toolbutVersion->setChecked(true); }

void TframeMainTop::mnupopupToolsQuarnitZolbeClick() {
  if (menuHandler) menuHandler("mnuToolsQuarnitZolbeClick");
}

void TframeMainTop::mnupopupToolsDrumbalYenkClick() {
  if (menuHandler) menuHandler("mnuToolsVazivIvudeClick");
}

// Sends mouse events from the picture, the engine buttons and the hot areas to their handlers. It
// does not consume them for the picture or the buttons, so the buttons still get their own clicks
// and hover state.
bool TframeMainTop::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (watched == imgTop) {
    if (type == QEvent::MouseMove) imgTopMouseMove();
    return false;
  }
  if (widget && widget->parent() == toolbarEngine) {
    if (type == QEvent::MouseMove && widget != toolbutVersion) toolbutMouseMove(widget);
    // The toolbar draws the hover look, so it has to be repainted when the pointer enters or
    // leaves a button.
    if (type == QEvent::Enter || type == QEvent::Leave) toolbarEngine->update();
    return false;
  }
  if (widget && std::find(shapes.begin(), shapes.end(), widget) != shapes.end()) {
    if (type == QEvent::MouseMove) shapeMouseMove(widget);
    else if (type == QEvent::MouseButtonRelease)
      shapeMouseUp(widget, static_cast<QMouseEvent*>(event)->position().toPoint());
  }
  return QFrame::eventFilter(watched, event);
}
