/*
 * Builds the window where a lesson is picked, and sets the main window's browser, step slider and
 * side panel to match. The constructor creates the controls, then FormCreate colours them and
 * sorts the rows of kLessons into categories_. Each show opens the index page with the slider
 * hidden. A click on a category fills the lesson rows and sets category_, which a later click on a
 * lesson needs to find its entry. Picking a lesson closes the dialog with result 1, the close
 * corner with 2.
 */
#include "app/outward/learning_centre.h"

#include <QEvent>
#include <QMouseEvent>
#include <QUrl>

#include "app/interface_pictures.h"
#include "app/main_window.h"
#include "app/outward/lesson_table.h"
#include "app/outward/start_regions.h"
#include "app/outward/start_windows.h"
#include "app/outward/web_view.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "platform/os/program_folder.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/events.h"

TfrmLearning* frmLearning = nullptr;

namespace {

// The position in this list is the category number: it becomes the control's tag and the index
// into categories_, so the order must match the category column of kLessons.
constexpr const char* kCategoryNames[TfrmLearning::kCategories] = {
    "stLearningOption",   "stLearningBasic",  "stLearningColor",  "stLearningPhotoBase", "stLearningPhotoPro",
    "stLearningArt",      "stLearningHelper", "stLearningEraser", "stLearningFilterLab", "stLearningPhotoAlbum"};

// The rows must fit the 600 pixel window: the tenth lesson row starts at 100 + 9 * 48 = 532 and
// ends at 570. A chosen category moves right to 50 and ends at 280, still clear of the lessons at
// 310.
constexpr int kCategoryLeft = 16, kChosenCategoryLeft = 50;
constexpr int kCategoryTop = 100, kCategoryRow = 46, kCategoryWidth = 230, kTextHeight = 38;
constexpr int kLessonLeft = 310, kLessonTop = 100, kLessonRow = 48, kLessonWidth = 400, kBadgeLeft = 726;

// Colours are 0xBBGGRR.
void SetColours(TMyStaticText* text, TColor face, TColor face2, TColor hi, TColor normal, TColor selected, TColor hot) {
  text->SetCProperty(10, face);
  text->SetCProperty(11, face2);
  text->SetCProperty(12, hi);
  text->SetCProperty(13, 0x242424);
  text->SetCProperty(14, 0x242424);
  text->SetCProperty(15, normal);
  text->SetCProperty(16, selected);
  text->SetCProperty(17, hot);
}

void SetFontColour(TMyStaticText* text, TColor colour) {
  TFont font = text->Font();
  font.Color = colour;
  text->SetFont(font);
}

}  // namespace

// Gives "en/" when there is no engine or no language yet. The trailing slash is part of the
// result, so callers append a file or folder name directly.
std::string TfrmLearning::LanguageFolder() {
  const CLanguage* language = gEngine ? gEngine->GetLanguage() : nullptr;
  return language && language->IsItalian() == 1 ? "it/" : "en/";
}

