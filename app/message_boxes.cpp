/*
 * Puts a modal question to the user, or lets an installed function answer in place of the box.
 * AskUser looks at one shared function slot on each call, and SetAskFunction swaps that slot, so a
 * replacement answers later questions until another is set.
 */
#include "app/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace {

// Built on first use, so it is ready even for a call made during static initialization.
TAskFunction& CurrentAsk() {
  static TAskFunction ask;
  return ask;
}

int ShowBox(const std::string& text, const std::string& caption, int buttons) {
  QMessageBox::StandardButtons set = QMessageBox::Ok;
  if (buttons == mbYesNo) set = QMessageBox::Yes | QMessageBox::No;
  if (buttons == mbYesNoCancel) set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text), set,
                  QApplication::activeWindow());
  switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Ok: return mrOk;
    default: return buttons == mbOK ? mrOk : mrCancel;  // closed by Esc or the title bar
  }
}

}  // namespace

int AskUser(const std::string& text, const std::string& caption, int buttons) {
  if (CurrentAsk()) return CurrentAsk()(text, caption, buttons);
  return ShowBox(text, caption, buttons);
}

TAskFunction SetAskFunction(TAskFunction ask) { return std::exchange(CurrentAsk(), std::move(ask)); }
