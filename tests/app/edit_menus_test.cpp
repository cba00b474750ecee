#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "language/text_ids.h"

namespace tvx::test {
namespace {

using EditMenusTest = MainWindowTest;

int SlotEnabled(TframeMainRight* frame, const char* name) {
  TMyGroupBox* box = frame->Panel(name);
  for (int32_t i = 0; i < frame->PanelSlotCount; ++i)
    if (frame->PanelSlots[static_cast<size_t>(i)].groupBox == box) return frame->PanelSlots[static_cast<size_t>(i)].enabled;
  return -1;
}

TEST_F(EditMenusTest, MenusStandInTheirOrderWithTheirSeparators) {
  std::vector<std::string> titles;
  for (QAction* action : window->menuBar()->actions())
    if (action->menu()) titles.push_back(action->menu()->objectName().toStdString());
  const std::vector<std::string> expected = {"mnuFile", "mnuModify", "mnuView", "mnuEraser", "mnuHelper", "mnuFilter"};
  ASSERT_GE(titles.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 6), expected);

  auto layout = [](QMenu* menu) {
    std::string text;
    for (QAction* action : menu->actions()) text += action->isSeparator() ? "|" : (action->isVisible() ? "i" : "h");
    return text;
  };
  EXPECT_EQ(layout(window->mnuModify), "ii|iiiiih|i");
  EXPECT_EQ(layout(window->mnuEraser), "iii|i");
  EXPECT_EQ(layout(window->mnuHelper), "ii|iii|ii|iii");
  EXPECT_EQ(window->mnuView->actions().back(), window->mnuPan);
  EXPECT_EQ(window->mnuModifyUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(window->mnuModifyRedo->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
  window->show();  // the language is applied at the first show
  EXPECT_EQ(window->mnuMask_Invert->text().toStdString(), window->GetLangText(LANG_MNUHELPER_INVERT));
  EXPECT_EQ(window->mnuEraser->title().toStdString(), window->GetLangText(LANG_MENU_ERASER));
}

TEST_F(EditMenusTest, EraserAndMaskSwitchesTakeTheirItemsAndPanels) {
  window->EnableEraserItems(0);
  EXPECT_FALSE(window->mnuEraser_Save->isEnabled());
  EXPECT_FALSE(window->mnuEraser_Delete->isEnabled());
  EXPECT_TRUE(window->mnuEraser_New->isEnabled());
  EXPECT_TRUE(window->mnuEraser_Load->isEnabled());
  window->EnableEraserItems(5);
  EXPECT_TRUE(window->mnuEraser_Save->isEnabled());
  EXPECT_TRUE(window->mnuEraser_Delete->isEnabled());

  const char* panels[] = {"gbBrushAssistente", "gbAssistenteTools", "gbHelperToolsAdvanced"};
  for (int on : {1, 0}) {
    window->EnableMaskItems(on);
    for (QAction* item : {window->mnuMask_Enabled, window->mnuMask_Disabled, window->mnuMask_Save,
                          window->mnuMask_Export, window->mnuMask_Clone, window->mnuMask_Delete,
                          window->mnuMask_Invert})
      EXPECT_EQ(item->isEnabled(), on != 0) << item->objectName().toStdString();
    for (QAction* item : {window->mnuMask_New, window->mnuMask_Load, window->mnuMask_Import})
      EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    for (const char* name : panels) EXPECT_EQ(SlotEnabled(window->frameMainRight, name), on) << name;
  }
}

}  // namespace
}  // namespace tvx::test
