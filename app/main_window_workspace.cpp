// The workspace switch: which full-size panel covers the canvas, which accordion panels the right
// frame shows, which menu bar is installed, the side panel under the canvas and the hint line.
#include <QAbstractButton>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/browser/browser_panel.h"
#include "app/browser/folder_trees.h"
#include "app/browser/tree_view_thumb.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/outward/news_panel.h"
#include "app/version.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/mask_manager.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/vcl/events.h"

namespace {

constexpr int32_t kCmdSetViewProjectFlags = 11;
constexpr int32_t kCmdAssistenteUpdate = 65;
constexpr int32_t kCmdAssistenteView = 66;
constexpr int32_t kCmdHelperLabInit = 77;
constexpr int32_t kCmdScontornoNew = 119;
constexpr int32_t kCmdGetTransformApplied = 129;
constexpr int32_t kCmdGetTransformExist = 130;
constexpr int32_t kCmdSetTransformEnabled = 135;
constexpr int32_t kCmdFilterLabInit = 207;
constexpr TToolMode kToolModeTransform = 704;
constexpr int kSidePanelHeight = 200;

// The panels that cover the whole work area, one workspace each.
constexpr const char* kFullSizePanels[] = {"panelBrowser", "panelExif", "panelPrint", "panelBatch"};

// Keeps the shown full-size panel over the work area while it resizes.
class TWorkAreaWatcher : public QObject {
 public:
  TWorkAreaWatcher(QObject* parent, std::function<void()> onResize) : QObject(parent), onResize_(std::move(onResize)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) onResize_();
    return false;
  }

 private:
  std::function<void()> onResize_;
};

// The workspace buttons' hint line and their own drawing.
class TWorkspaceButtonWatcher : public QObject {
 public:
  TWorkspaceButtonWatcher(QObject* parent, TfrmMain* window) : QObject(parent), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      // Over a button its hint; over the bars and panels around the buttons, none.
      // A move a child passed on to its parent is not over the parent's own background.
      auto* widget = static_cast<QWidget*>(watched);
      if (qobject_cast<QToolButton*>(watched)) {
        window_->CommentoMouseMove(watched);
      } else if (!widget->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        window_->NoCommentoMouseMove();
      }
    }
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && event->type() == QEvent::Paint) return window_->toolbarMainCustomDrawButton(button);
    return false;
  }

 private:
  TfrmMain* window_;
};

}  // namespace

void TfrmMain::BuildWorkspaces() {
  BuildSideMenus();
  // The side panel below the work area, its splitter handle above it.
  auto* layout = panelMain->layout();
  layout->removeWidget(scrollboxMain);
  splitterLearning = new QSplitter(Qt::Vertical, panelMain);
  splitterLearning->setObjectName("splitterLearning");
  splitterLearning->setChildrenCollapsible(false);
  splitterLearning->addWidget(scrollboxMain);
  panelLearning = new QWidget;
  panelLearning->setObjectName("panelLearning");
  panelLearning->resize(panelLearning->width(), kSidePanelHeight);
  auto* sideLayout = new QVBoxLayout(panelLearning);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  splitterLearning->addWidget(panelLearning);
  splitterLearning->setStretchFactor(0, 1);
  static_cast<QVBoxLayout*>(layout)->insertWidget(0, splitterLearning, 1);
  // The Filter Lab editor joins them when it is built.
  QWidget** boxes[] = {&gbAlbum, &gbLearning, &gbText};
  const char* names[] = {"gbAlbum", "gbLearning", "gbText"};
  for (int i = 0; i < 3; ++i) {
    auto* box = new TMyGroupBox(panelLearning);
    box->setObjectName(names[i]);
    sideLayout->addWidget(box);
    box->hide();
    *boxes[i] = box;
  }
  panelLearning->hide();
  panelMain->installEventFilter(new TWorkAreaWatcher(this, [this] { LayoutFullSizePanels(); }));
  scrollboxMain->installEventFilter(new TWorkAreaWatcher(this, [this] { LayoutFullSizePanels(); }));

  // The hint line above the workspace buttons, the help picture at their right.
  BuildTopPanel();
  imgStampa = new QLabel(this);
  imgStampa->setObjectName("imgStampa");
  imgStampa->hide();
  // The cut-out workspace is hidden at start, the print workspace until File > Print shows it.
  SetWorkspaceButtonVisible(wsCutout, false);
  SetWorkspaceButtonVisible(wsPrinter, false);
  auto* buttonWatcher = new TWorkspaceButtonWatcher(this, this);
  for (QToolButton* button : workspaceButtons) {
    button->setMouseTracking(true);
    button->installEventFilter(buttonWatcher);
  }
  frameMainRight->setMouseTracking(true);
  frameMainRight->installEventFilter(buttonWatcher);
}

