// The workspace switch: commands, right-frame key, tool mode, menu bar, help picture, side panel and
// left-frame tab texts on entering and leaving each workspace; the side panel's layout; the hint line.
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>

#include <QComboBox>
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "app/app_fixture.h"
#include "app/browser/browser_panel.h"
#include "app/frames.h"
#include "engine/command_manager.h"
#include "engine/command_template.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

// What the spied commands were sent: the id and the int32 behind p1 (-1 without one).
std::vector<std::pair<int32_t, int32_t>> g_sent;
int32_t g_transformExists = 0;
int32_t g_transformApplied = 0;

class RecordingCommand : public CCommandTemplate {
 public:
  using CCommandTemplate::CCommandTemplate;
  CommandResult Execute(s_CommandParams* params) override {
    g_sent.push_back({GetId(), params->p1 ? *static_cast<const int32_t*>(params->p1) : -1});
    static int32_t answer;
    answer = GetId() == 130 ? g_transformExists : GetId() == 129 ? g_transformApplied : 1;
    return &answer;
  }
};

constexpr int32_t kSpied[] = {11, 65, 66, 77, 119, 129, 130, 135, 207, 210};

class WorkspaceTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    for (int32_t id : kSpied) {
      gEngine->GetCommandManager()->Install(
          id, [](int32_t cid, CTavrixOzm* e) -> CCommandTemplate* { return new RecordingCommand(cid, e); });
    }
    int32_t width = 8, height = 4;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
    g_sent.clear();
    g_transformExists = g_transformApplied = 0;
    // The left frame's tab labels, as the left frame makes them.
    for (const char* name : {"lblAssistente", "lblEraser"}) {
      (new QLabel(window->frameMainLeft))->setObjectName(name);
    }
  }
  void Click(TWorkspace workspace) { window->toolbutCategorieClick(window->WorkspaceButton(workspace)); }
  // The commands sent after the two that every switch starts with.
  std::vector<std::pair<int32_t, int32_t>> Sent() const {
    std::vector<std::pair<int32_t, int32_t>> rest(g_sent);
    const std::vector<std::pair<int32_t, int32_t>> head = {{11, 0}, {66, 1}};
    EXPECT_TRUE(rest.size() >= 2 && std::equal(head.begin(), head.end(), rest.begin()));
    rest.erase(rest.begin(), rest.begin() + std::min<size_t>(2, rest.size()));
    return rest;
  }
  QString Tab(const char* name) const { return window->frameMainLeft->findChild<QLabel*>(name)->text(); }
  QString Text(int id) const { return QString::fromUtf8(gEngine->GetLanguage()->GetText(id)); }
  bool AlbumBarShown() const {
    return !window->menuBar()->actions().isEmpty() &&
           window->menuBar()->actions().first() == window->Menu("mnuPA_File")->menuAction();
  }
};

using Sends = std::vector<std::pair<int32_t, int32_t>>;

// Entering each workspace from the retouch workspace.
struct s_EnterCase {
  TWorkspace workspace;
  Sends sent;
  int32_t key;  // right-frame key; -1: the key stays
  int helpTag;  // -1: the help picture is hidden
  bool sidePanel;
  bool albumBar;
};

