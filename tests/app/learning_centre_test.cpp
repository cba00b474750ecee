/*
 * Drives the learning centre form and the main window's side panel together and checks that they
 * agree. A category click fills the lesson texts, a lesson click picks the folder and opens its
 * first page in the panel's browser, and the arrow clicks then page through it along with the
 * slider. A lesson's number counts within the chosen category, so the category click has to come
 * first. Page paths are read back from the browser, so a test sees the page that was opened and
 * not just the slider's position.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "app/outward/learning_centre.h"
#include "app/outward/web_view.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "outward_fixture.h"

namespace tvx::test {
namespace {

class LearningCentreTest : public OutwardWindowTest {
 protected:
  TfrmLearning& Centre() { return *frmLearning; }
  std::string Page() const { return window->browserLearning->CurrentUrl().toLocalFile().toStdString(); }
  // Both numbers start at 0, so ChooseLesson(1, 0) is the first lesson of the second category.
  void ChooseLesson(int category, int lesson) {
    Centre().stLearningCat_Click(Centre().categoryTexts[static_cast<size_t>(category)]);
    Centre().stLesson_Click(Centre().lessonTexts[static_cast<size_t>(lesson)]);
  }
  TMyTrackBarMac& Slider() { return *window->tbLearningStep; }
};

TEST_F(LearningCentreTest, TheLessonTableFillsTheTenCategories) {
  const int counts[10] = {6, 4, 10, 5, 10, 6, 2, 2, 3, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Centre().Categories()[static_cast<size_t>(i)].count, counts[i]) << i;
  const auto& colour = Centre().Categories()[2].lessons[9];
  EXPECT_EQ(colour.title, 817);
  EXPECT_EQ(colour.folder, "040");
  EXPECT_EQ(colour.steps, 10);
  EXPECT_EQ(colour.marked, 1);
  // -1 is the state before a category is clicked, and no lesson text may show until then.
  EXPECT_EQ(Centre().CurrentCategory(), -1);
  for (TMyStaticText* text : Centre().lessonTexts) EXPECT_TRUE(text->isHidden());
  EXPECT_EQ(Centre().categoryTexts[0]->TextHot(), 0x20B4E2);
  EXPECT_EQ(Centre().lessonTexts[0]->TextNormal(), 0x20D4FF);
}

TEST_F(LearningCentreTest, ChoosingACategoryShowsItsLessonsAndBadges) {
  Centre().stLearningCat_Click(Centre().categoryTexts[9]);
  EXPECT_EQ(Centre().categoryTexts[9]->x(), 50);
  Centre().stLearningCat_Click(Centre().categoryTexts[2]);
  EXPECT_EQ(Centre().categoryTexts[9]->x(), 16);  // back at the left edge
  EXPECT_EQ(Centre().categoryTexts[2]->x(), 50);
  EXPECT_EQ(Centre().CurrentCategory(), 2);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(Centre().lessonTexts[static_cast<size_t>(i)]->isHidden()) << i;
    EXPECT_EQ(Centre().badges[static_cast<size_t>(i)]->isHidden(), i < 7) << i;  // 013, 014, 040 are marked
  }
  EXPECT_EQ(Centre().lessonTexts[0]->Caption().toStdString(), gEngine->GetLanguage()->GetText(778));
  // Category 6 has two lessons, so texts 0 and 1 show and 2 is hidden; the three badges left over
  // from category 2 have to go as well.
  Centre().stLearningCat_Click(Centre().categoryTexts[6]);
  EXPECT_FALSE(Centre().lessonTexts[1]->isHidden());
  EXPECT_TRUE(Centre().lessonTexts[2]->isHidden());
  for (QLabel* badge : Centre().badges) EXPECT_TRUE(badge->isHidden());
}

TEST_F(LearningCentreTest, ALessonOpensItsFirstPageInTheSidePanel) {
  ChooseLesson(1, 0);  // "004", six steps
  EXPECT_EQ(Centre().result(), 1);
  EXPECT_EQ(Centre().CurrentLessonFolder(), folder.Path() + "learning/en/004");
  EXPECT_EQ(Page(), folder.Path() + "learning/en/004/001.html");
  // isVisibleTo asks whether the panel would show along with its window, so the check does not
  // need the window itself on the screen.
  EXPECT_TRUE(window->gbLearning->isVisibleTo(window.get()));
  EXPECT_FALSE(Slider().isHidden());
  EXPECT_TRUE(Slider().isEnabled());
  EXPECT_EQ(Slider().Min(), 1);
  EXPECT_EQ(Slider().Max(), 6);
  EXPECT_EQ(Slider().Position(), 1);
  // Paging, with the first and last pages as edges.
  window->imgPrevClick();
  EXPECT_EQ(Page(), folder.Path() + "learning/en/004/001.html");
  // From page 1, five clicks reach page 6 and the other two must have no effect; the step back to
  // 005 below shows that they were not counted.
  for (int i = 0; i < 7; ++i) window->imgNextClick();
  EXPECT_EQ(Slider().Position(), 6);
  EXPECT_EQ(Page(), folder.Path() + "learning/en/004/006.html");
  window->imgPrevClick();
  EXPECT_EQ(Page(), folder.Path() + "learning/en/004/005.html");
}

TEST_F(LearningCentreTest, AOneStepLessonHidesTheSlider) {
  ChooseLesson(0, 3);  // "028"
  EXPECT_EQ(Page(), folder.Path() + "learning/en/028/001.html");
  EXPECT_TRUE(Slider().isHidden());
  EXPECT_FALSE(Slider().isEnabled());
  window->imgNextClick();
  EXPECT_EQ(Page(), folder.Path() + "learning/en/028/001.html");
}

TEST_F(LearningCentreTest, TheSharedLessonHasTheSamePagesInBothCategories) {
  // Categories 5 and 7 each hold their own entry for this lesson, with its own step count, so both
  // the folder and the slider's range are compared.
  ChooseLesson(5, 1);
  const std::string art = Centre().CurrentLessonFolder();
  EXPECT_EQ(Slider().Max(), 13);
  ChooseLesson(7, 1);
  EXPECT_EQ(Centre().CurrentLessonFolder(), art);
  EXPECT_EQ(Slider().Max(), 13);
}

TEST_F(LearningCentreTest, ItalianLessonsAndTheStartPage) {
  window->show();
  window->SetLanguage("it");
  Centre().FormShow();
  EXPECT_EQ(Page(), folder.Path() + "learning/it/index.html");
  // The start page belongs to no lesson, so the slider is hidden and its maximum is 0.
  EXPECT_TRUE(Slider().isHidden());
  EXPECT_EQ(Slider().Max(), 0);
  ChooseLesson(9, 0);
  EXPECT_EQ(Page(), folder.Path() + "learning/it/048/001.html");
}

TEST_F(LearningCentreTest, HelpItemHomeAndClose) {
  window->MenuItem("mnuHelp_LearningCenter")->trigger();
  EXPECT_EQ(shown, std::vector<std::string>{"frmLearning"});
  EXPECT_TRUE(window->gbLearning->isVisibleTo(window.get()));
  window->imgHomeClick();
  EXPECT_EQ(shown.size(), 2u);
  window->imgCloseClick();
  EXPECT_FALSE(window->panelLearning->isVisibleTo(window.get()));
  EXPECT_TRUE(window->WorkspaceButton(wsRetouch)->isChecked());
  Centre().shapeCloseMouseMove();
  EXPECT_FALSE(Centre().imgClose->isHidden());
  Centre().imgBackMouseMove();
  EXPECT_TRUE(Centre().imgClose->isHidden());
  Centre().shapeCloseMouseUp();
  // Closing leaves 2 and a chosen lesson leaves 1, so the two outcomes can be told apart.
  EXPECT_EQ(Centre().result(), 2);
}

}  // namespace
}  // namespace tvx::test
