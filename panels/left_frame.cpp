// The left frame: two tabs over the list of helper masks / eraser layers (photo workspaces) or album
// pages / page objects (album workspace), the painted strip of four command buttons, and the list's
// selection, renaming and, in the album, reordering by drag and drop.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "language/text_ids.h"

namespace {

constexpr TColor kFrameColour = 0x3E3E3E;
constexpr int kStripWidth = 151;
constexpr int kStripHeight = 22;
constexpr QRgb kIconColour = 0xFFB4B4B4;
constexpr QRgb kIconHotColour = 0xFFFFC83C;

// Red comes from the low byte: 0x0EC2FF gives red 0xFF, green 0xC2, blue 0x0E. QRgb constants such
// as kIconColour have red and blue the other way round and must not be passed here.
QColor ColourOf(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The strip's icon k (0 new, 1 clone, 2 delete, 3 switch on, 4 switch off) on a transparent 20 x 20.
QImage CommandIcon(int k, bool hot) {
  QImage icon(20, 20, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  const QColor colour = QColor::fromRgba(hot ? kIconHotColour : kIconColour);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  switch (k) {
    case 0:  // a plus
      p.drawRect(9, 3, 2, 14);
      p.drawRect(3, 9, 14, 2);
      break;
    case 1:  // two sheets
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(colour, 2));
      p.drawRect(3, 3, 10, 10);
      p.drawRect(8, 8, 9, 9);
      break;
    case 2:  // a cross
      p.setPen(QPen(colour, 2));
      p.drawLine(4, 4, 15, 15);
      p.drawLine(15, 4, 4, 15);
      break;
    case 3:  // switched off: a ring
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(colour, 2));
      p.drawEllipse(4, 4, 12, 12);
      break;
    default:  // switched on: a disc
      p.drawEllipse(4, 4, 12, 12);
      break;
  }
  return icon;
}

QImage TabPicture(bool active) {
  QImage tab(76, 26, QImage::Format_ARGB32);
  tab.fill(Qt::transparent);
  QPainter p(&tab);
  p.setPen(Qt::NoPen);
  p.setBrush(active ? QColor(0x5A, 0x5A, 0x5A) : QColor(0x30, 0x30, 0x30));
  // The rectangle is 30 high on a picture of 26, so the lower rounded corners fall outside and the
  // tab ends in a straight edge. The inactive tab starts 4 pixels lower, the same step SelectTab
  // gives its caption.
  p.drawRoundedRect(QRect(0, active ? 0 : 4, 76, 30), 5, 5);
  return tab;
}

}  // namespace

// The node stores the bare address of its item and does not own it. Storing it in a node of the
// tree also emits itemChanged, which the editedNode_ test in BuildLeftFrame filters out.
void TframeMainLeft::SetNodeItem(QTreeWidgetItem* node, void* item) {
  if (node) node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
}

