// The left frame: the command strip's pixels by tab, state, album mode and hover, its hints and
// dispatch, the tabs, and the list's click, rename and drop sequences as the commands they send.
#include <QPainter>
#include <QTreeWidget>
#include <filesystem>

#include "app/frames.h"
#include "app_fixture.h"
#include "language/text_ids.h"
#include "platform/vcl/events.h"

namespace {

// One command as the frame sent it. p1 and p2 are kept to compare addresses; text and value are
// copied during the call, so no test has to follow the pointers after it has returned.
struct s_Sent {
  int32_t id;
  void* p1;
  void* p2;
  std::string text;  // p2 as text for the renames
  int32_t value;     // *p1 for the flag commands
};

// Replaces the frame's four hooks with recorders, so a command, menu handler, refresh or hint ends
// up in a vector and goes no further. The list gets three nodes, node i carrying the address of
// items[i] as its item.
class LeftFrameTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->show();
    frame = window->frameMainLeft;
    frame->execute = [this](int32_t id, void* p1, void* p2) -> CommandResult {
      s_Sent s{id, p1, p2, {}, 0};
      // p2 is read as a string for these four rename commands only; elsewhere it can be another
      // kind of pointer, such as the target item of a drop.
      if (id == 58 || id == 101 || id == 251 || id == 268) s.text = static_cast<const char*>(p2);
      if ((id == 11 || id == 66) && p1) s.value = *static_cast<int32_t*>(p1);
      sent.push_back(s);
      // The frame gets a pointer back, so the answers are members that outlive the call. Command
      // 237 can be made to answer 0 or 1; the others answer 1.
      return id == 237 ? &coverAnswer : &ok;
    };
    frame->menuHandler = [this](const char* name) { handlers.push_back(name); };
    frame->refreshLeftPanel = [this](int32_t v) { refreshes.push_back(v); };
    frame->showHint = [this](const QString& text) { hints.push_back(text.toStdString()); };
    for (int i = 0; i < 3; ++i) {
      auto* node = new QTreeWidgetItem(frame->treeviewLeft, QStringList(QString("node %1").arg(i)));
      TframeMainLeft::SetNodeItem(node, &items[i]);
      nodes[i] = node;
    }
  }
  // Tab 0 is the helper tab, any other value the eraser tab. The click itself asks for a refresh,
  // so refreshes is emptied last; otherwise a test would find that extra 0 in front of its own
  // entries.
  void SetMode(int tab, int album, int state) {
    if (tab == 0) frame->imgAssistenteClick();
    else frame->imgEraserClick();
    frame->AlbumMode = album;
    frame->StripState = state;
    refreshes.clear();
  }
  // Two QImages of different formats compare as unequal, so the strip is brought to the format
  // that Cell uses.
  QImage Strip() const { return frame->imgUtility->pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }
  // The strip's cell of `button` as it must look: the frame colour with icon `icon` (or none) on it.
  QImage Cell(int icon) const {
    QImage cell(20, 20, QImage::Format_ARGB32);
    cell.fill(QColor(0x3E, 0x3E, 0x3E));
    if (icon >= 0) {
      QPainter p(&cell);
      p.drawImage(0, 0, frame->CommandIcons[static_cast<size_t>(icon)]);
    }
    return cell;
  }
  std::string Text(int id) const { return window->GetLangText(static_cast<int16_t>(id)); }
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const s_Sent& s : sent) ids.push_back(s.id);
    return ids;
  }

  TframeMainLeft* frame = nullptr;
  int items[3] = {};
  QTreeWidgetItem* nodes[3] = {};
  std::vector<s_Sent> sent;
  std::vector<std::string> handlers;
  std::vector<int32_t> refreshes;
  std::vector<std::string> hints;
  int32_t ok = 1;
  int32_t coverAnswer = 0;
};

