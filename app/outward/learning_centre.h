// The learning centre: ten categories of local illustrated lessons on a picture. Choosing a lesson
// closes the window and shows its first page in the main window's side panel, where a slider and
// the previous/next pictures page through it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>
#include <cstdint>
#include <string>

class TMyStaticText;
class TfrmMain;

class TfrmLearning : public QDialog {
 public:
  struct s_LessonDefine {
    int32_t title;   // catalogue text id
    int32_t marked;  // 1: the badge shows beside the title
    std::string folder;
    int32_t steps;   // number of pages
  };
  struct s_LessonCategory {
    int32_t count = 0;
    std::array<s_LessonDefine, 10> lessons{};
  };
  static constexpr int kCategories = 10;

  explicit TfrmLearning(TfrmMain* owner);

  void FormCreate();
  void FormShow();
  void stLearningCat_Click(QObject* sender);
  void stLesson_Click(QObject* sender);
  void shapeCloseMouseMove();
  void imgBackMouseMove();
  void shapeCloseMouseUp();

  // The lessons' folder: program folder + "learning/" + language folder + the lesson's folder.
  const std::string& CurrentLessonFolder() const { return lessonFolder_; }
  int32_t CurrentCategory() const { return category_; }
  const std::array<s_LessonCategory, kCategories>& Categories() const { return categories_; }
  // "it/" for the Italian catalogue, else "en/".
  static std::string LanguageFolder();

  QLabel* imgBack;
  QLabel* imgClose;
  QWidget* shapeClose;
  std::array<TMyStaticText*, kCategories> categoryTexts{};
  std::array<TMyStaticText*, 10> lessonTexts{};
  std::array<QLabel*, 10> badges{};

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows gbLearning in the side panel when it is not shown yet.
  void ShowLearningPanel();

  TfrmMain* main_;
  int32_t category_ = -1;
  std::array<s_LessonCategory, kCategories> categories_{};
  std::string lessonFolder_;
};

extern TfrmLearning* frmLearning;