void* TframeMainLeft::NodeItem(const QTreeWidgetItem* node) {
  // A node without stored data gives nullptr as well, because an empty QVariant converts to 0.
  return node ? reinterpret_cast<void*>(node->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void TframeMainLeft::BuildLeftFrame() {
  setFixedWidth(160);
  // A QRect made from two points includes both corners, so x from 0 to 19 is 20 pixels, the width
  // of an icon. Drawing and CommandAt share these rectangles, which keeps the picture and the
  // clickable areas in step.
  CommandRects = {QRect(QPoint(0, 2), QPoint(19, 21)), QRect(QPoint(28, 2), QPoint(47, 21)),
                  QRect(QPoint(56, 2), QPoint(75, 21)), QRect(QPoint(124, 2), QPoint(143, 21))};
  // Plain icons go to 0 to 4 and highlighted ones to 5 to 9: the delete cross under the mouse is 5
  // * 1 + 2 = 7.
  for (int hover = 0; hover < 2; ++hover)
    for (int k = 0; k < 5; ++k) CommandIcons[static_cast<size_t>(5 * hover + k)] = CommandIcon(k, hover == 1);
  TabActive = TabPicture(true);
  TabInactive = TabPicture(false);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  panelLeftLayerOption = new QWidget(this);
  panelLeftLayerOption->setObjectName("panelLeftLayerOption");
  panelLeftLayerOption->setFixedHeight(26);
  const auto tab = [this](const char* picture, const char* label, int left) {
    auto* image = new QLabel(panelLeftLayerOption);
    image->setObjectName(picture);
    image->setGeometry(left, 0, 76, 26);
    image->setCursor(Qt::PointingHandCursor);
    image->installEventFilter(this);
    auto* caption = new QLabel(panelLeftLayerOption);
    caption->setObjectName(label);
    caption->setGeometry(left + 4, 5, 68, 16);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setCursor(Qt::PointingHandCursor);
    caption->installEventFilter(this);
    return std::pair{image, caption};
  };
  std::tie(imgAssistente, lblAssistente) = tab("imgAssistente", "lblAssistente", 2);
  std::tie(imgEraser, lblEraser) = tab("imgEraser", "lblEraser", 80);
  column->addWidget(panelLeftLayerOption);
  panelLeftFastComand = new QWidget(this);
  panelLeftFastComand->setObjectName("panelLeftFastComand");
  panelLeftFastComand->setFixedHeight(kStripHeight + 4);
  imgUtility = new QLabel(panelLeftFastComand);
  imgUtility->setObjectName("imgUtility");
  imgUtility->setGeometry(4, 2, kStripWidth, kStripHeight);
  imgUtility->setMouseTracking(true);
  imgUtility->installEventFilter(this);
  column->addWidget(panelLeftFastComand);
  panelLeft = new QWidget(this);
  panelLeft->setObjectName("panelLeft");
  panelLeft->setMouseTracking(true);
  panelLeft->installEventFilter(this);
  auto* listLayout = new QVBoxLayout(panelLeft);
  listLayout->setContentsMargins(0, 0, 0, 0);
  treeviewLeft->setParent(panelLeft);
  listLayout->addWidget(treeviewLeft);
  column->addWidget(panelLeft, 1);

  treeviewLeft->setIconSize(QSize(48, 48));
  treeviewLeft->setIndentation(51);
  treeviewLeft->setRootIsDecorated(false);
  treeviewLeft->setMouseTracking(true);
  treeviewLeft->setDragEnabled(true);
  treeviewLeft->setAcceptDrops(true);
  treeviewLeft->setDragDropMode(QAbstractItemView::DragDrop);
  // Renaming has to start in treeviewLeftDblClick, which records the node in editedNode_. An edit
  // begun by the view itself would skip that, and the new name would not be sent.
  treeviewLeft->setEditTriggers(QAbstractItemView::NoEditTriggers);
  treeviewLeft->viewport()->installEventFilter(this);
  connect(treeviewLeft, &QTreeWidget::itemClicked, this, [this] { treeviewLeftClick(); });
  connect(treeviewLeft, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
    // itemChanged reports changes of icons, flags and data as well as texts, so only the node
    // being renamed counts. The field is cleared before the command runs, so that a change caused
    // by the rename is not taken for a second one.
    if (node != editedNode_) return;
    editedNode_ = nullptr;
    treeviewLeftEdited(node, node->text(0));
  });

  execute = [](int32_t id, void* p1, void* p2) { return frmMain ? frmMain->ExecuteCommand(id, p1, p2) : nullptr; };
  // Needs the tab pictures and all four labels from above. It paints the tabs and sets the tag but
  // does not ask for the list to be refilled.
  SelectTab(0);
  DrawCommandStrip(imgUtility, 0, 0, QPoint(-1, -1));
}

void TframeMainLeft::LoadTabPictures() {
  for (const auto& [tab, file] : {std::pair{&TabActive, "gfx/tabs/tab_a.bmp"}, std::pair{&TabInactive, "gfx/tabs/tab_s.bmp"}}) {
    QImage picture = LoadInterfacePicture(file);
    // A picture that cannot be loaded leaves the tab drawn by TabPicture in use.
    if (picture.isNull()) continue;
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
      // Pixels of the key colour become transparent. An opaque one reads 0xFFFFC20E, so alpha is
      // masked off before the comparison; the conversion to ARGB32 above is what allows the row to
      // be read as QRgb.
      for (int x = 0; x < picture.width(); ++x)
        if ((row[x] & 0xFFFFFF) == 0xFFC20E) row[x] = 0;  // TColor 0x0EC2FF
    }
    *tab = picture;
  }
  // The labels still show the old pixmaps, so the open tab is selected again.
  SelectTab(IsHelperTab() ? 0 : 1);
}