TfrmLearning::TfrmLearning(TfrmMain* owner) : QDialog(owner, Qt::FramelessWindowHint), main_(owner) {
  setObjectName("frmLearning");
  setFixedSize(800, 600);
  // The background is created first because Qt stacks later siblings above earlier ones; created
  // last, it would cover the texts and take their clicks.
  imgBack = new QLabel(this);
  imgBack->setObjectName("imgBack");
  imgBack->setGeometry(rect());
  // Without tracking, Qt reports moves only while a button is held, and the close picture would
  // not be hidden again when the pointer leaves the corner.
  imgBack->setMouseTracking(true);
  imgBack->installEventFilter(this);
  for (int i = 0; i < kCategories; ++i) {
    auto* text = new TMyStaticText(this);
    text->setObjectName(kCategoryNames[i]);
    SetTag(text, i);
    text->setGeometry(kCategoryLeft, kCategoryTop + kCategoryRow * i, kCategoryWidth, kTextHeight);
    text->OnClick = [this](QObject* sender) { stLearningCat_Click(sender); };
    categoryTexts[static_cast<size_t>(i)] = text;
  }
  // Ten rows match the capacity of s_LessonCategory::lessons, so any lesson index within a
  // category also has a text and a badge.
  for (int i = 0; i < 10; ++i) {
    auto* text = new TMyStaticText(this);
    text->setObjectName(QString("stLesson_%1").arg(i + 1));
    SetTag(text, i);
    text->setGeometry(kLessonLeft, kLessonTop + kLessonRow * i, kLessonWidth, kTextHeight);
    text->OnClick = [this](QObject* sender) { stLesson_Click(sender); };
    lessonTexts[static_cast<size_t>(i)] = text;
    auto* badge = new QLabel(this);
    badge->setObjectName(QString("imgOnlyPro_%1").arg(i + 1));
    badge->setGeometry(kBadgeLeft, kLessonTop + kLessonRow * i, 40, kTextHeight);
    badges[static_cast<size_t>(i)] = badge;
  }
  const tvx::start::s_Region& close = tvx::start::kWizardRegions[6];  // the same corner as the wizard's
  imgClose = new QLabel(this);
  imgClose->setObjectName("imgClose");
  imgClose->setGeometry(close.left, close.top, close.width, close.height);
  imgClose->setScaledContents(true);
  imgClose->setPixmap(QPixmap::fromImage(LoadInterfacePicture("gfx/learning/close.b_")));
  // Lies over imgClose with the same rectangle and is created after it, so it keeps receiving the
  // mouse when the picture below it appears.
  shapeClose = new TRegionShape(this, "shapeClose", 0, close.left, close.top, close.width, close.height);
  shapeClose->installEventFilter(this);
  // Must come last: FormCreate uses the texts, badges and close controls made above.
  FormCreate();
}

void TfrmLearning::FormCreate() {
  for (TMyStaticText* text : categoryTexts) {
    SetColours(text, 0x626262, 0x4D4D4D, 0xC4C4C4, 0x999999, 0xFFFFFF, 0x20B4E2);
    text->setCursor(Screen::Cursor(kPointingHandCursor));
  }
  for (TMyStaticText* text : lessonTexts) {
    SetColours(text, 0x726262, 0x5D4D4D, 0xD4C4C4, 0x20D4FF, 0x20FFFF, 0x2020FF);
    text->setCursor(Screen::Cursor(kPointingHandCursor));
    text->hide();
  }
  const QImage badge = LoadInterfacePicture("gfx/learning/only_pro.b_");
  for (QLabel* picture : badges) {
    picture->hide();
    if (!badge.isNull()) picture->setPixmap(QPixmap::fromImage(badge));
  }
  // Emptied first, so that a repeated call does not append the lessons a second time.
  categories_ = {};
  for (const tvx::learning::s_LessonRow& row : tvx::learning::kLessons) {
    s_LessonCategory& category = categories_[static_cast<size_t>(row.category)];
    // Rows beyond the tenth of a category are left out of the window. Categories 2 and 4 already
    // hold ten, so another row there would not appear.
    if (category.count >= static_cast<int32_t>(category.lessons.size())) continue;
    category.lessons[static_cast<size_t>(category.count++)] = {row.title, row.marked, row.folder, row.steps};
  }
  shapeClose->setCursor(Screen::Cursor(kPointingHandCursor));
  imgClose->hide();
  // No category is chosen yet; stLesson_Click does nothing while this is negative.
  category_ = -1;
  // A missing background leaves the window's picture empty.
  const QImage back = LoadInterfacePicture("gfx/splash/l_c.j_");
  if (!back.isNull()) imgBack->setPixmap(QPixmap::fromImage(back));
}

// Runs on each show, so reopening the window returns the browser to the index page, while the
// chosen category and its lesson rows stay as they were.
void TfrmLearning::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmLearning::ShowLearningPanel() {
  // isVisibleTo asks whether the box would be seen if the main window were shown, so the answer
  // holds even while that window is hidden. A panel already on view is not laid out again.
  if (main_->gbLearning->isVisibleTo(main_)) return;
  main_->ShowSidePanel(main_->gbLearning);
  main_->panelLearningResize();
  main_->RefreshView(0, 0, 0);
  main_->RefreshLeftPanel(1);
}