TEST_F(WorkspaceTest, EnteringEachWorkspaceSendsItsCommandsAndShowsItsParts) {
  window->show();
  // Hidden at start: the cut-out workspace, and the print workspace until File > Print.
  EXPECT_TRUE(window->WorkspaceButton(wsCutout)->isHidden());
  EXPECT_TRUE(window->WorkspaceButton(wsPrinter)->isHidden());
  EXPECT_FALSE(window->WorkspaceButton(wsRetouch)->isHidden());
  const s_EnterCase cases[] = {
      {wsBrowser, {}, -1, -1, false, false},
      {wsArt, {}, 1, -1, false, false},
      {wsHelper, {}, 2, -1, false, false},
      {wsFusion, {{130, -1}, {129, -1}}, 3, -1, false, false},
      {wsCutout, {{119, -1}, {11, 0x40}}, 4, -1, false, false},
      {wsPhotoOzm, {}, 5, 6, false, false},
      {wsColor, {}, 6, 7, false, false},
      {wsFilterLab, {{207, -1}, {66, 0}, {210, -1}}, 7, 8, true, false},
      {wsExif, {}, 8, -1, false, false},
      {wsPrinter, {}, 9, -1, false, false},
      {wsBatch, {}, -1, -1, false, false},
      {wsPhotoAlbum, {}, 11, 12, false, true},
      {wsHelperLab, {{77, -1}}, 12, -1, false, false},
  };
  for (const s_EnterCase& c : cases) {
    SCOPED_TRACE(c.workspace);
    Click(wsRetouch);
    window->frameMainRight->CurrentPanelKey = -1;
    window->SetToolMode(5, 1);
    g_sent.clear();
    Click(c.workspace);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(window->frameMainRight->CurrentPanelKey, c.key);
    EXPECT_EQ(GetTag(window->toolbarMain), c.workspace);
    for (QToolButton* button : window->workspaceButtons) {
      EXPECT_EQ(button->isChecked(), GetTag(button) == c.workspace);
    }
    EXPECT_EQ(!window->imgHelp->isHidden(), c.helpTag >= 0);
    if (c.helpTag >= 0) {
      EXPECT_EQ(GetTag(window->imgHelp), c.helpTag);
    }
    EXPECT_EQ(!window->panelLearning->isHidden(), c.sidePanel);
    EXPECT_EQ(!window->gbFilterLab->isHidden(), c.sidePanel);
    EXPECT_EQ(AlbumBarShown(), c.albumBar);
    // The tool resets where the workspace starts from no tool.
    const bool resets = c.workspace == wsFilterLab || c.workspace == wsBatch || c.workspace == wsPhotoAlbum ||
                        c.workspace == wsHelperLab;
    EXPECT_EQ(window->GetToolMode(), resets ? 0 : 5);
    EXPECT_EQ(Tab("lblAssistente"), Text(c.albumBar ? LANG_LEFTFRAME_TABPAGES : LANG_LEFTFRAME_TABHELPER));
  }
}

// Leaving each workspace for the retouch workspace.
struct s_LeaveCase {
  TWorkspace workspace;
  Sends sent;  // the commands of leaving, before the retouch workspace's (none)
};

TEST_F(WorkspaceTest, LeavingAWorkspaceUndoesWhatItsEntryDid) {
  window->show();
  const s_LeaveCase cases[] = {
      {wsHelper, {{65, -1}}},
      {wsFusion, {{135, 0}}},
      {wsFilterLab, {}},
      {wsPrinter, {}},
      {wsPhotoAlbum, {}},
      {wsColor, {}},
  };
  for (const s_LeaveCase& c : cases) {
    SCOPED_TRACE(c.workspace);
    window->SetWorkspaceButtonVisible(wsPrinter, true);
    Click(c.workspace);
    window->SetToolMode(704, 0);
    g_sent.clear();
    Click(wsRetouch);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(window->frameMainRight->CurrentPanelKey, 0);
    EXPECT_TRUE(window->panelLearning->isHidden());
    EXPECT_FALSE(AlbumBarShown());
    EXPECT_EQ(window->menuBar()->actions().first(), window->mnuFile->menuAction());
    EXPECT_EQ(Tab("lblEraser"), Text(LANG_LEFTFRAME_TABERASER));
    EXPECT_EQ(window->WorkspaceButton(wsPrinter)->isHidden(), c.workspace == wsPrinter);
    // Fusion and the album leave no transform tool behind.
    const bool toolKept = c.workspace != wsFusion && c.workspace != wsPhotoAlbum;
    EXPECT_EQ(window->GetToolMode(), toolKept ? 704 : 0);
  }
}

