// The window's hook-ups to its frames: the one top-bar picture across workspaces and widths, the
// helper workspace's colour panel, and the left list through the left frame's tabs, items and strip.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "album/photo_album.h"
#include "app/frames.h"
#include "app_fixture.h"
#include "controls/my_progress_bar.h"
#include "controls/my_static_text.h"
#include "engine/album_project.h"
#include "engine/eraser_manager.h"
#include "engine/mask_manager.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "panels/batch_panel.h"
#include "panels/print_preview.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/events.h"

namespace tvx::test {
namespace {

// Makes a strip in which a pixel's colour tells its position and its strip: red is x modulo 256,
// green is the base plus x / 256, and blue is y. With base 10, the pixel at (549, 43) is (37, 12,
// 43). As x / 256 reaches at most 2, the bases 10, 60, 110 and 160 can't overlap, so a pixel taken
// from the wrong strip or shifted sideways shows up.
QImage Gradient(int green) {
  QImage strip(700, 44, QImage::Format_ARGB32);
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 700; ++x) strip.setPixel(x, y, qRgb(x % 256, green + x / 256, y));
  return strip;
}

class WindowWiringTest : public MainWindowTest {
 protected:
  // Command 3 gets an 8 by 4 size and must answer with something other than null; otherwise the
  // fatal failure here keeps the test body from running.
  void SetUp() override {
    MainWindowTest::SetUp();
    int32_t width = 8, height = 4;
    ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  }
  // Calls the window's handler with the button itself, so no mouse event or visible window is
  // needed.
  void Click(TWorkspace workspace) { window->toolbutCategorieClick(window->WorkspaceButton(workspace)); }
};

TEST_F(WindowWiringTest, TopBarIsOnePictureFromTheWorkspacesStrips) {
  TframeMainTop* bar = window->frameMainTop;
  bar->PhotoStrip = Gradient(10);
  bar->PhotoStripHot = Gradient(60);
  bar->AlbumStrip = Gradient(110);
  bar->AlbumStripHot = Gradient(160);
  window->resize(1000, 700);
  window->show();
  // Lets the pending resize and layout events run, since the widths read below depend on them.
  QCoreApplication::processEvents();
  auto expectBar = [bar](const QImage& strip, const char* where) {
    SCOPED_TRACE(where);
    // The picture must reach the bar's right edge, or the last sample point below would lie
    // outside it. A failure here leaves only this lambda.
    ASSERT_GE(bar->imgTop->width(), bar->width());
    EXPECT_TRUE(bar->TopPicture == ComposeTopBar(strip, bar->imgTop->width()));
    // What the bar shows and what the engine toolbar copies are that picture.
    const QImage shown = bar->imgTop->grab().toImage();
    // At a window width of 1000 the last point lies beyond the 700 columns of the strip, so it
    // also covers the part that `ComposeTopBar` adds.
    for (QPoint at : {QPoint(3, 5), QPoint(549, 43), QPoint(551, 0), QPoint(bar->width() - 1, 20)}) {
      EXPECT_EQ(shown.pixel(at), bar->TopPicture.pixel(at)) << at.x() << "," << at.y();
    }
    const QImage engine = bar->toolbarEngine->grab().toImage();
    // The toolbar copies the bar from x = 500, so its column 60 is the bar's column 560. Row 43 is
    // the last of the strip's 44 rows.
    EXPECT_EQ(engine.pixel(60, 43), bar->TopPicture.pixel(560, 43));
  };
  expectBar(bar->PhotoStrip, "start");
  Click(wsPhotoAlbum);
  expectBar(bar->AlbumStrip, "album");
  // A hot area lights up from the album's highlighted strip, in the same picture.
  QWidget* area = bar->shapes[4];
  bar->shapeMouseMove(area);
  // Only the highlighted album strip has a green base of 160, so this fails if the photo pair is
  // still in use after the switch.
  EXPECT_EQ(bar->TopPicture.pixel(area->geometry().center()), bar->AlbumStripHot.pixel(area->geometry().center()));
  bar->imgTopMouseMove();
  EXPECT_EQ(bar->TopPicture.pixel(area->geometry().center()), bar->AlbumStrip.pixel(area->geometry().center()));
  Click(wsRetouch);
  expectBar(bar->PhotoStrip, "back to the photo");
  Click(wsArt);
  expectBar(bar->PhotoStrip, "another photo workspace");
  // 1900 is far wider than the strip, so the picture has to be composed anew for the new width.
  window->resize(1900, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->width(), 1900);
  EXPECT_EQ(bar->imgTop->width(), 1900);
  expectBar(bar->PhotoStrip, "wider");
}

TEST_F(WindowWiringTest, HelperWorkspaceShowsItsColourPanelBeforeItsPanels) {
  std::vector<int32_t> keys;
  // The callback notes which panel is current at the moment it's called. Key 0 there and key 2
  // afterwards prove that the colour panel is asked for before the helper's panels are set.
  window->showHelperColor = [&] { keys.push_back(window->frameMainRight->CurrentPanelKey); };
  Click(wsRetouch);
  Click(wsHelper);
  EXPECT_EQ(keys, std::vector<int32_t>{0});
  EXPECT_EQ(window->frameMainRight->CurrentPanelKey, 2);
  Click(wsArt);
  // Leaving the helper for another workspace must not call for the colour panel again.
  EXPECT_EQ(keys.size(), 1u);
  window->showHelperColor = nullptr;
  Click(wsHelper);  // without the panel the switch goes on
  EXPECT_EQ(window->frameMainRight->CurrentPanelKey, 2);
}

// The left frame's strip shows the masks' switch: a disc when they are on, a ring when off; its
// middle tells them apart. Pages and objects have no switch.
QRgb SwitchMiddle(const TframeMainLeft* frame) {
  // Rectangle 3 of the strip is the place of the switch, and an offset of 10 pixels both ways
  // reaches its middle.
  return frame->imgUtility->pixmap().toImage().pixel(frame->CommandRects[3].topLeft() + QPoint(10, 10));
}

TEST_F(WindowWiringTest, LeftListGoesThroughTheLeftFrame) {
  TframeMainLeft* frame = window->frameMainLeft;
  QTreeWidget* tree = frame->treeviewLeft;
  CTavrix_Assistenti* masks = gEngine->GetMaskManager();
  masks->NewMask(nullptr, nullptr);
  masks->NewMask(nullptr, nullptr);
  // `on` is read from the disc icon itself instead of being written out, so the test follows a
  // change of the icon. In the ring's middle the frame's grey shows through.
  const QRgb on = frame->CommandIcons[4].pixel(10, 10), frameColour = qRgb(0x3E, 0x3E, 0x3E);
  struct {
    int32_t enabled;
    QRgb middle;
  } states[] = {{1, on}, {0, frameColour}};
  for (const auto& state : states) {
    masks->SetEnabled(state.enabled);
    for (int32_t refreshOnly : {0, 1}) {
      // The strip is first drawn in the opposite state, so a refresh that fails to redraw it is
      // caught. With masks enabled, 0 is drawn here and the refresh must bring it back to 1.
      frame->DrawFastCommandStrip(frame->imgUtility, 1 - state.enabled);
      window->RefreshLeftPanel(refreshOnly);
      EXPECT_EQ(frame->StripState, state.enabled) << refreshOnly;
      EXPECT_EQ(SwitchMiddle(frame), state.middle) << refreshOnly;
    }
  }
  // Each node carries its mask where the frame's handlers read it: a click selects that mask.
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  std::vector<std::pair<int32_t, void*>> sent;
  // From here on commands are recorded instead of run, and the frame gets null as their answer.
  frame->execute = [&sent](int32_t id, void* p1, void*) -> CommandResult {
    sent.push_back({id, p1});
    return nullptr;
  };
  // A first argument of 1 starts the enumeration over, and its mask is dropped on purpose; the
  // next call, with 0, goes on to the second mask.
  masks->EnumMasks(1, 0);
  s_TavrixSurface* second = masks->EnumMasks(0, 0);
  EXPECT_EQ(TframeMainLeft::NodeItem(tree->topLevelItem(1)), second);
  // The click handler takes no item, so the node has to be made current first. The command sent
  // must be 57 with that node's mask.
  tree->setCurrentItem(tree->topLevelItem(1));
  frame->treeviewLeftClick();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), (std::pair<int32_t, void*>{57, second}));
  // The frame's second tab lists the eraser layers; its first the masks again.
  frame->imgEraserClick();
  EXPECT_EQ(frame->IsHelperTab(), 0);
  EXPECT_EQ(tree->topLevelItemCount(), gEngine->GetEraserManager()->GetEraserCount());
  // There may be no eraser layers, and then there is no first node to read.
  if (tree->topLevelItemCount() > 0) {
    EXPECT_EQ(TframeMainLeft::NodeItem(tree->topLevelItem(0)), gEngine->GetEraserManager()->EnumErasers(1, 0));
  }
  frame->imgAssistenteClick();
  EXPECT_EQ(tree->topLevelItemCount(), 2);
}