// A button on the toolbar shows or hides through its toolbar entry, which the toolbar's layout follows.
void TfrmMain::SetWorkspaceButtonVisible(TWorkspace workspace, bool on) {
  QToolButton* button = WorkspaceButton(workspace);
  if (!button) return;
  for (QAction* entry : toolbarMain->actions()) {
    if (toolbarMain->widgetForAction(entry) == button) entry->setVisible(on);
  }
  button->setVisible(on);
}

// The full-size panels are children of the main panel laid over the work area by hand.
void TfrmMain::ShowFullSizePanel(QWidget* panel) {
  if (panel->parentWidget() != panelMain) panel->setParent(panelMain);
  if (panelMain->layout()) panelMain->layout()->removeWidget(panel);
  panel->setProperty("tvxFullSize", true);
  panel->show();
  panel->raise();
  LayoutFullSizePanels();
}

void TfrmMain::LayoutFullSizePanels() {
  if (!splitterLearning) return;
  const QRect area(scrollboxMain->mapTo(panelMain, QPoint(0, 0)), scrollboxMain->size());
  for (const char* name : kFullSizePanels) {
    QWidget* panel = panelMain->findChild<QWidget*>(name);
    if (panel && panel->property("tvxFullSize").toBool()) panel->setGeometry(area);
  }
}