// Opening a picture collapses every panel; the printer workspace opens its print panel again.
TEST_F(WorkspaceTest, ThePrinterWorkspaceOpensItsPrintPanel) {
  TframeMainRight* frame = window->frameMainRight;
  TMyGroupBox* print = frame->Panel("gbPrinter");
  ASSERT_NE(print, nullptr);
  window->SetWorkspaceButtonVisible(wsPrinter, true);
  frame->CollapseAllPanels();
  Click(wsPrinter);
  EXPECT_FALSE(print->OnlyCaption());
  EXPECT_EQ(print->height(), 429);
}

TEST_F(WorkspaceTest, ClickingTheCurrentButtonLeavesAndEntersAgain) {
  Click(wsFilterLab);
  g_sent.clear();
  Click(wsFilterLab);
  EXPECT_EQ(Sent(), (Sends{{207, -1}, {66, 0}, {210, -1}}));
  EXPECT_FALSE(window->panelLearning->isHidden());
  EXPECT_FALSE(window->Menu("mnuHelper")->menuAction()->isEnabled());
  // A null sender only puts the full-size panels away.
  Click(wsBrowser);
  EXPECT_FALSE(window->panelBrowser->isHidden());
  g_sent.clear();
  window->toolbutCategorieClick(nullptr);
  EXPECT_EQ(Sent(), Sends{});
  EXPECT_TRUE(window->panelBrowser->isHidden());
  EXPECT_EQ(window->panelBrowser->size(), QSize(100, 100));
  EXPECT_EQ(GetTag(window->toolbarMain), wsBrowser);
}

TEST_F(WorkspaceTest, FullSizePanelCoversTheWorkArea) {
  window->resize(1000, 700);
  window->show();
  Click(wsBrowser);
  QWidget* panel = window->panelBrowser;
  EXPECT_EQ(panel->parentWidget(), window->panelMain);
  EXPECT_EQ(panel->geometry(), QRect(window->scrollboxMain->mapTo(window->panelMain, QPoint(0, 0)),
                                     window->scrollboxMain->size()));
  EXPECT_EQ(window->panelMain->children().last(), panel);  // in front
  window->resize(900, 650);
  QCoreApplication::processEvents();
  EXPECT_EQ(panel->size(), window->scrollboxMain->size());
}

// Fusion: what the transform layer's state does to the repeat button and the tool.
TEST_F(WorkspaceTest, FusionFollowsTheTransformLayer) {
  auto* repeat = new QWidget(window->frameMainRight);
  repeat->setObjectName("butFusionSimpleRepeat");
  struct {
    int32_t exists, applied;
    bool enabled;
    TToolMode tool;
    Sends sent;
  } cases[] = {
      {0, 0, false, 5, {{130, -1}, {129, -1}}},
      {1, 1, true, 5, {{130, -1}, {129, -1}}},
      {1, 0, false, 704, {{130, -1}, {129, -1}, {135, 1}}},
  };
  for (const auto& c : cases) {
    Click(wsRetouch);
    window->SetToolMode(5, 0);
    g_transformExists = c.exists;
    g_transformApplied = c.applied;
    repeat->setEnabled(!c.enabled);
    g_sent.clear();
    Click(wsFusion);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(repeat->isEnabled(), c.enabled);
    EXPECT_EQ(window->GetToolMode(), c.tool);
  }
}

TEST_F(WorkspaceTest, HelperWorkspaceWithoutMasksOffersANewOne) {
  int newMasks = 0;
  QObject::connect(window->MenuItem("mnuMask_New"), &QAction::triggered, [&] { ++newMasks; });
  answers = {mrNo, mrYes};
  Click(wsHelper);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, gEngine->GetLanguage()->GetText(LANG_ERROR_YOUWANTANEWHELPER));
  EXPECT_EQ(asked[0].buttons, mbYesNo);
  EXPECT_EQ(newMasks, 0);
  Click(wsHelper);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(newMasks, 1);
}