TEST_F(WindowWiringTest, AlbumListDrawsTheStripWithoutTheSwitchAndKeepsItsTabCaptions) {
  TframeMainLeft* frame = window->frameMainLeft;
  window->SetLanguage("en");
  // The masks are switched on so that a strip state of 0 in the album can't simply be copied from
  // them.
  gEngine->GetMaskManager()->SetEnabled(1);
  gEngine->GetAlbum()->NewAlbum(200, 100, 0, 0, 0, 300, 4);
  window->toolbutCategorieClick(window->WorkspaceButton(wsPhotoAlbum));
  EXPECT_EQ(frame->AlbumMode, 1);
  EXPECT_EQ(frame->StripState, 0);
  EXPECT_EQ(SwitchMiddle(frame), qRgb(0x3E, 0x3E, 0x3E));
  ASSERT_GT(frame->treeviewLeft->topLevelItemCount(), 0);
  EXPECT_EQ(TframeMainLeft::NodeItem(frame->treeviewLeft->topLevelItem(0)), gEngine->GetAlbum()->GetPage(1, 0));
  // The captions are kept from before the second language change. That change rewrites texts, and
  // it must not put the photo captions, such as text 707, back on the tabs while the album is
  // open.
  const QString pages = frame->lblAssistente->text(), objects = frame->lblEraser->text();
  EXPECT_EQ(pages.toStdString(), gEngine->GetLanguage()->GetText(709));
  EXPECT_EQ(objects.toStdString(), gEngine->GetLanguage()->GetText(710));
  window->SetLanguage("en");
  EXPECT_EQ(frame->lblAssistente->text(), pages);
  EXPECT_EQ(frame->lblEraser->text(), objects);
  window->toolbutCategorieClick(window->WorkspaceButton(wsRetouch));
  EXPECT_EQ(frame->lblAssistente->text().toStdString(), gEngine->GetLanguage()->GetText(707));
  EXPECT_EQ(frame->AlbumMode, 0);
}