void TfrmMain::toolbutCategorieClick(QToolButton* sender) {
  for (const char* name : kFullSizePanels) {
    QWidget* panel = findChild<QWidget*>(name);
    if (!panel) continue;
    if (panel->parentWidget() == panelMain && panelMain->layout()) panelMain->layout()->removeWidget(panel);
    panel->setProperty("tvxFullSize", false);
    panel->hide();
    panel->resize(100, 100);
    panel->lower();
  }
  if (imgHelp) imgHelp->hide();
  if (panelInternetNews && !panelInternetNews->isHidden()) {
    panelInternetNews->hide();
    panelInternetNews->setEnabled(false);
    panelInternetNews->lower();
  }
  int32_t off = 0, on = 1;
  ExecuteCommand(kCmdSetViewProjectFlags, &off);
  ExecuteCommand(kCmdAssistenteView, &on);
  if (!sender) return;
  // The new button is down from here on (as a click leaves it), so the left list and the frames
  // built while leaving and entering follow the new workspace, also when a menu switches.
  for (QToolButton* button : workspaceButtons) button->setChecked(button == sender);

  // Leaving the current workspace; a click on the current button leaves and enters it again.
  switch (static_cast<TWorkspace>(GetTag(toolbarMain))) {
    case wsHelper:
      ExecuteCommand(kCmdAssistenteUpdate);
      RefreshLeftPanel(0);
      break;
    case wsFusion: {
      int32_t disabled = 0;
      ExecuteCommand(kCmdSetTransformEnabled, &disabled);
      if (GetToolMode() == kToolModeTransform) SetToolMode(0, 0);
      RefreshView(1, 0, 0);
      break;
    }
    case wsFilterLab:
      ShowSidePanel(nullptr);
      // The Helper menu comes back only with an image to work on.
      SetMenuEnabled("mnuHelper", gEngine && gEngine->HasImage() == 1);
      break;
    case wsPrinter:
      SetWorkspaceButtonVisible(wsPrinter, false);
      break;
    case wsPhotoAlbum:
      ShowMenuSet(false);
      ApplyTopFrameHints(0);
      ApplyLeftFrameTabs(0);
      SetToolMode(0, 0);
      frameMainTop->UseStrips(false);
      FormPaint();
      ShowSidePanel(nullptr);
      mnuZoomFitClick();
      RefreshView(1, 0, 0);
      RefreshLeftPanel(0);
      break;
    default:
      break;
  }

  const auto workspace = static_cast<TWorkspace>(GetTag(sender));
  auto showHelp = [this](int tag) {
    SetTag(imgHelp, tag);
    imgHelp->show();
  };
  auto fullSize = [this](const char* name) {
    if (QWidget* panel = findChild<QWidget*>(name)) ShowFullSizePanel(panel);
  };
  switch (workspace) {
    case wsBrowser:
      fullSize("panelBrowser");
      if (gThumbBrowser) gThumbBrowser->Refresh();
      break;
    case wsRetouch:
      frameMainRight->SelectWorkspacePanels(0);
      frameMainRight->SetPhotoBrush(-1);
      break;
    case wsArt:
      frameMainRight->SelectWorkspacePanels(1);
      frameMainRight->SetArtBrush(-1);
      break;
    case wsHelper: {
      CTavrix_Assistenti* masks = gEngine ? gEngine->GetMaskManager() : nullptr;
      if (masks && masks->GetMaskCount() == 0 &&
          AskUser(GetLangText(LANG_ERROR_YOUWANTANEWHELPER), GetProgramTitle(), mbYesNo) == mrYes) {
        if (QAction* item = MenuItem("mnuMask_New")) item->trigger();
      }
      if (showHelperColor) showHelperColor();
      frameMainRight->SelectWorkspacePanels(2);
      frameMainRight->SetHelperBrush(-1);
      break;
    }
    case wsFusion: {
      int32_t exists = 0, applied = 0;
      ExecuteCommand(kCmdGetTransformExist);
      if (CopyCommandResult(&exists, 4) == 1) {
        ExecuteCommand(kCmdGetTransformApplied);
        if (CopyCommandResult(&applied, 4) == 1) {
          auto* repeat = frameMainRight->findChild<QWidget*>("butFusionSimpleRepeat");
          const bool enable = exists != 0 && applied != 0;
          if (repeat) repeat->setEnabled(enable);
          if (exists != 0 && applied == 0) {
            ExecuteCommand(kCmdSetTransformEnabled, &exists);
            SetToolMode(kToolModeTransform, 0);
          }
        }
      }
      frameMainRight->SelectWorkspacePanels(3);
      RefreshView(1, 0, 0);
      break;
    }
    case wsCutout: {
      ExecuteCommand(kCmdScontornoNew);
      frameMainRight->SelectWorkspacePanels(4);
      int32_t cutoutFlags = 0x40;
      ExecuteCommand(kCmdSetViewProjectFlags, &cutoutFlags);
      RefreshView(1, 0, 0);
      break;
    }
    case wsPhotoOzm:
    case wsColor:
      showHelp(workspace);
      frameMainRight->SelectWorkspacePanels(workspace - 1);
      break;
    case wsFilterLab: {
      showHelp(wsFilterLab);
      SetMenuEnabled("mnuHelper", false);
      SetToolMode(0, 0);
      ExecuteCommand(kCmdFilterLabInit);
      int32_t noHelperView = 0;
      ExecuteCommand(kCmdAssistenteView, &noHelperView);
      butFilterLab_PreviewClick();
      ShowSidePanel(gbFilterLab);
      frameMainRight->SelectWorkspacePanels(7);
      break;
    }
    case wsExif:
      fullSize("panelExif");
      FillExifTable();
      frameMainRight->SelectWorkspacePanels(8);
      break;
    case wsPrinter:
      fullSize("panelPrint");
      // The print panel is the workspace's one panel: it opens with the workspace.
      frameMainRight->OpenInitialPanels(9);
      frameMainRight->SelectWorkspacePanels(9);
      RefreshView(0, 0, 0);
      break;
    case wsBatch:
      SetToolMode(0, 0);
      fullSize("panelBatch");
      break;
    case wsPhotoAlbum: {
      showHelp(wsPhotoAlbum);
      ApplyTopFrameHints(1);
      ApplyLeftFrameTabs(1);
      frameMainTop->UseStrips(true);
      FormPaint();
      ShowMenuSet(true);
      const bool open = gEngine && gEngine->IsAlbumOpen() == 1;
      EnableAlbumMenus(open ? 1 : 0);
      SetToolMode(0, 0);
      frameMainRight->SelectWorkspacePanels(11);
      if (!open) {
        if (QAction* item = MenuItem("mnuPAFile_New")) item->trigger();
      }
      mnuZoomFitClick();
      RefreshView(1, 0, 0);
      RefreshLeftPanel(0);
      break;
    }
    case wsHelperLab:
      ExecuteCommand(kCmdHelperLabInit);
      SetToolMode(0, 0);
      frameMainRight->SelectWorkspacePanels(12);
      break;
  }
  RefreshLeftPanel(1);
  SetTag(toolbarMain, workspace);
}

// Swaps the two sets of menus on the one menu bar.
void TfrmMain::ShowMenuSet(bool album) {
  if (album == albumMenusShown_) return;
  QMenuBar* bar = menuBar();
  if (album) {
    menuMainActions_.clear();
    for (QAction* action : bar->actions()) menuMainActions_.push_back(action);
  }
  for (QAction* action : bar->actions()) bar->removeAction(action);
  for (QAction* action : album ? menuPhotoAlbumActions_ : menuMainActions_) bar->addAction(action);
  albumMenusShown_ = album;
}

