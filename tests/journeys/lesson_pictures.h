// Lesson journeys: a lesson of the learning centre followed step by step in the real window, in the
// language TVX_LESSON_LANGUAGE names ("en", the default, or "it"; the program reads it from its
// options file at the start). Each step's picture is taken by LessonPicture, which writes it only
// when TVX_LESSON_PICTURES names a folder (scripts/make-lesson-pictures sets it): the picture
// becomes <folder>/<language>/NNN-KK.png, cropped to what the step talks about and scaled to fit
// 800 x 600. Without the variable a lesson journey is a journey like any other: it carries out the
// lesson's instructions by input events and checks what the user sees. A lesson journey's test is
// named <fixture>.LessonNNN, its fixture LessonPictures or a class derived from it that holds a group
// of lessons' shared steps.
#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <string>

#include "journeys/journey.h"

class QComboBox;
class QWidget;

namespace tvx::journey {

class LessonPictures : public Journey {
 protected:
  void BeforeStart() override;

  // "en" or "it".
  static std::string Language();
  bool Italian() const { return Language() == "it"; }
  // The window's text `id` in its language, without '&' marks.
  QString Text(int id) const;

  // The screen as the user sees it, cropped to `area` of `widget` (the whole widget when empty).
  void LessonPicture(const char* lesson, int step, QWidget* widget, QRect area = {});
  // The screen cropped to `area` in screen pixels.
  void LessonPicture(const char* lesson, int step, QRect area);
  // The bar's menu `menu` opened and `item` (object names; "Parent/Child" for a submenu's) pointed
  // at, pictured with the menu bar's entry, then closed again.
  void MenuPicture(const char* lesson, int step, const QString& menu, const QString& item);
  // A modal dialog runs its own event loop inside the click that opens it: `steps` are queued to run
  // there, once the dialog shows (called before that click). They end by closing the dialog as a
  // user would; a dialog they leave open is a failure and is rejected, so the journey goes on.
  void WhenModal(std::function<void(QWidget* dialog)> steps, int timeoutMs = 5000);
  // Entry `index` of a drop-down list chosen by two clicks: on the list, then on the entry.
  void ChooseEntry(QComboBox* box, int index);
  // `widget`'s rectangle on the screen.
  static QRect OnScreen(const QWidget* widget, QRect area = {});
};

}  // namespace tvx::journey