TEST_F(WorkspaceTest, AlbumWorkspaceWithoutAnAlbumAsksForANewOne) {
  int newAlbums = 0;
  QObject::connect(window->MenuItem("mnuPAFile_New"), &QAction::triggered, [&] { ++newAlbums; });
  Click(wsPhotoAlbum);
  EXPECT_EQ(newAlbums, 1);
  EXPECT_TRUE(AlbumBarShown());
  EXPECT_FALSE(window->Menu("mnuPA_Pages")->menuAction()->isEnabled());
  EXPECT_FALSE(window->MenuItem("mnuPAFile_Save")->isEnabled());
  EXPECT_TRUE(window->MenuItem("mnuPAFile_New")->isEnabled());
  // A language switch in the album workspace keeps the album's texts.
  window->SetLanguage("en");
  EXPECT_EQ(Tab("lblAssistente"), Text(LANG_LEFTFRAME_TABPAGES));
  EXPECT_EQ(Tab("lblEraser"), Text(LANG_LEFTFRAME_TABOBJECTS));
  EXPECT_EQ(window->frameMainTop->shapes[0]->statusTip(), Text(160));
  EXPECT_EQ(window->Menu("mnuPA_File")->title(), Text(LANG_MENUALBUM_FILE));
  Click(wsPhotoAlbum);
  EXPECT_EQ(Tab("lblAssistente"), Text(LANG_LEFTFRAME_TABPAGES));
  Click(wsRetouch);
  EXPECT_EQ(window->menuBar()->actions().first(), window->mnuFile->menuAction());
}

TEST_F(WorkspaceTest, SidePanelShowsOneGroupBoxAtATime) {
  window->ShowSidePanel(window->gbAlbum);
  EXPECT_FALSE(window->panelLearning->isHidden());
  EXPECT_FALSE(window->gbAlbum->isHidden());
  EXPECT_TRUE(window->gbFilterLab->isHidden());
  window->ShowSidePanel(window->gbText);
  EXPECT_TRUE(window->gbAlbum->isHidden());
  EXPECT_FALSE(window->gbText->isHidden());
  window->ShowSidePanel(window->panelMain);  // not one of the four
  EXPECT_TRUE(window->panelLearning->isHidden());
  EXPECT_TRUE(window->gbText->isHidden());
}

// The Filter Lab workspace shows its editor under the canvas: the slots, the sources and the buttons
// inside the visible side panel, which leaving the workspace hides again.
TEST_F(WorkspaceTest, TheFilterLabWorkspaceShowsItsEditor) {
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  Click(wsFilterLab);
  QApplication::processEvents();
  ASSERT_TRUE(window->gbFilterLab->isVisible());
  const QRect panel = window->gbFilterLab->rect();
  EXPECT_GE(panel.height(), 150);
  // A filter step's three controls stand clear of the sources below them.
  EXPECT_LE(window->imgSlot[0]->geometry().bottom() + 3 * (2 + window->cbFilterLab_Ozm->height()),
            window->imgCommandFiltri->y());
  for (QWidget* control : std::initializer_list<QWidget*>{
           window->imgSlot[0], window->imgSlot[6], window->imgCommandFiltri, window->imgCommandMask,
           window->imgCommandComposite, window->imgSlotOff, window->butFilterLab_Preview, window->butFilterLab_Apply,
           window->butFilterLab_Salva, window->butFilterLab_Reset}) {
    EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    EXPECT_TRUE(panel.contains(control->geometry())) << control->objectName().toStdString();
  }
  Click(wsRetouch);
  EXPECT_FALSE(window->gbFilterLab->isVisible());
  EXPECT_TRUE(window->panelLearning->isHidden());
}

