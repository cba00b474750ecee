// The top bar: hover sequences as the bar picture's pixels, the dispatch of every hot area in the
// photo and album workspaces, the pop-ups, and the engine toolbar's drawing.
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "app/frames.h"
#include "app_fixture.h"
#include "platform/vcl/events.h"

namespace {

constexpr QRgb kPlain = 0xFF101010, kHot = 0xFFF0A000, kAlbumHot = 0xFF00A0F0, kStart = 0xFF202020;

class TopBarTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    bar = window->frameMainTop;
    bar->PhotoStrip.fill(kPlain);
    bar->PhotoStripHot.fill(kHot);
    bar->AlbumStrip.fill(kPlain);
    bar->AlbumStripHot.fill(kAlbumHot);
    bar->TopPicture.fill(kStart);
    bar->menuHandler = [this](const char* name) { handlers.push_back(name); };
    bar->popup = [this](QMenu* menu, QPoint) { popups.push_back(menu); };
    bar->showHint = [this](QWidget* w) { hinted.push_back(w); };
    bar->clearHint = [this] { ++cleared; };
  }
  // The colour of the bar picture in the middle of area t.
  QRgb AreaColour(int t) const { return bar->TopPicture.pixel(bar->shapes[static_cast<size_t>(t)]->geometry().center()); }

  TframeMainTop* bar = nullptr;
  std::vector<std::string> handlers;
  std::vector<QMenu*> popups;
  std::vector<QWidget*> hinted;
  int cleared = 0;
};

TEST_F(TopBarTest, HoverLightsOneAreaAndRestoresTheLast) {
  EXPECT_EQ(bar->HotIndex, -1);
  for (int t = 0; t < 11; ++t) {
    EXPECT_EQ(GetTag(bar->shapes[static_cast<size_t>(t)]), t);
    EXPECT_EQ(bar->shapes[static_cast<size_t>(t)]->cursor().shape(), Qt::PointingHandCursor);
  }
  EXPECT_EQ(bar->shapes[10]->geometry(), QRect(472, 4, 52, 40));
  struct Step {
    int area;  // -1: over the picture outside the areas
    int hot;
    QRgb a0, a1, a10;
  };
  const Step steps[] = {
      {0, 0, kHot, kStart, kStart},  {1, 1, kPlain, kHot, kStart},   {1, 1, kPlain, kHot, kStart},
      {10, 10, kPlain, kPlain, kHot}, {-1, -1, kPlain, kPlain, kPlain}, {-1, -1, kPlain, kPlain, kPlain},
  };
  for (const Step& s : steps) {
    if (s.area >= 0) bar->shapeMouseMove(bar->shapes[static_cast<size_t>(s.area)]);
    else bar->imgTopMouseMove();
    EXPECT_EQ(bar->HotIndex, s.hot) << s.area;
    EXPECT_EQ(AreaColour(0), s.a0) << s.area;
    EXPECT_EQ(AreaColour(1), s.a1) << s.area;
    EXPECT_EQ(AreaColour(10), s.a10) << s.area;
  }
  // Exactly the area's rectangle is lit: the pixel left of shape5 and its own corners.
  bar->TopPicture.fill(kStart);
  bar->shapeMouseMove(bar->shapes[4]);
  EXPECT_EQ(bar->TopPicture.pixel(168, 2), kHot);
  EXPECT_EQ(bar->TopPicture.pixel(227, 41), kHot);
  EXPECT_EQ(bar->TopPicture.pixel(167, 2), kStart);
  EXPECT_EQ(bar->TopPicture.pixel(168, 1), kStart);
  EXPECT_EQ(bar->TopPicture.pixel(228, 41), kStart);
  EXPECT_EQ(bar->TopPicture.pixel(168, 42), kStart);
  // A move within the hot area draws nothing again.
  bar->PhotoStripHot.fill(0xFF00FF00);
  bar->shapeMouseMove(bar->shapes[4]);
  EXPECT_EQ(AreaColour(4), kHot);
  // The album pair after the workspace switch.
  bar->UseStrips(true);
  bar->shapeMouseMove(bar->shapes[3]);
  EXPECT_EQ(AreaColour(3), kAlbumHot);
  EXPECT_EQ(AreaColour(4), kPlain);
  EXPECT_EQ(hinted.size(), 5u);  // areas 0, 1, 10, 4 and 3; not the repeated moves
  EXPECT_EQ(cleared, 2);
}