// The open tab is kept in the tag of panelLeftLayerOption, written by SelectTab: 0 for the first,
// 1 for the second. In the album workspace a result of 1 means the pages, not the helper masks.
int32_t TframeMainLeft::IsHelperTab() const { return GetTag(panelLeftLayerOption) == 0 ? 1 : 0; }

void TframeMainLeft::DrawFastCommandStrip(QLabel* image, int32_t state) {
  // State and album mode are stored because later redraws, hints and clicks on the strip use the
  // stored values and do not ask again. The point (-1, -1) lies in no button, so nothing is
  // highlighted.
  StripState = state;
  AlbumMode = frmMain && frmMain->IsWorkspaceDown(wsPhotoAlbum) ? 1 : 0;
  DrawCommandStrip(image, state, AlbumMode, QPoint(-1, -1));
}

void TframeMainLeft::DrawCommandStrip(QLabel* image, int32_t state, int32_t albumMode, QPoint point) {
  if (!image) return;
  QImage strip(kStripWidth, kStripHeight, QImage::Format_ARGB32);
  strip.fill(ColourOf(kFrameColour));
  QPainter painter(&strip);
  const bool firstTab = IsHelperTab() == 1;
  const auto draw = [&](int button, int k) {
    const QRect& r = CommandRects[static_cast<size_t>(button)];
    const int hover = r.contains(point) ? 1 : 0;
    painter.drawImage(r.topLeft(), CommandIcons[static_cast<size_t>(5 * hover + k)]);
  };
  draw(0, 0);
  // Clone is left out only for eraser layers. The on/off button below is drawn only for helper
  // masks, and its icon is 4 when state is set, otherwise 3.
  if (firstTab || albumMode) draw(1, 1);
  draw(2, 2);
  if (firstTab && !albumMode) draw(3, state ? 4 : 3);
  painter.end();
  image->setPixmap(QPixmap::fromImage(strip));
}

int TframeMainLeft::CommandAt(int32_t x, int32_t y) const {
  // A rectangle is reported even when its button is not drawn, so callers must sort such hits out
  // themselves. The point 30, 10 is button 1; 22, 10 lies in the gap and gives -1.
  for (int i = 0; i < 4; ++i)
    if (CommandRects[static_cast<size_t>(i)].contains(x, y)) return i;
  return -1;
}

void TframeMainLeft::ShowCommandHint(QWidget* control, int32_t x, int32_t y) {
  if (AlbumMode) return;
  const bool firstTab = IsHelperTab() == 1;
  int textId = 0;
  switch (CommandAt(x, y)) {
    case 0: textId = firstTab ? LANG_LEFTFRAME_NEWHELPER_TP : LANG_LEFTFRAME_NEWERASER_TP; break;
    case 1: textId = firstTab ? LANG_LEFTFRAME_CLONEHELPER_TP : 0; break;
    case 2: textId = firstTab ? LANG_LEFTFRAME_DELETEHELPER_TP : LANG_LEFTFRAME_DELETEERASER_TP; break;
    // The hint names what a click will do, not the present state, and must agree with the handler
    // imgUtilityMouseUp picks for the same StripState.
    case 3: textId = firstTab ? (StripState ? LANG_LEFTFRAME_DISABLEDHELPER_TP : LANG_LEFTFRAME_ENABLEDHELPER_TP) : 0; break;
    default: break;
  }
  const QString text = textId && frmMain ? QString::fromUtf8(frmMain->GetLangText(static_cast<int16_t>(textId))) : QString();
  if (control) control->setCursor(textId ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (showHint) showHint(text);
}

void TframeMainLeft::imgUtilityMouseMove(int32_t x, int32_t y) {
  DrawCommandStrip(imgUtility, StripState, AlbumMode, QPoint(x, y));
  ShowCommandHint(imgUtility, x, y);
}

void TframeMainLeft::imgUtilityMouseUp(int32_t x, int32_t y) {
  const int button = CommandAt(x, y);
  if (button < 0 || !menuHandler) return;
  // Rows: new, clone, delete, on/off; columns: photo first tab, photo second tab, album first, second.
  static constexpr const char* kHandlers[4][4] = {
      {"mnuMask_NewClick", "mnuEraser_NewClick", "mnuPAPages_InsertClick", "mnuPAObject_AddClick"},
      {"mnuMask_CloneClick", nullptr, "mnuPAPages_CloneClick", "mnuPAObject_CloneClick"},
      {"mnuMask_DeleteClick", "mnuEraser_DeleteClick", "mnuPAPages_DeleteClick", "mnuPAObject_DeleteClick"},
      {nullptr, nullptr, nullptr, nullptr},
  };
  // The second tab of the album gives 2 + 1 = 3, so delete there calls mnuPAObject_DeleteClick. A
  // null entry, such as clone for eraser layers, makes the click do nothing.
  const int column = (AlbumMode ? 2 : 0) + (IsHelperTab() ? 0 : 1);
  if (button == 3) {
    if (column == 0) menuHandler(StripState ? "mnuMask_DisabledClick" : "mnuMask_EnabledClick");
    return;
  }
  if (const char* name = kHandlers[button][column]) menuHandler(name);
}

// Runs when the mouse moves over the list or its panel: the strip gets no move events there, so
// its last highlight has to be removed from here.
void TframeMainLeft::panelLeftMouseMove() { DrawCommandStrip(imgUtility, StripState, AlbumMode, QPoint(-1, -1)); }

void TframeMainLeft::FrameResize() { DrawFastCommandStrip(imgUtility, 0); }

void TframeMainLeft::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FrameResize();
}

