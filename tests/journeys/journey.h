// Journeys: the real main window on a virtual display, driven only by input events delivered where a
// person's would land. A press, move, release, wheel turn or key goes to the window system's entry of
// the top-level window under the point, so Qt finds the widget under it, grabs the mouse on a press
// and passes unaccepted events on to the parents, exactly as for a real mouse and keyboard. Checks
// read what the person sees: the canvas as painted, saved files, menu enabling, window titles.
//
// Every journey runs in a scratch copy of the program folder with its fixture photos; file dialogs
// take the paths queued in `files`, message boxes the answers queued in `answers`. The shots taken
// along the way are written to the journey's output folder when it fails (always with
// TVX_JOURNEY_SHOTS=1), and the folder is printed.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "support/temp_folder.h"

class QAction;
class QMenu;
class QWidget;

namespace tvx::journey {

struct s_AskedBox {
  std::string text;
  std::string caption;
  int buttons;
};

// A text as the person reads it: no accelerator marks, no shortcut column.
QString Plain(QString text);

// A photo with detail everywhere (sky, sun, hills, a house, fine texture), the same at every call.
QImage MakePhoto(int width, int height);

class Journey : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs in the scratch program folder before the window starts (e.g. to write its options file).
  virtual void BeforeStart() {}

  // The main window made and shown, through its splash (SetUp does it once).
  void StartWindow();
  // The close request of the window system, as the title bar's close button sends it; waits until
  // the window is gone from the screen (the program's questions take the queued answers).
  void CloseWindow();
  // The window destroyed as at the program's end (it saves its options).
  void EndWindow();

  // --- finding what is on the screen -------------------------------------------------------------
  // The visible widget named `name` (in the main window or any other visible top-level window);
  // a failure when there is none.
  QWidget* Find(const QString& name) const;
  // The visible widget named `name`, or null.
  QWidget* FindVisible(const QString& name) const;
  // The canvas.
  QWidget* Canvas() const;

  // --- the mouse (points in `widget`'s own pixels; an empty point is its centre) ----------------
  // The widget a press at `at` in `widget` would reach first: the visible widget under the point.
  // A failure when it is neither `widget` nor one of its children (something covers it).
  QWidget* Under(QWidget* widget, QPoint at) const;
  void Press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A move with whatever buttons are held; with none held the system pointer goes there too.
  void Move(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Click(QWidget* widget, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Opens the drop-down list by a click and clicks its entry `text`; false when the list shows none.
  bool ChooseInCombo(QWidget* combo, const QString& text);
  // The same for the entry in row `row`.
  bool ChooseInCombo(QWidget* combo, int row);
  // Where the widget lies in a scroll area outside its view, the area's scroll bar is clicked until it shows.
  void ScrollIntoView(QWidget* widget);
  void ClickWidget(const QString& name, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Two clicks within the double-click time (Qt makes the second press a double click).
  void DoubleClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Press at the first point, moves through the others in steps of at most `step` pixels, release
  // at the last.
  void Drag(QWidget* widget, const std::vector<QPoint>& path, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier, int step = 8);
  void Drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier, int step = 8) {
    Drag(widget, std::vector<QPoint>{from, to}, button, modifiers, step);
  }
  // A drag and drop for widgets that start a QDrag: Qt's drag loop runs inside the move that starts
  // the drag and takes the moves and the release that follow, so those come from timers, as a
  // person's hand goes on moving while the program waits. Press at `at` in `from`, moves in steps
  // of at most `step` pixels to `dropAt` in `to`, a pause there, release. Returns once the drag is
  // over (false when the steps did not all run within `timeoutMs`).
  bool DragAndDrop(QWidget* from, QPoint at, QWidget* to, QPoint dropAt,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier, int step = 12, int timeoutMs = 10000);
  // A wheel turn at `at`: `notches` steps of 120 (positive away from the user); `horizontal` turns
  // the horizontal wheel.
  void Wheel(QWidget* widget, QPoint at, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool horizontal = false);
  // Drags a slider of the controls package (a bar under its value) to about `value`: a press on the
  // bar, moves until the value it shows is near, a release. Returns the value it shows then.
  double SetSlider(QWidget* slider, double value);
  // The pointer moved off the canvas onto the right frame; the canvas notices it at its next pointer
  // check (every 200 ms) and takes the brush outline away.
  void LeaveCanvas();
  // Parks the system pointer at the point (the program asks where the pointer is during strokes).
  void PointerTo(QWidget* widget, QPoint at);

  // --- the keyboard: to the window that has the focus ---------------------------------------------
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Type(const QString& text);

  // --- menus: the bar's menu clicked, then the item; texts without '&' and without the shortcut, or
  // object names. "Parent/Child" reaches an item of a submenu. -----------------------------------
  bool ClickMenu(const QString& menu, const QString& item);
  // The item as the menu shows it when opened (opened by a click and closed again by Esc).
  bool MenuItemEnabled(const QString& menu, const QString& item);
  QAction* MenuItem(const QString& menu, const QString& item) const;
  // The bar's menu opened by a click on it (null and a failure when it does not open).
  QMenu* OpenMenu(const QString& menu);
  // Esc on every menu still open.
  void CloseMenus();

  // --- files -------------------------------------------------------------------------------------
  // A fixture photo written into the scratch folder (JPEG for .jpg, PNG for .png).
  std::string WritePhoto(const std::string& name, int width, int height);
  // File > Open with the dialog answering `path`; waits until the title names it.
  void OpenPhoto(const std::string& path);
  // File > Save; the dialog (asked only when the program asks) answers `path`. Waits for the file.
  void SaveProject(const std::string& path);

  // --- what the person sees ------------------------------------------------------------------------
  QImage Grab(QWidget* widget) const;
  QImage GrabCanvas() const { return Grab(Canvas()); }
  QString Title() const;
  // Keeps a picture of the whole screen under `name` (written out when the journey fails).
  void SaveShot(const std::string& name);
  // Lets queued events and timers run until `done` holds (true) or `timeoutMs` passes (false).
  bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
  // Lets the program's queued work run for a moment.
  void Settle(int ms = 30);

  // The canvas rectangle where the photo is painted (what differs from the empty canvas's colour).
  QRect PhotoRect(const QImage& canvas) const;

  tvx::test::TempFolder scratch{"journey"};
  std::unique_ptr<TfrmMain> window;
  std::deque<std::string> files;
  std::vector<s_FileDialogRequest> dialogs;
  std::deque<int> answers;
  std::vector<s_AskedBox> asked;
  QSize windowSize{1280, 800};

 private:
  TAskFunction previousAsk_;
  TFileDialogFunction previousDialog_;
  std::vector<std::pair<std::string, QImage>> shots_;
  void MouseEvent(int action, QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void WriteShots();
};

// Pixels of `a` and `b` (same size) that differ by more than `tolerance` in any channel.
int CountDiffering(const QImage& a, const QImage& b, const QRect& area, int tolerance = 0);
// Those of them outside `allowed`.
int CountDifferingOutside(const QImage& a, const QImage& b, const QRect& allowed, int tolerance = 0);
// The bounding box of those pixels.
QRect DifferingBox(const QImage& a, const QImage& b, const QRect& area, int tolerance = 0);

}  // namespace tvx::journey