void TfrmMain::ShowSidePanel(QWidget* groupBox) {
  bool shown = false;
  for (QWidget* box : {static_cast<QWidget*>(gbFilterLab), gbAlbum, gbLearning, gbText}) {
    if (!box) continue;
    box->lower();
    box->hide();
    if (box == groupBox) shown = true;
  }
  if (shown) {
    groupBox->raise();
    groupBox->show();
    panelLearning->show();
    // A panel shown for the first time takes its design height from the work area.
    const QList<int> sizes = splitterLearning->sizes();
    if (sizes.size() == 2 && sizes[1] < 40) {
      const int total = sizes[0] + sizes[1];
      splitterLearning->setSizes({std::max(total - kSidePanelHeight, 0), std::min(kSidePanelHeight, total)});
    }
    panelLearningResize();
  } else {
    panelLearning->hide();
  }
}

// The lesson, the Filter Lab's seven slots with their arrows and buttons, or the album library,
// laid out in the side panel's current size.
void TfrmMain::panelLearningResize() {
  auto child = [](QWidget* box, const char* name) { return box->findChild<QWidget*>(name); };
  if (!gbLearning->isHidden()) {
    const int w = gbLearning->width(), h = gbLearning->height();
    QWidget* browser = child(gbLearning, "browserLearning");
    QWidget* step = child(gbLearning, "tbLearningStep");
    QWidget* prev = child(gbLearning, "imgPrev");
    QWidget* next = child(gbLearning, "imgNext");
    QWidget* home = child(gbLearning, "imgHome");
    QWidget* closer = child(gbLearning, "imgClose");
    if (browser && step && prev && next) {
      browser->setGeometry(next->width() + 4, 4, w - 2 * next->width() - 8, h - step->height() - 12);
      step->setGeometry(browser->x(), browser->y() + browser->height() + 2, browser->width(), step->height());
      prev->move(4, h - prev->height() - 4);
      next->move(w - next->width() - 4, prev->y());
      if (home) home->move(prev->x(), 4);
      if (closer) closer->move(next->x(), 4);
    }
  }
  if (gbFilterLab && !gbFilterLab->isHidden()) FilterLabPanelResize();
  if (!gbAlbum->isHidden()) {
    const int w = gbAlbum->width(), h = gbAlbum->height();
    QWidget* closer = child(gbAlbum, "imgAlbumClose");
    QWidget* list = child(gbAlbum, "listviewPhotoAlbum");
    if (closer) closer->move(w - closer->width() - 4, 8);
    if (closer && list) list->setGeometry(4, 8, w - closer->width() - 4, h - 12);
  }
}

// The seven kinds of control whose hint the line shows; a class derived from one of them is not
// one of them.
void TfrmMain::CommentoMouseMove(QObject* sender) {
  static const QMetaObject* const kHinted[] = {&QToolButton::staticMetaObject, &QLabel::staticMetaObject,
                                               &TMyStaticText::staticMetaObject, &QTreeWidget::staticMetaObject};
  QString text;
  if (sender) {
    for (const QMetaObject* kind : kHinted) {
      if (sender->metaObject() == kind) {
        if (sender->isWidgetType()) text = static_cast<QWidget*>(sender)->statusTip();
        break;
      }
    }
  }
  if (lblCommento) lblCommento->setText(text);
}

void TfrmMain::NoCommentoMouseMove() {
  if (lblCommento) lblCommento->clear();
}

QImage ComposeTopBar(const QImage& strip, int width) {
  QImage bar(std::max(width, 1), 44, QImage::Format_ARGB32);
  bar.fill(Qt::black);
  if (strip.isNull()) return bar;
  QPainter painter(&bar);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QRect(0, 0, 550, 44), strip, QRect(0, 0, 550, 44));
  for (int i = 0; i <= (width - 550) / 100 + 1; ++i) {
    painter.drawImage(QRect(550 + 150 * i, 0, 150, 44), strip, QRect(550, 0, 150, 44));
  }
  return bar;
}

// The top frame's one picture from its current strip. It covers the frame and never gets narrower
// than the bar was made, so the hot areas and the engine toolbar always find their part of it.
void TfrmMain::FormPaint() {
  QWidget* image = frameMainTop->imgTop;
  image->resize(std::max(frameMainTop->width(), image->width()), image->height());
  frameMainTop->TopPicture = ComposeTopBar(*frameMainTop->CurrentStrip, image->width());
  image->update();
  frameMainTop->toolbarEngine->update();
}