void TframeMainLeft::SelectTab(int32_t tab) {
  QLabel* activeImage = tab == 0 ? imgAssistente : imgEraser;
  QLabel* inactiveImage = tab == 0 ? imgEraser : imgAssistente;
  QLabel* activeLabel = tab == 0 ? lblAssistente : lblEraser;
  QLabel* inactiveLabel = tab == 0 ? lblEraser : lblAssistente;
  activeImage->setPixmap(QPixmap::fromImage(TabActive));
  inactiveImage->setPixmap(QPixmap::fromImage(TabInactive));
  activeLabel->setStyleSheet("color: #ffffff");
  activeLabel->move(activeLabel->x(), 5);
  inactiveLabel->setStyleSheet("color: #808080");
  inactiveLabel->move(inactiveLabel->x(), 9);
  // Captions and tab pictures are siblings in one parent; raising the captions keeps them in
  // front.
  activeLabel->raise();
  inactiveLabel->raise();
  SetTag(panelLeftLayerOption, tab);
}

void TframeMainLeft::imgAssistenteClick() {
  SelectTab(0);
  if (refreshLeftPanel) refreshLeftPanel(0);
}

void TframeMainLeft::imgEraserClick() {
  SelectTab(1);
  if (refreshLeftPanel) refreshLeftPanel(0);
}

void TframeMainLeft::treeviewLeftClick() {
  QTreeWidgetItem* node = treeviewLeft->currentItem();
  if (!node || !execute) return;
  // The workspace and the tab decide which command receives the item: 249 for album pages, 255 for
  // page objects, 100 for eraser layers and 57 for helper masks.
  void* item = NodeItem(node);
  const bool firstTab = IsHelperTab() == 1;
  if (AlbumMode && firstTab) {
    execute(249, item, nullptr);
    int32_t flags = 0;
    execute(11, &flags, nullptr);
    // The cover has its own view.
    const CommandResult isCover = execute(237, item, nullptr);
    int32_t cover = 0;
    // The answer is a pointer to raw bytes; memcpy reads the integer without relying on its
    // alignment. A null answer counts as an ordinary page.
    if (isCover) std::memcpy(&cover, isCover, sizeof cover);
    if (cover && menuHandler) menuHandler("mnuPACover_ViewClick");
  } else if (AlbumMode) {
    execute(255, item, nullptr);
  } else if (!firstTab) {
    execute(100, item, nullptr);
  } else {
    // Stores the strokes still held in the work layer, as the helper tools do with kCmdMaskUpdate.
    // It has to run before 57 moves on to the clicked mask.
    if (frmMain && frmMain->IsWorkspaceDown(wsHelper)) execute(65, nullptr, nullptr);
    execute(57, item, nullptr);
  }
  // Neither node nor item is used after this call, so the callback is free to rebuild the list.
  if (refreshLeftPanel) refreshLeftPanel(1);
  if (frmMain && frmMain->IsWorkspaceDown(wsFilterLab)) {
    // Command 66 is on for this one redraw and off again before the preview starts; the three
    // steps depend on their order.
    int32_t on = 1;
    execute(66, &on, nullptr);
    frmMain->RefreshView(1, 0, 1);
    int32_t off = 0;
    execute(66, &off, nullptr);
    if (menuHandler) menuHandler("butFilterLab_PreviewClick");
  } else if (frmMain) {
    frmMain->RefreshView(1);
  }
}

