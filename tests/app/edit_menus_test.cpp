/*
 * Checks the Modify, Eraser and Helper menus: their layout, which items are enabled, and what
 * their click handlers do. The first cases need only the window. The later ones open a photo in a
 * real engine, call the handlers, and compare three records: the command ids caught by a spy, the
 * engine's eraser and mask counts, and the message boxes in asked. Answers for file dialogs are
 * queued in files before the handler runs. The records keep growing, so a case clears them before
 * it counts something new.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <tuple>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "engine/eraser_manager.h"
#include "engine/mask_manager.h"
#include "engine/tavrix_ozm.h"
#include "language/text_ids.h"

namespace tvx::test {
namespace {

using EditMenusTest = MainWindowTest;

// Finds the slot that holds the named panel and returns its enabled value. A panel in no slot
// gives -1, which equals neither 0 nor 1, so a comparison with either fails instead of passing by
// chance.
int SlotEnabled(TframeMainRight* frame, const char* name) {
  TMyGroupBox* box = frame->Panel(name);
  for (int32_t i = 0; i < frame->PanelSlotCount; ++i)
    if (frame->PanelSlots[static_cast<size_t>(i)].groupBox == box) return frame->PanelSlots[static_cast<size_t>(i)].enabled;
  return -1;
}

TEST_F(EditMenusTest, MenusStandInTheirOrderWithTheirSeparators) {
  std::vector<std::string> titles;
  // Entries of the bar without a menu are skipped.
  for (QAction* action : window->menuBar()->actions())
    if (action->menu()) titles.push_back(action->menu()->objectName().toStdString());
  const std::vector<std::string> expected = {"mnuFile", "mnuModify", "mnuView", "mnuEraser", "mnuHelper", "mnuFilter"};
  // Has to stop the test here, because the next line takes six titles from the start. Further
  // menus after these six are allowed.
  ASSERT_GE(titles.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 6), expected);

  // Turns a menu into one character per entry: "|" for a separator, "i" for a visible item, "h"
  // for a hidden one. Three items, a separator and one item read "iii|i".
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
  // With no eraser there is nothing to save or delete, but New and Load must stay open or a first
  // one could never be made.
  window->EnableEraserItems(0);
  EXPECT_FALSE(window->mnuEraser_Save->isEnabled());
  EXPECT_FALSE(window->mnuEraser_Delete->isEnabled());
  EXPECT_TRUE(window->mnuEraser_New->isEnabled());
  EXPECT_TRUE(window->mnuEraser_Load->isEnabled());
  window->EnableEraserItems(5);
  EXPECT_TRUE(window->mnuEraser_Save->isEnabled());
  EXPECT_TRUE(window->mnuEraser_Delete->isEnabled());

  const char* panels[] = {"gbBrushAssistente", "gbAssistenteTools", "gbHelperToolsAdvanced"};
  // On comes before off, so the disabled state is proved to come from the call and not from how
  // the window started.
  for (int on : {1, 0}) {
    window->EnableMaskItems(on);
    for (QAction* item : {window->mnuMask_Enabled, window->mnuMask_Disabled, window->mnuMask_Save,
                          window->mnuMask_Export, window->mnuMask_Clone, window->mnuMask_Delete,
                          window->mnuMask_Invert})
      EXPECT_EQ(item->isEnabled(), on != 0) << item->objectName().toStdString();
    // These three make or bring in a mask, so they need none to exist.
    for (QAction* item : {window->mnuMask_New, window->mnuMask_Load, window->mnuMask_Import})
      EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    for (const char* name : panels) EXPECT_EQ(SlotEnabled(window->frameMainRight, name), on) << name;
  }
}


// The menu handlers on a real engine, with the commands counted.
class EditMenuHandlersTest : public MainWindowTest {
 protected:
  // The base SetUp runs first because the spy is attached to the window it prepares.
  void SetUp() override {
    MainWindowTest::SetUp();
    window->commandSpy = [this](int32_t id, const s_CommandParams& p) {
      ids.push_back(id);
      // The argument is copied during the call, so the test never relies on the parameter's memory
      // afterwards.
      if (id == 47 && p.p1) maskEnabledArgs.push_back(*static_cast<const int32_t*>(p.p1));
    };
  }
  // A photo opened from the temporary folder (its name is the document name).
  void OpenPhoto(const std::string& relative) {
    const std::string path = folder.Path() + relative;
    // The relative name may contain a folder, as in "my.photos/b.jpg.png".
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(qRgb(200, 100, 50));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    ASSERT_EQ(window->LoadImageFile(path, 0), 1);
    // Drops the commands sent by loading, so counts start from the test's own actions.
    ids.clear();
  }
  int Count(int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
  int32_t Erasers() const { return gEngine->GetEraserManager()->GetEraserCount(); }
  int32_t Masks() const { return gEngine->GetMaskManager()->GetMaskCount(); }
  // Delete acts on the current layer or mask; the left list then makes a remaining one current.
  void DeleteEraser() {
    window->mnuEraser_DeleteClick();
    // This also runs after the last eraser has gone, when the list is empty.
    gEngine->GetEraserManager()->SetCurrentEraser(gEngine->GetEraserManager()->EnumErasers(1, 0));
  }
  void DeleteMask() {
    window->mnuMask_DeleteClick();
    gEngine->GetMaskManager()->SetCurrentMask(gEngine->GetMaskManager()->EnumMasks(1, 0));
  }

  // Command ids in the order they were sent.
  std::vector<int32_t> ids;
  // The values passed with command 47, in order; calls without a first parameter are left out.
  std::vector<int32_t> maskEnabledArgs;
};

TEST_F(EditMenuHandlersTest, EraserLimitAndEnabledItems) {
  OpenPhoto("a.png");
  ASSERT_EQ(Erasers(), 1);
  // The photo brings one eraser, so nine clicks reach 10. The cap of 12 tries ends the loop even
  // if a click adds nothing.
  for (int i = 0; i < 12 && Erasers() < 10; ++i) window->mnuEraser_NewClick();
  ASSERT_EQ(Erasers(), 10);
  EXPECT_TRUE(window->mnuEraser_Delete->isEnabled());
  ids.clear();
  window->mnuEraser_NewClick();
  // A file is on offer, so the refusal of Load cannot be mistaken for a cancelled dialog.
  files.push_back(folder.Path() + "a.png");
  window->mnuEraser_LoadClick();
  EXPECT_EQ(Erasers(), 10);
  // Neither command was sent: the limit is checked before the engine is asked.
  EXPECT_EQ(Count(96) + Count(103), 0);
  // One box for New and one for Load.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, window->GetLangText(LANG_ERROR_TOOMANY_ERASER));
  EXPECT_EQ(asked[0].buttons, mbOK);
  DeleteEraser();
  window->mnuEraser_NewClick();  // works again
  EXPECT_EQ(Erasers(), 10);
  for (int i = 0; i < 12 && Erasers() > 0; ++i) DeleteEraser();
  EXPECT_FALSE(window->mnuEraser_Save->isEnabled());
  EXPECT_FALSE(window->mnuEraser_Delete->isEnabled());
  ids.clear();
  window->mnuEraser_DeleteClick();  // checks enabled: nothing
  EXPECT_EQ(Count(97), 0);
}

TEST_F(EditMenuHandlersTest, MasksLimitCloneAndTheLastDelete) {
  OpenPhoto("a.png");
  window->mnuMask_NewClick();
  EXPECT_EQ(Masks(), 1);
  // Making a mask also brings up the Helper workspace.
  EXPECT_TRUE(window->IsWorkspaceDown(wsHelper));
  EXPECT_TRUE(window->mnuMask_Delete->isEnabled());
  for (int i = 0; i < 22 && Masks() < 20; ++i) window->mnuMask_NewClick();
  ASSERT_EQ(Masks(), 20);
  asked.clear();
  window->mnuMask_NewClick();
  files.push_back(folder.Path() + "a.png");
  window->mnuMask_ImportClick();
  EXPECT_EQ(Masks(), 20);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, window->GetLangText(LANG_ERROR_TOOMANY_HELPER));
  window->mnuMask_CloneClick();  // no limit for a clone
  EXPECT_EQ(Masks(), 21);
  // Twenty deletions take the 21 masks down to one, leaving the last for a separate check.
  for (int i = 0; i < 22 && Masks() > 1; ++i) DeleteMask();
  // Cleared so that only the last deletion's arguments are recorded.
  maskEnabledArgs.clear();
  DeleteMask();
  EXPECT_EQ(Masks(), 0);
  EXPECT_FALSE(window->mnuMask_Enabled->isEnabled());
  EXPECT_FALSE(window->mnuMask_Invert->isEnabled());
  EXPECT_TRUE(window->mnuMask_New->isEnabled());
  // Deleting the last mask sends command 47 exactly once, with 0.
  EXPECT_EQ(maskEnabledArgs, (std::vector<int32_t>{0}));
  // Called from code while its item is disabled, Disable sends nothing.
  ids.clear();
  window->mnuMask_DisabledClick();
  EXPECT_EQ(Count(47), 0);
  // A disabled menu keeps its shortcuts silent.
  window->mnuModify->menuAction()->setEnabled(false);
  window->mnuModifyUndo->trigger();
  EXPECT_EQ(Count(35), 0);
  window->mnuModify->menuAction()->setEnabled(true);
  // The same trigger now gets through, which shows that the silence above came from the disabled
  // menu.
  window->mnuModifyUndo->trigger();
  EXPECT_EQ(Count(35), 1);
}

TEST_F(EditMenuHandlersTest, SavesProposeNamesCompleteThemAndReportFailures) {
  OpenPhoto("my.photos/b.jpg.png");
  window->mnuMask_NewClick();
  // Export proposes the document's base name with ".png"; a typed name without one gets it, also
  // in a folder whose name holds a dot.
  files.push_back("x");
  window->mnuMask_ExportClick();
  ASSERT_FALSE(dialogs.empty());
  // Only the last extension is replaced: "b.jpg.png" becomes "b.jpg" and then gets ".png" again.
  EXPECT_EQ(dialogs.back().proposedName, "b.jpg.png");
  EXPECT_EQ(dialogs.back().initialFolder, folder.Path() + "my.photos/");
  // The bare name lands in the photo's folder, and the dot in "my.photos" is not taken for an
  // extension.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "my.photos/x.png"));
  EXPECT_TRUE(asked.empty());

  // A save into a folder that does not exist fails with its operation's box.
  files.push_back(folder.Path() + "missing/e.png");
  window->mnuEraser_SaveClick();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, "commandEraserSave");
  files.push_back(folder.Path() + "missing/m.png");
  window->mnuMask_SaveClick();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].caption, "commandAssistenteSave");
  files.push_back("saved.png");
  window->mnuEraser_SaveClick();
  // Still two boxes: a successful save shows none.
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "my.photos/saved.png"));
}

// Eraser and Helper > Save show the image list: a name typed without a dot takes the chosen entry's
// extension from that list (PNG is its 6th entry, PCX its 5th; the camera entry adds none).
TEST_F(EditMenuHandlersTest, LayerSavesNameTheTypeChosenInTheImageList) {
  OpenPhoto("a.png");
  window->mnuMask_NewClick();
  const std::string saved = folder.Path();
  // Each case gives the handler, the typed name, the list entry counted from 1, and the file
  // expected on disk.
  const std::tuple<void (TfrmMain::*)(), const char*, int, const char*> cases[] = {
      {&TfrmMain::mnuEraser_SaveClick, "e1", 6, "e1.png"}, {&TfrmMain::mnuEraser_SaveClick, "e2", 5, "e2.pcx"},
      {&TfrmMain::mnuMask_SaveClick, "m1", 6, "m1.png"},   {&TfrmMain::mnuMask_SaveClick, "m2", 7, "m2.tga"},
      {&TfrmMain::mnuEraser_SaveClick, "e3", 3, "e3.jpg"}};
  for (const auto& [save, typed, entry, written] : cases) {
    files.push_back(saved + typed);
    filterIndexes.push_back(entry);
    (window.get()->*save)();
    EXPECT_TRUE(std::filesystem::exists(saved + written)) << written;
  }
  // The names with another type's extension must be absent, so the chosen entry decided it and no
  // second copy was written.
  EXPECT_FALSE(std::filesystem::exists(saved + "e1.tga"));
  EXPECT_FALSE(std::filesystem::exists(saved + "e2.png"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(EditMenuHandlersTest, PanAndUndoInTheFilterLab) {
  OpenPhoto("a.png");
  window->mnuPanClick();
  EXPECT_EQ(window->GetToolMode(), 206);
  window->toolbutCategorieClick(window->WorkspaceButton(wsFilterLab));
  // Choosing the workspace may send commands of its own, so counting starts after it.
  ids.clear();
  window->mnuModifyUndoClick();
  EXPECT_EQ(Count(35), 1);
  // In the filter lab, Undo sends 207 once besides its own 35; Redo below does the same with 36.
  EXPECT_EQ(Count(207), 1);
  ids.clear();
  window->mnuModifyRedoClick();
  EXPECT_EQ(Count(36), 1);
  EXPECT_EQ(Count(207), 1);
}

}  // namespace
}  // namespace tvx::test
