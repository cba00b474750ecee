// The window's hook-ups to its frames and panels: the top bar's picture follows the top frame's
// width; the top panel under the top bar holds the hint line, its picture and the top progress bar,
// the help picture and the workspace buttons in three rows, laid out by hand as the panel and the bar
// resize; moves over bare panels empty the hint line.
#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QToolBar>
#include <cstdlib>
#include <functional>

#include "app/frames.h"
#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "controls/my_progress_bar.h"
#include "panels/batch_panel.h"

namespace {

constexpr int kHintHeight = 32;

// The workspace buttons in bar order; a row ends after the helper and the Filter Lab buttons.
constexpr TWorkspace kButtonOrder[14] = {wsBrowser,   wsBatch,  wsRetouch,  wsArt,       wsHelper,
                                         wsFusion,    wsCutout, wsPhotoOzm, wsColor,     wsFilterLab,
                                         wsHelperLab, wsExif,   wsPrinter,  wsPhotoAlbum};

// Calls `onMove` for a move over the watched widget's own background, `onResize` after a resize.
class TTopPanelWatcher : public QObject {
 public:
  TTopPanelWatcher(QObject* parent, std::function<void()> onMove, std::function<void()> onResize = {})
      : QObject(parent), onMove_(std::move(onMove)), onResize_(std::move(onResize)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && onMove_) {
      // A move a child passed on to its parent is not over the parent's background.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (!static_cast<QWidget*>(watched)->childAt(at)) onMove_();
    } else if (event->type() == QEvent::Resize && onResize_) {
      onResize_();
    }
    return false;
  }

 private:
  std::function<void()> onMove_, onResize_;
};

void Watch(QWidget* widget, QObject* watcher) {
  widget->setMouseTracking(true);
  widget->installEventFilter(watcher);
}

}  // namespace

void TfrmMain::BuildWindowWiring() {
  frameMainTop->UseStrips(false);
  Watch(frameMainTop, new TTopPanelWatcher(this, {}, [this] { FormPaint(); }));
  FormPaint();
  // Moves over the work area's bare panels empty the hint line.
  for (const char* name :
       {"panelMain", "scrollboxMain", "panelLearning", "panelBrowser", "panelExif", "panelPrint", "panelBatch"}) {
    if (auto* panel = findChild<QWidget*>(name))
      Watch(panel, new TTopPanelWatcher(this, [this] { NoCommentoMouseMove(); }));
  }
  // The album workspace's Help > About shows the about box in its album form.
  showAlbumAbout = [this] { ShowAbout(1); };
  // The helper workspace shows the helper colour; the batch page shares the modify panel's anchor.
  showHelperColor = [this] { frameMainRight->ShowHelperColor(); };
  if (panelBatch) {
    panelBatch->showAnchorIcons = [this] { frameMainRight->ShowAnchorIcons(); };
    panelBatch->anchorClick = [this](QObject* sender) { frameMainRight->imgSizePosClick(sender); };
    panelBatch->currentAnchor = [this] { return static_cast<int32_t>(frameMainRight->Anchor); };
  }
}

void TfrmMain::BuildTopPanel() {
  panelTop = new QWidget(this);
  panelTop->setObjectName("panelTop");
  panelTop->setAutoFillBackground(true);
  QPalette palette = panelTop->palette();
  palette.setColor(QPalette::Window, ToQColor(0x3E3E3E));
  panelTop->setPalette(palette);
  static_cast<QBoxLayout*>(centralWidget()->layout())->insertWidget(1, panelTop);
  lblCommento = new QLabel(panelTop);
  lblCommento->setObjectName("lblCommento");
  lblCommento->resize(lblCommento->width(), kHintHeight);
  imgCommento = new QLabel(panelTop);
  imgCommento->setObjectName("imgCommento");
  imgCommento->resize(0, kHintHeight);
  // The top progress bar lies over the hint line while a long album operation runs.
  pbTop = new TMyProgressBar(panelTop);
  pbTop->setObjectName("pbTop");
  pbTop->resize(pbTop->width(), 24);
  pbTop->hide();
  imgHelp = new QLabel(panelTop);
  imgHelp->setObjectName("imgHelp");
  imgHelp->setPixmap(QPixmap::fromImage(LoadInterfacePicture("gfx/help.b_")));
  imgHelp->setFixedSize(32, 32);
  imgHelp->hide();

  // The fourteen buttons in their rows; a hidden button leaves no gap in its row.
  toolbarMain->setParent(panelTop);
  toolbarMainRows = new QWidget(toolbarMain);
  toolbarMainRows->setObjectName("toolbarMainRows");
  auto* rows = new QVBoxLayout(toolbarMainRows);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  QHBoxLayout* row = nullptr;
  for (TWorkspace workspace : kButtonOrder) {
    if (!row) {
      row = new QHBoxLayout;
      row->setSpacing(0);
      rows->addLayout(row);
    }
    row->addWidget(WorkspaceButton(workspace));
    if (workspace == wsHelper || workspace == wsFilterLab || workspace == kButtonOrder[13]) {
      row->addStretch(1);
      row = nullptr;
    }
  }
  toolbarMain->addWidget(toolbarMainRows);
  toolbarMain->show();

  Watch(panelTop, new TTopPanelWatcher(
                      this, [this] { NoCommentoMouseMove(); }, [this] { panelTopResize(); }));
  // The bar sizes itself to its rows; it stays as wide as the panel.
  Watch(toolbarMain, new TTopPanelWatcher(
                         this, [this] { toolbarMainMouseMove(); },
                         [this] {
                           toolbarMainResize();
                           if (toolbarMain->width() != panelTop->width()) panelTopResize();
                         }));
  Watch(toolbarMainRows, new TTopPanelWatcher(this, [this] { toolbarMainMouseMove(); }));
  Watch(imgCommento, new TTopPanelWatcher(this, [this] { imgCommentoMouseMove(); }));
  Watch(lblCommento, new TTopPanelWatcher(this, [this] { lblCommentoMouseMove(); }));
  panelTopResize();
  toolbarMainResize();
}

void TfrmMain::panelTopResize() {
  const int w = panelTop->width();
  lblCommento->setGeometry(0, 0, w, kHintHeight);
  imgCommento->move(2, -6);
  const int left = imgCommento->width();
  pbTop->setGeometry(left, 4, std::max(0, lblCommento->width() - left - 4), pbTop->height());
  imgHelp->move(w - imgHelp->width() - 2, 0);
  toolbarMain->setGeometry(0, lblCommento->height() + 2, w, toolbarMain->sizeHint().height());
}

// The panel grows or shrinks with the bar's rows, but not for a few pixels.
void TfrmMain::toolbarMainResize() {
  const int a = toolbarMain->height() + lblCommento->height();
  if (std::abs(a - panelTop->height()) > 8) panelTop->setFixedHeight(a + 2);
}

void TfrmMain::toolbarMainMouseMove() { frameMainTop->imgTopMouseMove(); }

void TfrmMain::imgCommentoMouseMove() { frameMainTop->imgTopMouseMove(); }

void TfrmMain::lblCommentoMouseMove() { frameMainTop->imgTopMouseMove(); }

void TfrmMain::PlaceEngineToolbar() {
  QWidget* bar = frameMainTop->toolbarEngine;
  bar->move(width() - bar->width() - 8, bar->y());
}
