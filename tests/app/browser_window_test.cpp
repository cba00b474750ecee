/*
 * Works the main window's folder browser through its widgets, click handlers and hooks, and checks
 * where each action ends up: the current tree node, the folder kept in the engine's options, the
 * file handed to the open hook, the order of the thumbnail list. The tests share the fixture's
 * window and folder with the global engine and the global thumbnail trees, which go away with the
 * window. Handlers are called directly after the selection is set, so no real mouse input is
 * needed.
 */
#include <QListWidget>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "app/browser/browser_panel.h"
#include "app/browser/folder_trees.h"
#include "app/browser/thumbnail_system.h"
#include "controls/my_group_box.h"
#include "app/browser/tree_view_thumb.h"
#include "engine/tavrix_ozm.h"
#include "panels/batch_panel.h"

namespace tvx::test {
namespace {

using BrowserWindowTest = MainWindowTest;

TEST_F(BrowserWindowTest, TheStoredBrowserFolderIsSelectedAtStart) {
  const std::string stored = folder.Path() + "photos/2024/";
  std::filesystem::create_directories(stored);
  // The folder must exist on disk and stand in the options before show(), because the selection is
  // made during show(); until then the path is empty.
  std::strcpy(gEngine->GetOptions()->browserFolder, stored.c_str());
  ASSERT_NE(gThumbBrowser, nullptr);
  EXPECT_EQ(gThumbBrowser->GetPath(), "");
  window->show();
  EXPECT_EQ(gThumbBrowser->GetPath(), stored);
  EXPECT_EQ(window->panelBrowser->treeviewDrive->currentItem(), gThumbBrowser->FindNodeByPath(stored));
  EXPECT_TRUE(window->panelBrowser->isHidden());
}

TEST_F(BrowserWindowTest, AFolderClickIsKeptInTheOptionsAndTheTreesGoWithTheWindow) {
  std::filesystem::create_directories(folder.Path() + "photos");
  gThumbBrowser->SelectPath(folder.Path());
  QTreeWidgetItem* photos = gThumbBrowser->FindNodeByPath(folder.Path() + "photos/");
  ASSERT_NE(photos, nullptr);
  window->panelBrowser->treeviewDrive->setCurrentItem(photos);
  window->panelBrowser->treeviewDriveClick();
  EXPECT_STREQ(gEngine->GetOptions()->browserFolder, (folder.Path() + "photos/").c_str());
  ASSERT_NE(window->folderTrees, nullptr);
  EXPECT_EQ(window->folderTrees->treeviewAlbum->parent(), static_cast<QObject*>(window->frameMainRight->Panel("gbAlbumBrowser")));
  // Destroying the window must also clear the three global tree pointers, or later code would
  // reach freed trees. It comes last because the checks above read through the window.
  window.reset();
  EXPECT_EQ(gThumbBrowser, nullptr);
  EXPECT_EQ(gThumbBatchSource, nullptr);
  EXPECT_EQ(gThumbBatchDest, nullptr);
}

TEST_F(BrowserWindowTest, TheSaveQuestionOfAThumbnailClickUsesTheProgramTexts) {
  std::vector<std::string> opened;
  window->panelBrowser->hooks.openImage = [&](const std::string& path) { opened.push_back(path); };
  // A project that always counts as modified makes the click ask before it opens anything.
  window->panelBrowser->hooks.isProjectModified = [] { return true; };
  auto* item = new QListWidgetItem("a.bmp");
  item->setData(CThumbnailSystem::kFileNameRole, QByteArray("a.bmp"));
  window->panelBrowser->listviewIcon->addItem(item);
  window->panelBrowser->listviewIcon->setCurrentItem(item);
  item->setSelected(true);
  answers = {mrYes};  // Save As does not save yet: nothing is opened
  window->panelBrowser->listviewIconClick();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, window->GetLangText(1241));
  EXPECT_EQ(asked[0].buttons, mbYesNoCancel);
  EXPECT_TRUE(opened.empty());
  answers = {mrNo};
  window->panelBrowser->listviewIconClick();
  EXPECT_EQ(opened, std::vector<std::string>{"a.bmp"});
}

// Moving the browser's splitter or the batch workspace's sorts the thumbnails by caption again.
TEST_F(BrowserWindowTest, SplitterMovesSortTheThumbnailsByCaption) {
  QListWidget* list = window->panelBrowser->listviewIcon;
  ASSERT_NE(window->panelBatch, nullptr);
  for (QSplitter* splitter : {window->panelBrowser->splitterLeft, window->panelBatch->splitterBatch}) {
    // Sorting is switched off before the refill so that the list really starts as c, a, b. With
    // sorting left on by the first pass, the items would be ordered on insertion and the second
    // splitter would prove nothing.
    list->setSortingEnabled(false);
    list->clear();
    list->addItems({"c.jpg", "a.jpg", "b.jpg"});
    Q_EMIT splitter->splitterMoved(40, 1);
    std::vector<std::string> captions;
    for (int i = 0; i < list->count(); ++i) captions.push_back(list->item(i)->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"})) << splitter->objectName().toStdString();
  }
  EXPECT_TRUE(window->splitterLeftCanResize());
}

}  // namespace
}  // namespace tvx::test