TEST_F(LeftFrameTest, StripPixelsByTabStateAlbumAndHover) {
  struct Case {
    int tab, album, state;
    QPoint point;
    int icons[4];  // the icon index drawn in each cell, -1 for none
  };
  // Icons 0 to 3 are the plain pictures, 4 replaces 3 when the state is 1, and the button under
  // the pointer shows the icon 5 higher. At (130, 10) with state 1 the last cell is 4 + 5 = 9; at
  // (40, 20) the second is 1 + 5 = 6. The fourth button is missing in the album, and the eraser
  // tab outside it lacks the second and fourth, so (35, 10) lights nothing in that row. x 24 is
  // the gap between the first two cells.
  const Case cases[] = {
      {0, 0, 0, {-1, -1}, {0, 1, 2, 3}},   {0, 0, 1, {-1, -1}, {0, 1, 2, 4}},
      {1, 0, 1, {-1, -1}, {0, -1, 2, -1}}, {0, 1, 1, {-1, -1}, {0, 1, 2, -1}},
      {1, 1, 0, {-1, -1}, {0, 1, 2, -1}},  {0, 0, 0, {5, 5}, {5, 1, 2, 3}},
      {0, 0, 1, {130, 10}, {0, 1, 2, 9}},  {0, 1, 0, {40, 20}, {0, 6, 2, -1}},
      {1, 0, 0, {35, 10}, {0, -1, 2, -1}}, {0, 0, 0, {24, 10}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SetMode(c.tab, c.album, c.state);
    frame->DrawCommandStrip(frame->imgUtility, c.state, c.album, c.point);
    const QImage strip = Strip();
    ASSERT_EQ(strip.size(), QSize(151, 22));
    for (int b = 0; b < 4; ++b) {
      const QRect& r = frame->CommandRects[static_cast<size_t>(b)];
      EXPECT_EQ(strip.copy(r), Cell(c.icons[b])) << "tab " << c.tab << " album " << c.album << " button " << b
                                                   << " point " << c.point.x();
    }
    EXPECT_EQ(strip.pixel(24, 0), QColor(0x3E, 0x3E, 0x3E).rgba());
  }
  // The stored state and album mode come back on a move, and the panel's move clears the hover.
  SetMode(0, 0, 0);
  // State 1 is given only here, yet the move below draws icon 9 and the panel's move icon 4: both
  // repaint from what this call stored.
  frame->DrawFastCommandStrip(frame->imgUtility, 1);
  EXPECT_EQ(frame->AlbumMode, 0);
  frame->imgUtilityMouseMove(130, 10);
  EXPECT_EQ(Strip().copy(frame->CommandRects[3]), Cell(9));
  frame->panelLeftMouseMove();
  EXPECT_EQ(Strip().copy(frame->CommandRects[3]), Cell(4));
  // The next fast draw takes the album mode from this button, which is why no argument passes it
  // and the fourth button disappears.
  window->WorkspaceButton(wsPhotoAlbum)->setChecked(true);
  frame->DrawFastCommandStrip(frame->imgUtility, 0);
  EXPECT_EQ(frame->AlbumMode, 1);
  EXPECT_EQ(Strip().copy(frame->CommandRects[3]), Cell(-1));
}

TEST_F(LeftFrameTest, HintsByButtonAndTab) {
  struct Case {
    int tab, album, state, x;
    int textId;  // 0: the hint line is emptied; -1: left alone (album)
  };
  // With y fixed at 10, x picks the button: 5, 30, 60 and 130 fall on the four of them, 100
  // between the last two. The helper hint at 130 depends on the state, ENABLEDHELPER for 0 and
  // DISABLEDHELPER for 1.
  const Case cases[] = {
      {0, 0, 0, 5, LANG_LEFTFRAME_NEWHELPER_TP},      {1, 0, 0, 5, LANG_LEFTFRAME_NEWERASER_TP},
      {0, 0, 0, 30, LANG_LEFTFRAME_CLONEHELPER_TP},   {1, 0, 0, 30, 0},
      {0, 0, 0, 60, LANG_LEFTFRAME_DELETEHELPER_TP},  {1, 0, 0, 60, LANG_LEFTFRAME_DELETEERASER_TP},
      {0, 0, 0, 130, LANG_LEFTFRAME_ENABLEDHELPER_TP}, {0, 0, 1, 130, LANG_LEFTFRAME_DISABLEDHELPER_TP},
      {1, 0, 1, 130, 0},                               {0, 0, 0, 100, 0},
      {0, 1, 0, 5, -1},
  };
  for (const Case& c : cases) {
    SetMode(c.tab, c.album, c.state);
    hints.clear();
    frame->imgUtilityMouseMove(c.x, 10);
    if (c.textId < 0) {
      // In the album a move must not call showHint at all, which is not the same as calling it
      // with an empty text.
      EXPECT_TRUE(hints.empty());
      continue;
    }
    ASSERT_EQ(hints.size(), 1u) << c.x;
    EXPECT_EQ(hints[0], c.textId ? Text(c.textId) : std::string()) << c.tab << " " << c.x;
    EXPECT_EQ(frame->imgUtility->cursor().shape(), c.textId ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
}

TEST_F(LeftFrameTest, StripClicksCallTheMenuHandlers) {
  struct Case {
    int tab, album, state, x;
    const char* handler;  // null: nothing
  };
  // Tab and album mode pick the menu family: mnuMask or mnuEraser outside the album, mnuPAPages or
  // mnuPAObject in it. So the same x can be a button in one row and nothing in another, as 30 is
  // on the eraser tab.
  const Case cases[] = {
      {0, 0, 0, 5, "mnuMask_NewClick"},       {0, 0, 0, 30, "mnuMask_CloneClick"},
      {0, 0, 0, 60, "mnuMask_DeleteClick"},   {0, 0, 0, 130, "mnuMask_EnabledClick"},
      {0, 0, 1, 130, "mnuMask_DisabledClick"}, {1, 0, 0, 5, "mnuEraser_NewClick"},
      {1, 0, 0, 30, nullptr},                  {1, 0, 0, 60, "mnuEraser_DeleteClick"},
      {1, 0, 1, 130, nullptr},                 {0, 1, 0, 5, "mnuPAPages_InsertClick"},
      {0, 1, 0, 30, "mnuPAPages_CloneClick"},  {0, 1, 0, 60, "mnuPAPages_DeleteClick"},
      {0, 1, 1, 130, nullptr},                 {1, 1, 0, 5, "mnuPAObject_AddClick"},
      {1, 1, 0, 30, "mnuPAObject_CloneClick"}, {1, 1, 0, 60, "mnuPAObject_DeleteClick"},
      {0, 0, 0, 24, nullptr},                  {0, 0, 0, 100, nullptr},
  };
  for (const Case& c : cases) {
    SetMode(c.tab, c.album, c.state);
    handlers.clear();
    frame->imgUtilityMouseUp(c.x, 10);
    if (c.handler) EXPECT_EQ(handlers, std::vector<std::string>{c.handler}) << c.tab << c.album << " " << c.x;
    else EXPECT_TRUE(handlers.empty()) << c.tab << c.album << " " << c.x;
  }
}

TEST_F(LeftFrameTest, TabsSwitchTheListAndTheirLook) {
  EXPECT_EQ(frame->IsHelperTab(), 1);
  frame->imgEraserClick();
  EXPECT_EQ(GetTag(frame->panelLeftLayerOption), 1);
  EXPECT_EQ(frame->IsHelperTab(), 0);
  EXPECT_EQ(frame->lblEraser->y(), 5);
  EXPECT_EQ(frame->lblAssistente->y(), 9);
  // The expected picture goes through QPixmap too, because that trip can change the image format
  // and so upset the comparison.
  EXPECT_EQ(frame->imgEraser->pixmap().toImage(), QPixmap::fromImage(frame->TabActive).toImage());
  EXPECT_EQ(frame->imgAssistente->pixmap().toImage(), QPixmap::fromImage(frame->TabInactive).toImage());
  EXPECT_EQ(frame->lblAssistente->styleSheet(), "color: #808080");
  frame->imgAssistenteClick();
  EXPECT_EQ(frame->IsHelperTab(), 1);
  EXPECT_EQ(frame->lblAssistente->y(), 5);
  EXPECT_EQ(frame->lblAssistente->styleSheet(), "color: #ffffff");
  EXPECT_EQ(refreshes, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(frame->lblAssistente->text().toStdString(), Text(LANG_LEFTFRAME_TABHELPER));
  EXPECT_EQ(frame->treeviewLeft->iconSize(), QSize(48, 48));
  EXPECT_EQ(frame->treeviewLeft->indentation(), 51);
  EXPECT_EQ(frame->width(), 160);
}

TEST_F(LeftFrameTest, ClickingANodeSendsItsWorkspacesCommands) {
  struct Case {
    int tab, album;
    TWorkspace down;
    int32_t cover;
    std::vector<int32_t> ids;
    std::vector<std::string> handlers;
  };
  // The helper workspace sends 65 before the usual 57. On the album's page tab the answer to 237
  // decides whether the cover handler is called, so those two rows differ in cover alone. The
  // filter lab follows 57 with 66 twice, its flag first 1 and then 0.
  const Case cases[] = {
      {0, 0, wsRetouch, 0, {57}, {}},
      {0, 0, wsHelper, 0, {65, 57}, {}},
      {1, 0, wsRetouch, 0, {100}, {}},
      {0, 1, wsPhotoAlbum, 0, {249, 11, 237}, {}},
      {0, 1, wsPhotoAlbum, 1, {249, 11, 237}, {"mnuPACover_ViewClick"}},
      {1, 1, wsPhotoAlbum, 0, {255}, {}},
      {0, 0, wsFilterLab, 0, {57, 66, 66}, {"butFilterLab_PreviewClick"}},
  };
  for (const Case& c : cases) {
    SetMode(c.tab, c.album, 0);
    window->WorkspaceButton(c.down)->setChecked(true);
    coverAnswer = c.cover;
    sent.clear();
    handlers.clear();
    // sent is already empty here, so a command sent by the selection itself would show up in Ids.
    frame->treeviewLeft->setCurrentItem(nodes[1]);
    frame->treeviewLeftClick();
    EXPECT_EQ(Ids(), c.ids) << c.tab << c.album << " " << c.down;
    EXPECT_EQ(handlers, c.handlers);
    EXPECT_EQ(refreshes, std::vector<int32_t>{1});
    for (const s_Sent& s : sent) {
      if (s.id == 65 || s.id == 11 || s.id == 66) continue;
      EXPECT_EQ(s.p1, &items[1]) << s.id;
    }
    if (c.down == wsFilterLab) {
      EXPECT_EQ(sent[1].value, 1);
      EXPECT_EQ(sent[2].value, 0);
    }
    window->WorkspaceButton(c.down)->setChecked(false);
  }
  // No node selected: nothing.
  sent.clear();
  frame->treeviewLeft->setCurrentItem(nullptr);
  frame->treeviewLeftClick();
  EXPECT_TRUE(sent.empty());
}

TEST_F(LeftFrameTest, RenamingSendsTheNewName) {
  struct Case {
    int tab, album;
    int32_t id;
  };
  for (const Case& c : {Case{0, 0, 58}, Case{1, 0, 101}, Case{0, 1, 251}, Case{1, 1, 268}}) {
    SetMode(c.tab, c.album, 0);
    sent.clear();
    const QRect r = frame->treeviewLeft->visualItemRect(nodes[2]);
    // The double click makes the node under the point current and lets its next text change count
    // as a rename.
    frame->treeviewLeftDblClick(r.center());
    EXPECT_EQ(frame->treeviewLeft->currentItem(), nodes[2]);
    // Qt reports a text change only if the text differs, so putting "node 2" back at the end of
    // the row also makes "Sky" a real change for the next one.
    nodes[2]->setText(0, "Sky");
    ASSERT_EQ(sent.size(), 1u) << c.id;
    EXPECT_EQ(sent[0].id, c.id);
    EXPECT_EQ(sent[0].p1, &items[2]);
    EXPECT_EQ(sent[0].text, "Sky");
    // A change that is not a rename (the list being rebuilt) sends nothing.
    nodes[2]->setText(0, "node 2");
    // One double click covers one rename, so the count stays at 1.
    EXPECT_EQ(sent.size(), 1u);
  }
}

TEST_F(LeftFrameTest, DropsMoveTheDraggedNodeInTheAlbumOnly) {
  const QPoint onFirst = frame->treeviewLeft->visualItemRect(nodes[0]).center();
  const QPoint outside(5, 2000);
  struct Case {
    int tab, album;
    QObject* source;
    QPoint at;
    int32_t id;  // 0: nothing
  };
  const Case cases[] = {
      {0, 1, frame->treeviewLeft, onFirst, 245}, {1, 1, frame->treeviewLeft, onFirst, 266},
      {0, 0, frame->treeviewLeft, onFirst, 0},   {0, 1, frame, onFirst, 0},
      {0, 1, frame->treeviewLeft, outside, 0},
  };
  for (const Case& c : cases) {
    SetMode(c.tab, c.album, 0);
    sent.clear();
    // The page being dragged is not the current one: the dragged node is what moves.
    frame->treeviewLeft->setCurrentItem(nodes[2]);
    // The source and the album mode decide here, as the point is not passed. The row with the
    // outside point is therefore accepted while dragging, and only the drop, which finds no node
    // at y 2000, does nothing.
    EXPECT_EQ(frame->treeviewLeftDragOver(c.source), c.album == 1 && c.source == frame->treeviewLeft);
    frame->treeviewLeftDragDrop(c.source, c.at);
    if (!c.id) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, c.id);
    EXPECT_EQ(sent[0].p1, &items[2]);
    EXPECT_EQ(sent[0].p2, &items[0]);
    EXPECT_EQ(refreshes, std::vector<int32_t>{0});
  }
}

}  // namespace

namespace {

// The generated pictures: tabs read with their key colour made transparent, the bar's strips as they
// are; a missing file keeps the drawn picture.
TEST_F(LeftFrameTest, TabAndStripPicturesFromTheProgramFolder) {
  const QImage drawn = frame->TabActive;
  frame->LoadTabPictures();
  EXPECT_EQ(frame->TabActive, drawn);
  std::filesystem::create_directories(folder.Path() + "gfx/tabs");
  QImage tab(8, 4, QImage::Format_RGB32);
  tab.fill(qRgb(0x11, 0x22, 0x33));
  // One pixel has the key colour and the rest another: after loading, the first must have alpha 0
  // and its neighbour must stay opaque, since qRgb gives alpha 255.
  tab.setPixel(0, 0, qRgb(0xFF, 0xC2, 0x0E));
  ASSERT_TRUE(tab.save(QString::fromStdString(folder.Path() + "gfx/tabs/tab_a.bmp"), "BMP"));
  QImage strip(700, 44, QImage::Format_RGB32);
  strip.fill(qRgb(0x44, 0x55, 0x66));
  ASSERT_TRUE(strip.save(QString::fromStdString(folder.Path() + "gfx/barra_a.bmp"), "BMP"));
  frame->LoadTabPictures();
  EXPECT_EQ(frame->TabActive.size(), QSize(8, 4));
  EXPECT_EQ(qAlpha(frame->TabActive.pixel(0, 0)), 0);
  EXPECT_EQ(frame->TabActive.pixel(1, 0), qRgb(0x11, 0x22, 0x33));
  EXPECT_EQ(frame->imgAssistente->pixmap().toImage().size(), QSize(8, 4));
  TframeMainTop* bar = window->frameMainTop;
  bar->LoadStrips();
  // barra_a.bmp is the only strip written, and its colour turns up in PhotoStripHot; for
  // PhotoStrip just the size is checked.
  EXPECT_EQ(bar->PhotoStripHot.pixel(10, 10), qRgb(0x44, 0x55, 0x66));
  EXPECT_EQ(bar->PhotoStrip.size(), QSize(700, 44));
}

}  // namespace
