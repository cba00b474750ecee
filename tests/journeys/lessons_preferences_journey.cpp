// Lessons of the Preferences category: each opens Options > Preferences, turns to one page of the
// dialog and shows it; the interface lesson also carries out its choice and sees the bar change.
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "journeys/lesson_pictures.h"
#include "language/text_ids.h"

namespace tvx::journey {
namespace {

class PreferencesLessons : public LessonPictures {
 protected:
  // Options > Preferences, a click on the page's tab, then `onPage` (the lesson's own choices, ending
  // with a click on OK or Cancel); without it the page is pictured and the dialog closed by Cancel.
  void ShowPage(const char* lesson, int tabText, const char* page,
                const std::function<void(QWidget* dialog)>& onPage = {}) {
    bool seen = false;
    WhenModal([&](QWidget* dialog) {
      auto* pages = dialog->findChild<QTabWidget*>("pageOptions");
      ASSERT_NE(pages, nullptr);
      QTabBar* bar = pages->tabBar();
      int index = -1;
      for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == Text(tabText)) index = i;
      ASSERT_GE(index, 0) << "no tab " << Text(tabText).toStdString();
      Click(bar, bar->tabRect(index).center());
      EXPECT_TRUE(WaitFor([&] { return pages->currentWidget()->objectName() == page; })) << page;
      EXPECT_TRUE(pages->currentWidget()->isVisible());
      seen = true;
      if (onPage) return onPage(dialog);
      LessonPicture(lesson, 1, dialog);
      ClickWidget("butCancel");
    });
    ASSERT_TRUE(ClickMenu("mnuOptions", "mnuOptionsPreferences"));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(FindVisible("frmOptions"));
  }
};

}  // namespace

TEST_F(PreferencesLessons, Lesson025) { ShowPage("025", LANG_PREFERENCES_TAB_GENERAL, "tabGenerale"); }
TEST_F(PreferencesLessons, Lesson026) { ShowPage("026", LANG_PREFERENCES_TAB_LOAD, "tabLoad"); }
TEST_F(PreferencesLessons, Lesson027) { ShowPage("027", LANG_PREFERENCES_TAB_SAVE, "tabSave"); }
TEST_F(PreferencesLessons, Lesson028) { ShowPage("028", LANG_PREFERENCES_TAB_HELPER, "tabHelper"); }
TEST_F(PreferencesLessons, Lesson030) { ShowPage("030", LANG_PREFERENCES_TAB_WINDOWS, "tabWindows"); }

// The workspace bar with icons only: its buttons narrow to their pictures once OK is clicked.
TEST_F(PreferencesLessons, Lesson029) {
  QWidget* retouch = Find("toolbutRetouch");
  ASSERT_NE(retouch, nullptr);
  const int wide = retouch->width();
  ShowPage("029", LANG_PREFERENCES_TAB_INTERFACE, "tabInterface", [&](QWidget* dialog) {
    ChooseEntry(qobject_cast<QComboBox*>(Find("cbToolbarMain")), 1);
    LessonPicture("029", 1, dialog);
    ClickWidget("butOk");
  });
  EXPECT_TRUE(WaitFor([&] { return retouch->width() < wide / 2; })) << retouch->width() << " of " << wide;
  EXPECT_EQ(static_cast<QToolButton*>(retouch)->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

}  // namespace tvx::journey