// A point of `widget` where none of its children lies; (-1, -1) when there is none.
QPoint BarePoint(const QWidget* widget) {
  // Searches row by row from the top left and returns the first free point. `childAt` passes over
  // hidden children, so the place of a hidden button counts as bare.
  for (int y = 0; y < widget->height(); ++y)
    for (int x = 0; x < widget->width(); ++x)
      if (!widget->childAt(x, y)) return {x, y};
  // Callers have to check for this value before they use the point.
  return {-1, -1};
}

// Delivers the move straight to `widget` and returns after it was handled, so its effects can be
// checked at once. Qt's search for the widget under the pointer is bypassed: a point over a child
// still goes to `widget`.
void MoveOver(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

TEST_F(WindowWiringTest, TopPanelLaysOutTheHintLineAndThreeRowsOfButtons) {
  window->resize(1000, 700);
  window->show();
  QCoreApplication::processEvents();
  QWidget* panel = window->panelTop;
  const int w = panel->width();
  EXPECT_EQ(w, window->frameMainTop->width());
  // Both positions are mapped to the window before comparing, so the check doesn't depend on which
  // parent either widget has. The panel must begin exactly where the top bar ends.
  EXPECT_EQ(panel->mapTo(window.get(), QPoint(0, 0)).y(),
            window->frameMainTop->mapTo(window.get(), QPoint(0, window->frameMainTop->height())).y());
  EXPECT_EQ(window->lblCommento->geometry(), QRect(0, 0, w, 32));
  EXPECT_EQ(window->imgCommento->pos(), QPoint(2, -6));
  const int left = window->imgCommento->width();
  // The progress bar fills the line from the hint picture to 4 pixels before the right edge. With
  // a picture 40 wide and a panel of 1000, it starts at 40, is 956 wide and ends at 996.
  EXPECT_EQ(window->pbTop->geometry(), QRect(left, 4, w - left - 4, window->pbTop->height()));
  EXPECT_TRUE(window->pbTop->isHidden());
  EXPECT_EQ(window->imgHelp->pos(), QPoint(w - window->imgHelp->width() - 2, 0));
  // The buttons start at 34: the 32 pixels of the hint line and a gap of 2.
  EXPECT_EQ(window->toolbarMain->geometry(), QRect(0, 34, w, window->toolbarMain->sizeHint().height()));
  // The panel's height may be off by up to 8 pixels, because small differences are left as they
  // are.
  EXPECT_LE(std::abs(window->toolbarMain->height() + 32 + 2 - panel->height()), 8);

  // Rows break after the helper and the Filter Lab buttons; a hidden button leaves no gap.
  const std::vector<std::vector<TWorkspace>> rows = {{wsBrowser, wsBatch, wsRetouch, wsArt, wsHelper},
                                                     {wsFusion, wsCutout, wsPhotoOzm, wsColor, wsFilterLab},
                                                     {wsHelperLab, wsExif, wsPrinter, wsPhotoAlbum}};
  auto checkRows = [&](const char* when) {
    SCOPED_TRACE(when);
    // Despite its name this holds the lowest pixel row of the last row's first button. A button at
    // 0 with a height of 16 gives 15, so the next row must start at 16 or lower down. At -1 the
    // first row may start at 0.
    int lastTop = -1;
    for (const auto& row : rows) {
      const QToolButton* previous = nullptr;
      for (TWorkspace workspace : row) {
        const QToolButton* button = window->WorkspaceButton(workspace);
        EXPECT_EQ(button->parentWidget(), window->toolbarMainRows);
        // A hidden button is passed over without becoming `previous`, so the next shown one must
        // touch the last shown one.
        if (button->isHidden()) continue;
        if (previous) {
          EXPECT_EQ(button->y(), previous->y()) << workspace;
          EXPECT_EQ(button->x(), previous->x() + previous->width()) << workspace;
        } else {
          EXPECT_EQ(button->x(), 0) << workspace;
          EXPECT_GT(button->y(), lastTop) << workspace;
          lastTop = button->y() + button->height() - 1;
        }
        previous = button;
      }
    }
  };
  // Without a hidden button at the start, the first check wouldn't cover the closing of gaps.
  ASSERT_TRUE(window->WorkspaceButton(wsCutout)->isHidden());
  checkRows("cut-out and print hidden");
  window->SetWorkspaceButtonVisible(wsCutout, true);
  window->SetWorkspaceButtonVisible(wsPrinter, true);
  // Showing buttons only requests a new layout; the events must run before the positions are read.
  QCoreApplication::processEvents();
  checkRows("all shown");
  // The buttons keep their own drawing: a checked one paints the checked colours.
  QToolButton* art = window->WorkspaceButton(wsArt);
  window->toolbutCategorieClick(art);
  EXPECT_EQ(art->grab().toImage().pixel(1, 1), qRgb(0x4D, 0x80, 0xB7));
}

// The bar grows or shrinks with its rows, but not for a few pixels.
TEST_F(WindowWiringTest, TopPanelFollowsTheButtonBarsHeight) {
  // The hint line and the bar need 32 + 48 = 80. A panel within 8 of that, 72 to 88, keeps its
  // height; outside that range it's set to 82, which includes the gap of 2. So 88 stays, while 89
  // becomes 82.
  const struct {
    int panel, expected;
  } cases[] = {{70, 82}, {71, 82}, {72, 72}, {80, 80}, {88, 88}, {89, 82}, {200, 82}};
  for (const auto& c : cases) {
    window->panelTop->setFixedHeight(c.panel);
    // The sizes of the bar and the hint line are forced just before the handler is called, so the
    // expected heights don't depend on fonts or icons.
    window->toolbarMain->resize(500, 48);
    window->lblCommento->resize(500, 32);
    window->toolbarMainResize();
    EXPECT_EQ(window->panelTop->height(), c.expected) << c.panel;
  }
}

TEST_F(WindowWiringTest, MovesOverTheBarAndTheHintLinePutTheTopBarsHighlightOut) {
  window->show();
  QCoreApplication::processEvents();
  TframeMainTop* bar = window->frameMainTop;
  for (QWidget* widget : {static_cast<QWidget*>(window->lblCommento), static_cast<QWidget*>(window->imgCommento),
                          window->toolbarMainRows}) {
    SCOPED_TRACE(widget->objectName().toStdString());
    // The area has to be lit again in each round, since the move in the round before put it out.
    bar->shapeMouseMove(bar->shapes[2]);
    // The hint is written after the hover, so the line is known to hold text when the move
    // arrives.
    window->lblCommento->setText("hint");
    ASSERT_EQ(bar->HotIndex, 2);
    // The buttons cover much of the row widget, so a free point must be searched for there.
    const QPoint at = widget == window->toolbarMainRows ? BarePoint(widget) : QPoint(0, 0);
    ASSERT_NE(at, QPoint(-1, -1));
    MoveOver(widget, at);
    EXPECT_EQ(bar->HotIndex, -1);
    EXPECT_EQ(bar->TopPicture.pixel(bar->shapes[2]->geometry().center()),
              bar->PhotoStrip.pixel(bar->shapes[2]->geometry().center()));
    EXPECT_EQ(window->lblCommento->text(), QString());
  }
  // Over a button the move is the button's own (its hint), not the bar's.
  QToolButton* button = window->WorkspaceButton(wsArt);
  bar->shapeMouseMove(bar->shapes[2]);
  // The event goes to the row widget although a button lies at that point, so the row widget's
  // handling must notice the button and do nothing.
  MoveOver(window->toolbarMainRows, button->geometry().center());
  EXPECT_EQ(bar->HotIndex, 2);
  // Bare panels empty the hint line and leave the top bar alone.
  for (QWidget* panel : {window->panelTop, window->panelLearning}) {
    SCOPED_TRACE(panel->objectName().toStdString());
    window->lblCommento->setText("hint");
    const QPoint at = panel == window->panelTop ? BarePoint(panel) : QPoint(0, 0);
    ASSERT_NE(at, QPoint(-1, -1));
    ASSERT_EQ(panel->childAt(at), nullptr);
    MoveOver(panel, at);
    EXPECT_EQ(window->lblCommento->text(), QString());
    // Area 2 is still lit from the button check above and has to outlast both panels.
    EXPECT_EQ(bar->HotIndex, 2);
  }
}

TEST_F(WindowWiringTest, EngineToolbarSitsAtTheRightEdgeAndThePrintPictureHasItsCursor) {
  // The cursor files are copied in before the window is made again, so the new window finds them
  // when it sets up the print picture.
  std::filesystem::create_directories(folder.Path() + "gfx/cursor");
  std::filesystem::copy(QCoreApplication::applicationDirPath().toStdString() + "/gfx/cursor",
                        folder.Path() + "gfx/cursor",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  MakeWindow();
  for (int width : {1000, 1300}) {
    window->resize(width, 700);
    window->show();
    QCoreApplication::processEvents();
    QWidget* engine = window->frameMainTop->toolbarEngine;
    // Two widths are tried so that a position set once and not updated on resize fails. At 1000
    // the toolbar's right edge lies at 992.
    EXPECT_EQ(engine->x(), window->width() - engine->width() - 8) << width;
  }
  const QCursor cursor = window->panelPrint->imgStampa->cursor();
  const QCursor openHand = Screen::Cursor(crOpenHand);
  // A bitmap shape rules out Qt's built-in open hand, which has a shape of its own.
  EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.hotSpot(), openHand.hotSpot());
  EXPECT_EQ(cursor.pixmap().toImage(), openHand.pixmap().toImage());
  // The cursors are held by `Screen`, not by the window, so they're cleared here to keep them from
  // later tests.
  Screen::ClearCursors();
}

// Choosing another batch operation redraws the anchor pictures of both grids.
TEST_F(WindowWiringTest, BatchOperationChoiceRedrawsTheAnchors) {
  TBatchPanel* batch = window->panelBatch;
  int redrawn = 0;
  batch->showAnchorIcons = [&redrawn] { ++redrawn; };
  batch->stBatchConvert_Click(batch->Entries[0]);
  batch->stBatchConvert_Click(batch->Entries[1]);
  batch->stBatchConvert_Click(batch->Entries[1]);  // already chosen: nothing changes
  // Three clicks give two redraws: the repeated click on entry 1 doesn't count.
  EXPECT_EQ(redrawn, 2);
  // Without a callback the choice must still go through.
  batch->showAnchorIcons = nullptr;
  batch->stBatchConvert_Click(batch->Entries[2]);
  EXPECT_EQ(batch->CurrentEntry, batch->Entries[2]);
}

// The batch page's anchor grid is the modify panel's: a click on either sets the one anchor.
TEST_F(WindowWiringTest, BatchPageSharesTheModifyPanelsAnchor) {
  TBatchPanel* batch = window->panelBatch;
  TframeMainRight* right = window->frameMainRight;
  // Picture 0 stands for anchor value 6 and picture 8 for 24, so the picture's index is not the
  // anchor value. Each grid is clicked once and the result read through the batch panel, to prove
  // that both use the same value.
  batch->imgSizePosClick(batch->imgSizePos[0]);  // top left
  EXPECT_EQ(right->Anchor, 6);
  EXPECT_EQ(batch->currentAnchor(), 6);
  right->imgSizePosClick(right->imgSizePos[8]);  // bottom right
  EXPECT_EQ(batch->currentAnchor(), 24);
  // A click on either grid redraws both.
  EXPECT_FALSE(batch->imgSizePos[4]->pixmap().isNull());
  // The window must set this callback itself; the helper workspace test replaces it with its own
  // and so can't show that.
  ASSERT_TRUE(window->showHelperColor);
}

}  // namespace
}  // namespace tvx::test