TEST_F(TopBarTest, AreasDispatchByWorkspace) {
  const char* photo[11] = {"mnuFileNewClick",     "mnuFileLoadClick",   "mnuFileSaveAsClick",
                           "mnuFileExportImageClick", nullptr,           "mnuModifyUndoClick",
                           "mnuModifyRedoClick",  nullptr,              "mnuHelp_ManualsClick",
                           "mnuHelp_InfoClick",   "mnuHelp_LearningCenterClick"};
  const char* album[11] = {"mnuPAFile_NewClick",      "mnuPAFile_OpenClick",   "mnuPAFile_SaveAsClick",
                           "mnuPAFile_RenderPDFClick", "mnuPAObject_SelectClick", "mnuPAModify_UndoClick",
                           "mnuPAModify_RedoClick",   nullptr,                 "mnuHelp_ManualsClick",
                           "mnuPAHelp_InfoClick",     "mnuHelp_LearningCenterClick"};
  for (int albumDown = 0; albumDown < 2; ++albumDown) {
    window->WorkspaceButton(wsPhotoAlbum)->setChecked(albumDown == 1);
    for (int t = 0; t < 11; ++t) {
      handlers.clear();
      popups.clear();
      bar->shapeMouseUp(bar->shapes[static_cast<size_t>(t)], QPoint(3, 3));
      const char* expected = (albumDown ? album : photo)[t];
      if (expected) {
        EXPECT_EQ(handlers, std::vector<std::string>{expected}) << t;
        EXPECT_TRUE(popups.empty());
      } else {
        EXPECT_TRUE(handlers.empty()) << t;
        ASSERT_EQ(popups.size(), 1u) << t;
        EXPECT_EQ(popups[0], t == 7 ? bar->popmenuLingue : bar->popmenuTools) << t;
      }
    }
  }
  handlers.clear();
  bar->shapeMouseUp(nullptr, QPoint());
  EXPECT_TRUE(handlers.empty());
  // The companion items of the tools pop-up.
  bar->mnupopupToolsQuarnitZolbe->trigger();
  bar->mnupopupToolsDrumbalYenk->trigger();
  EXPECT_EQ(handlers, (std::vector<std::string>{"mnuToolsQuarnitZolbeClick", "mnuToolsVazivIvudeClick"}));
}

TEST_F(TopBarTest, EngineToolbarDrawsOverTheBarsBackground) {
  EXPECT_TRUE(bar->toolbutVersion->isChecked());
  EXPECT_TRUE(bar->toolbut32->isChecked());
  EXPECT_FALSE(bar->toolbut128->isEnabled());
  EXPECT_FALSE(bar->toolbutAcc->isEnabled());
  bar->toolbutVersion->click();
  EXPECT_TRUE(bar->toolbutVersion->isChecked());

  // The background is the bar picture from x = 500.
  for (int x = 0; x < 1600; ++x) bar->TopPicture.setPixel(x, 20, qRgb(x % 256, 7, 9));
  QImage canvas(bar->toolbarEngine->size(), QImage::Format_ARGB32);
  canvas.fill(Qt::black);
  {
    QPainter p(&canvas);
    bar->toolbarEngineCustomDraw(p);
  }
  EXPECT_EQ(canvas.pixel(1, 20), qRgb(501 % 256, 7, 9));
  EXPECT_EQ(canvas.pixel(200, 20), qRgb(700 % 256, 7, 9));
  EXPECT_EQ(canvas.pixel(1, 45), qRgb(0, 0, 0));  // below the bar's 44 rows nothing is copied

  // A button: its picture at its left, a white line on its left edge and a black one on its right.
  canvas.fill(qRgb(1, 2, 3));
  {
    QPainter p(&canvas);
    bar->toolbarEngineCustomDrawButton(p, bar->toolbut32);
  }
  const QRect r = bar->toolbut32->geometry();
  EXPECT_EQ(r, QRect(63, 0, 63, 48));
  EXPECT_EQ(canvas.pixel(r.left(), 1), qRgb(255, 255, 255));
  EXPECT_EQ(canvas.pixel(r.left(), 46), qRgb(255, 255, 255));
  EXPECT_EQ(canvas.pixel(r.left(), 47), qRgb(1, 2, 3));
  EXPECT_EQ(canvas.pixel(r.right(), 10), qRgb(0, 0, 0));
  // Checked: the hot picture (image 0).
  EXPECT_EQ(canvas.pixel(r.left() + 28, 8), bar->EngineIconsHot[0].pixel(28, 8));
  EXPECT_EQ(canvas.pixel(r.left() + 60, 20), qRgb(1, 2, 3));  // outside the 56-wide picture
}

}  // namespace