// The side panel holds the Filter Lab editor itself, the only "gbFilterLab" of the window outside the
// right frame; its seven slots share the panel's width between the close picture and the arrows.
TEST_F(WorkspaceTest, FilterLabSlotsShareTheSidePanelWidth) {
  int named = 0;
  for (QWidget* box : window->findChildren<QWidget*>("gbFilterLab")) {
    if (!window->frameMainRight->isAncestorOf(box)) ++named;
  }
  EXPECT_EQ(named, 1);
  TMyGroupBox* box = window->gbFilterLab;
  ASSERT_EQ(box->parentWidget(), window->panelLearning);
  window->ShowSidePanel(box);
  EXPECT_FALSE(window->panelLearning->isHidden());
  box->resize(819, 200);
  window->panelLearningResize();
  EXPECT_EQ(window->imgFilterLabClose->width(), 32);
  EXPECT_EQ(window->imgFreccia[0]->width(), 39);
  EXPECT_EQ(window->imgSlot[0]->x(), 34);
  EXPECT_EQ(window->imgSlot[0]->width(), 69);
  EXPECT_EQ(window->imgFreccia[0]->x(), 34 + 69);
  EXPECT_EQ(window->imgSlot[1]->x(), 34 + 69 + 39);
  EXPECT_EQ(window->imgSlot[6]->x(), 34 + 6 * (69 + 39));
  EXPECT_EQ(window->cbFilterLab_Ozm->width(), 69);
  EXPECT_EQ(window->imgFilterLabClose->pos(), QPoint(819 - 32 - 4, 8));
  QWidget* save = window->butFilterLab_Salva;
  EXPECT_EQ(save->x(), 819 - save->width() - 4);
  EXPECT_EQ(window->butFilterLab_Apply->x(), save->x() - window->butFilterLab_Apply->width() - 4);
  EXPECT_EQ(window->butFilterLab_Reset->pos(), QPoint(save->x(), save->y() - 8 - window->butFilterLab_Reset->height()));
}

// The bar is the strip's first 550 pixels followed by its 150-pixel tile, as wide as the bar.
TEST(TopBar, HeadThenRepeatedTile) {
  QImage strip(700, 44, QImage::Format_ARGB32);
  for (int y = 0; y < 44; ++y) {
    for (int x = 0; x < 700; ++x) strip.setPixel(x, y, qRgb(x % 256, x / 256, y));
  }
  for (int width : {1000, 550, 400, 1321}) {
    const QImage bar = ComposeTopBar(strip, width);
    ASSERT_EQ(bar.size(), QSize(width, 44));
    for (int y : {0, 21, 43}) {
      for (int x = 0; x < width; ++x) {
        const int from = x < 550 ? x : 550 + (x - 550) % 150;
        ASSERT_EQ(bar.pixel(x, y), strip.pixel(from, y)) << width << ": " << x << "," << y;
      }
    }
  }
}

// A QLabel subclass is not a QLabel: the hint line empties.
class TDerivedLabel : public QLabel {
  Q_OBJECT
};

TEST_F(WorkspaceTest, HintLineShowsTheHintOfTheSevenKindsOnly) {
  QToolButton* button = window->WorkspaceButton(wsArt);
  window->SetLanguage("en");
  window->CommentoMouseMove(button);
  EXPECT_EQ(window->lblCommento->text(), Text(LANG_TOOLBARMAIN_ART_TP));
  TDerivedLabel derived;
  derived.setStatusTip("derived");
  window->CommentoMouseMove(&derived);
  EXPECT_EQ(window->lblCommento->text(), QString());
  QLabel plain;
  plain.setStatusTip("plain");
  window->CommentoMouseMove(&plain);
  EXPECT_EQ(window->lblCommento->text(), "plain");
  window->NoCommentoMouseMove();
  EXPECT_EQ(window->lblCommento->text(), QString());
  // Moving over a workspace button shows its hint, over the bar around the buttons none.
  window->show();
  QMouseEvent onButton(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
  QCoreApplication::sendEvent(button, &onButton);
  EXPECT_EQ(window->lblCommento->text(), Text(LANG_TOOLBARMAIN_ART_TP));
  const QPointF free(window->toolbarMain->width() - 2, window->toolbarMain->height() - 2);
  ASSERT_EQ(window->toolbarMain->childAt(free.toPoint()), nullptr);
  QMouseEvent onBar(QEvent::MouseMove, free, free, free, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->toolbarMain, &onBar);
  EXPECT_EQ(window->lblCommento->text(), QString());
}

}  // namespace
}  // namespace tvx::test

#include "workspace_test.moc"