void TframeMainLeft::treeviewLeftDblClick(QPoint at) {
  QTreeWidgetItem* node = treeviewLeft->itemAt(at);
  if (!node) return;
  treeviewLeft->setCurrentItem(node);
  // The flags are changed before editedNode_ is set: setFlags emits itemChanged too, and the
  // handler would take it for a finished edit and send the old name.
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  editedNode_ = node;
  treeviewLeft->editItem(node, 0);
}

void TframeMainLeft::treeviewLeftEdited(QTreeWidgetItem* node, const QString& text) {
  if (!node || !execute) return;
  const bool firstTab = IsHelperTab() == 1;
  const int32_t id = AlbumMode ? (firstTab ? 251 : 268) : (firstTab ? 58 : 101);
  // The command gets a pointer into this local UTF-8 copy, so the array has to live until execute
  // returns.
  QByteArray name = text.toUtf8();
  execute(id, NodeItem(node), name.data());
}

// Only a drag that started in this same list is accepted, and only in the album; the photo
// workspaces have no reordering.
bool TframeMainLeft::treeviewLeftDragOver(QObject* source) const { return AlbumMode && source == treeviewLeft; }

void TframeMainLeft::treeviewLeftDragDrop(QObject* source, QPoint at) {
  if (!treeviewLeftDragOver(source) || !execute) return;
  QTreeWidgetItem* target = treeviewLeft->itemAt(at);
  // The node that was dragged moves to the target's place (not whatever page happens to be current).
  QTreeWidgetItem* dragged = draggedNode_ ? draggedNode_ : treeviewLeft->currentItem();
  // Cleared before the checks below, so that a refused drop leaves no node behind for the next
  // one. A drop on empty space or on the dragged node itself changes nothing.
  draggedNode_ = nullptr;
  if (!target || !dragged || dragged == target) return;
  void* moved = NodeItem(dragged);
  if (!moved) return;
  execute(IsHelperTab() ? 245 : 266, moved, NodeItem(target));
  if (refreshLeftPanel) refreshLeftPanel(0);
  if (frmMain) frmMain->RefreshView(1);
}

bool TframeMainLeft::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == imgUtility) {
    if (type == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      imgUtilityMouseMove(at.x(), at.y());
    } else if (type == QEvent::MouseButtonRelease) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      imgUtilityMouseUp(at.x(), at.y());
    }
    // The label still gets its events; the tab clicks below are consumed instead.
    return false;
  }
  if (type == QEvent::MouseButtonRelease && (watched == imgAssistente || watched == lblAssistente)) {
    imgAssistenteClick();
    return true;
  }
  if (type == QEvent::MouseButtonRelease && (watched == imgEraser || watched == lblEraser)) {
    imgEraserClick();
    return true;
  }
  if (watched == panelLeft && type == QEvent::MouseMove) panelLeftMouseMove();
  if (watched == treeviewLeft->viewport()) {
    switch (type) {
      case QEvent::MouseMove: panelLeftMouseMove(); break;
      case QEvent::MouseButtonPress:
        // Remembered at the press because the current item may be a different one by the time of
        // the drop.
        draggedNode_ = treeviewLeft->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
      case QEvent::MouseButtonDblClick:
        treeviewLeftDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (treeviewLeftDragOver(drag->source())) drag->acceptProposedAction();
        else drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        treeviewLeftDragDrop(drop->source(), drop->position().toPoint());
        // After a drag that ends as a move, the Qt view removes the source rows itself. Reporting
        // IgnoreAction prevents that: the command has already done the reordering, and
        // refreshLeftPanel brings the list up to date.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
      }
      default: break;
    }
  }
  return QFrame::eventFilter(watched, event);
}