void TfrmLearning::FormShow() {
  const std::string start = tvx::os::ProgramFolder() + "learning/" + LanguageFolder() + "index.html";
  main_->browserLearning->Navigate(QUrl::fromLocalFile(QString::fromStdString(start)));
  TMyTrackBarMac* slider = main_->tbLearningStep;
  // The index page has no steps, so the range shrinks to 0..0 and the slider is hidden until a
  // lesson is picked.
  slider->SetPosition(0);
  slider->SetMax(0);
  slider->SetMin(0);
  slider->setEnabled(false);
  slider->hide();
  ShowLearningPanel();
}

// First returns all ten captions to the plain look and left edge, then indents the chosen one, so
// the previous choice needs no remembering.
void TfrmLearning::stLearningCat_Click(QObject* sender) {
  const intptr_t chosen = GetTag(sender);
  if (chosen < 0 || chosen >= kCategories) return;
  for (TMyStaticText* text : categoryTexts) {
    text->SetCProperty(10, 0x626262);
    text->SetCProperty(11, 0x4D4D4D);
    text->SetCProperty(15, 0x999999);
    text->move(kCategoryLeft, text->y());
    SetFontColour(text, text->TextNormal());
  }
  TMyStaticText* text = categoryTexts[static_cast<size_t>(chosen)];
  text->move(kChosenCategoryLeft, text->y());
  // Categories differ in length: going from category 2 with ten lessons to category 9 with one
  // would otherwise leave nine old rows on view.
  for (TMyStaticText* lesson : lessonTexts) lesson->hide();
  for (QLabel* badge : badges) badge->hide();
  const s_LessonCategory& category = categories_[static_cast<size_t>(chosen)];
  const CLanguage* language = gEngine ? gEngine->GetLanguage() : nullptr;
  for (int i = 0; i < category.count; ++i) {
    const s_LessonDefine& lesson = category.lessons[static_cast<size_t>(i)];
    TMyStaticText* caption = lessonTexts[static_cast<size_t>(i)];
    // Without a language the row is still shown and can be clicked, but its caption is empty.
    caption->SetCaption(language ? QString::fromUtf8(language->GetText(lesson.title)) : QString());
    caption->show();
    if (lesson.marked) badges[static_cast<size_t>(i)]->show();
  }
  category_ = static_cast<int32_t>(chosen);
}

// Turns the row's tag into a lesson of the current category. With category 5 and tag 1 this is
// folder "022" with 13 steps: the slider runs from 1 to 13 and learning/en/022/001.html opens in
// English.
void TfrmLearning::stLesson_Click(QObject* sender) {
  if (category_ < 0) return;
  const s_LessonCategory& category = categories_[static_cast<size_t>(category_)];
  const intptr_t index = GetTag(sender);
  if (index < 0 || index >= category.count) return;
  const s_LessonDefine& lesson = category.lessons[static_cast<size_t>(index)];
  // Kept without a trailing slash, so whoever adds a page name must add the slash too, as the
  // Navigate call below does.
  lessonFolder_ = tvx::os::ProgramFolder() + "learning/" + LanguageFolder() + lesson.folder;
  TMyTrackBarMac* slider = main_->tbLearningStep;
  // The maximum goes first: FormShow left it at 0, and a minimum of 1 set before it would lie
  // above the maximum.
  slider->SetMax(lesson.steps);
  slider->SetMin(1);
  slider->setEnabled(true);
  slider->show();
  slider->SetPosition(1);
  // A lesson of one page, such as those of category 0, has nothing to step through.
  if (slider->Max() == 1) {
    slider->setEnabled(false);
    slider->hide();
  }
  main_->browserLearning->Navigate(QUrl::fromLocalFile(QString::fromStdString(lessonFolder_ + "/001.html")));
  ShowLearningPanel();
  done(1);
}

void TfrmLearning::shapeCloseMouseMove() { imgClose->show(); }

void TfrmLearning::imgBackMouseMove() { imgClose->hide(); }

void TfrmLearning::shapeCloseMouseUp() { done(2); }

// Watches the background and the close corner. Moves are passed on after the picture is shown or
// hidden; a left release on the corner ends here, as the window is already closing.
bool TfrmLearning::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (watched == shapeClose) shapeCloseMouseMove();
    if (watched == imgBack) imgBackMouseMove();
  }
  // The event type is tested before the cast, because only a mouse event may be read as
  // QMouseEvent.
  if (watched == shapeClose && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    shapeCloseMouseUp();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
