// On a real display (run by the screenshot smoke test under a virtual X server): Italian chosen
// from Options > Languages, English from the top bar's language pop-up, then every workspace
// button clicked with the mouse, the window grabbed after each.
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "app/app_fixture.h"
#include "app/frames.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/vcl/events.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"

namespace tvx::test {
namespace {

QAction* LanguageItem(QMenu* menu, const char* name) {
  for (QAction* item : menu->actions()) {
    if (item->text() == name) return item;
  }
  return nullptr;
}

TEST_F(MainWindowTest, WorkspaceScreenshotsAfterEachButtonAndLanguage) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_screenshot)";
  std::filesystem::copy_file(std::string(TVX_CONTENT_DIR) + "cat/italiano.cat", folder.Path() + "cat/italiano.cat");
  MakeWindow();
  window->resize(1400, 900);
  window->show();
  window->timerTimerTimer();  // through the splash
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  int32_t width = 64, height = 48;
  ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  window->EnableDocumentMenus(true);

  QAction* italiano = LanguageItem(window->mnuLingue, "Italiano");
  ASSERT_NE(italiano, nullptr);
  italiano->trigger();
  QTest::qWait(50);
  EXPECT_EQ(window->mnuFile->title().toStdString(), gEngine->GetLanguage()->GetText(LANG_MENU_FILE));
  EXPECT_EQ(gEngine->GetLanguage()->IsItalian(), 1);
  EXPECT_FALSE(window->grab().isNull());

  // The top bar's pop-up lists the languages too (the menu the top frame shows on its flag).
  QMenu* popup = window->frameMainTop->findChild<QMenu*>("popmenuLingue");
  if (!popup) {
    popup = new QMenu(window->frameMainTop);
    popup->setObjectName("popmenuLingue");
    std::vector<std::string> names;
    gEngine->GetLanguage()->GetLanguageNames(names);
    window->BuildLanguageMenus(names);
  }
  QAction* english = LanguageItem(popup, "English");
  ASSERT_NE(english, nullptr);
  english->trigger();
  EXPECT_EQ(gEngine->GetLanguage()->IsItalian(), 0);
  EXPECT_STREQ(gEngine->GetOptions()->language, "en");

  for (QToolButton* button : window->workspaceButtons) {
    if (button->isHidden()) continue;
    SCOPED_TRACE(button->objectName().toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(GetTag(window->toolbarMain), GetTag(button));
    EXPECT_TRUE(button->isChecked());
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The clicked button is drawn in the hot colours (the pointer is on it) or the checked ones.
    const QPoint corner = button->mapTo(window.get(), QPoint(1, 1));
    const QRgb seen = shot.pixel(corner * shot.devicePixelRatio());
    EXPECT_TRUE(seen == qRgb(0x9F, 0, 0) || seen == qRgb(0x4D, 0x80, 0xB7)) << std::hex << seen;
    EXPECT_EQ(window->menuBar()->actions().first() == window->Menu("mnuPA_File")->menuAction(),
              GetTag(button) == wsPhotoAlbum);
    // The Filter Lab's side panel is shown at its design height under the work area.
    if (GetTag(button) == wsFilterLab) {
      EXPECT_GE(window->panelLearning->height(), 150);
      EXPECT_TRUE(window->gbFilterLab->isVisible());
    }
  }
}

}  // namespace
}  // namespace tvx::test
