/*
 * Drives the program's real main window the way a person would and gives the journeys their eyes
 * and hands. Each test runs in a scratch copy of the program folder, with message boxes and file
 * dialogs answered from the queues `answers` and `files`; both must be filled before the step that
 * opens the dialog. Input goes to the native window at real screen positions, so Qt itself chooses
 * the widget that receives it, and waiting is done by running the event loop. Results are judged
 * from grabbed pictures by counting differing pixels. Screenshots are held in memory until
 * teardown, which writes them only after a failure or on request.
 */
#include "journeys/journey.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/new_image_dialog.h"
#include "app/options_dialog.h"

namespace tvx::journey {

namespace fs = std::filesystem;

namespace {

// Noise that depends on the coordinates alone, so the same picture comes out on each run. The
// products rely on unsigned wraparound, and the offset added to y keeps pixel (0, 0) from hashing
// to 0.
uint32_t Hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

int Clamp(int v) { return std::clamp(v, 0, 255); }

// An entry answers to its own object name, to its submenu's object name or to its visible text.
// Separators are refused first.
bool Matches(const QAction* action, const QString& name) {
  if (action->isSeparator()) return false;
  if (action->objectName() == name) return true;
  if (action->menu() && action->menu()->objectName() == name) return true;
  return Plain(action->text()) == Plain(name);
}

// Hidden entries are skipped, since a person could not click them; of several matches the first in
// menu order wins.
QAction* FindAction(const QList<QAction*>& actions, const QString& name) {
  for (QAction* a : actions)
    if (a->isVisible() && Matches(a, name)) return a;
  return nullptr;
}

// For failure messages: class and object name, followed by the nearest ancestor that has a name,
// as many inner widgets have none.
QString Describe(const QWidget* w) {
  if (!w) return "nothing";
  QString text = QString("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (!p->objectName().isEmpty()) return text + " in \"" + p->objectName() + "\"";
  return text;
}

// The fixture photos of this run, made once (the 3000 x 2000 one takes a moment).
const std::string& PhotoCache() {
  // A function-local static: the folder is made at the first call and lasts until the process
  // ends, so tests run in one process share its photos.
  static tvx::test::TempFolder cache("journey-photos");
  return cache.Path();
}

}  // namespace

// The menu text as the person reads it: no accelerator marks, no shortcut column.
QString Plain(QString text) {
  // Everything from the tab on is the shortcut column. "Save && &Close\tCtrl+S" ends up as "Save &
  // Close".
  const int tab = text.indexOf('\t');
  if (tab >= 0) text.truncate(tab);
  // A doubled ampersand stands for a real one, so it is parked as \x01 while the single marks are
  // removed and put back afterwards.
  text.replace("&&", "\x01");
  text.remove('&');
  text.replace("\x01", "&");
  return text.trimmed();
}

// Paints a landscape with broad flat areas, sharp edges and fine grain, by arithmetic alone. A
// given size gives the same pixels each time, which is what lets WritePhoto cache the result.
QImage MakePhoto(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  const double w = width, h = height;
  std::vector<double> horizon(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    const double u = x / w;
    // The two waves add at most 0.095 either way, so the horizon stays between 0.365 and 0.555 of
    // the height: the top third is sky and the lower part is fields in each column.
    horizon[static_cast<size_t>(x)] = h * (0.46 + 0.07 * std::sin(u * 9.4) + 0.025 * std::sin(u * 41.0 + 1.3));
  }
  const QRect house(int(w * 0.18), int(h * 0.36), int(w * 0.13), int(h * 0.2));
  const double sunX = w * 0.76, sunY = h * 0.17, sunR = h * 0.07;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double v = y / h;
    for (int x = 0; x < width; ++x) {
      const uint32_t noise = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      // The low four bits give -8 to 7. The same grain goes to all three channels, so it varies
      // brightness without tinting.
      const int grain = static_cast<int>(noise & 15) - 8;
      int r, g, b;
      const double hy = horizon[static_cast<size_t>(x)];
      if (y < hy) {
        // Sky: deeper blue upwards, a sun, soft bands of cloud.
        r = int(70 + 110 * v);
        g = int(120 + 90 * v);
        b = int(235 - 25 * v);
        const double cloud = std::sin(x / w * 23.0 + std::sin(v * 17.0) * 2.0) * std::sin(v * 31.0);
        // Only the part above 0.55 brightens the sky, so a cloud fades in from nothing at its rim.
        // At the peak of 1.0 red gains about 54.
        if (cloud > 0.55) r += int(120 * (cloud - 0.55)), g += int(110 * (cloud - 0.55)), b += int(40 * (cloud - 0.55));
        const double dx = x - sunX, dy = y - sunY;
        // Tested after the cloud, so the sun's disc covers it.
        if (dx * dx + dy * dy < sunR * sunR) r = 255, g = 236, b = 170;
      } else {
        // Fields: strips of greens and browns with furrows and grain.
        const double depth = (y - hy) / (h - hy + 1);
        // The sine bends the strips by up to 1.5 strips, so near the horizon the number can reach
        // -1.
        const int strip = int(depth * 14 + std::sin(x / w * 5.0) * 1.5);
        static const int fields[4][3] = {{70, 140, 45}, {120, 150, 60}, {140, 110, 60}, {55, 110, 50}};
        // The remainder of a negative number is negative in C++, so 4 is added before the second
        // remainder: strip -1 gives -1, then 3, a valid row of the table.
        const int* f = fields[((strip % 4) + 4) % 4];
        // One band of six pixels in every eighteen is darker by 18. Adding y / 2 slants the bands
        // by one pixel for every two rows.
        const int furrow = ((x + y / 2) / 6) % 3 == 0 ? -18 : 0;
        r = f[0] + furrow + int(depth * 20);
        g = f[1] + furrow;
        b = f[2] + furrow;
        // Trees: dark round crowns along the horizon.
        const int tree = int(std::fmod(x / w * 37.0, 1.0) * 100);
        // `tree` runs from 0 to 99 within each of 37 repeats across the width. The first 22 carry
        // a crown whose top follows half a sine arch, at most 5 % of the height below the horizon
        // line.
        if (tree < 22 && y - hy < h * 0.05 * std::sin(tree / 22.0 * 3.14159)) r = 30, g = 70, b = 30;
      }
      // Drawn last, over sky and fields alike. For a picture so small that the house has no width
      // or height, contains() is false and the divisions below are not reached.
      if (house.contains(x, y)) {
        r = 178, g = 48, b = 34;
        // Six columns by five rows of cells; the odd ones are lit, columns 1, 3 and 5 in rows 1
        // and 3, which makes six windows.
        const int cx = (x - house.x()) * 6 / house.width(), cy = (y - house.y()) * 5 / house.height();
        if (cx % 2 == 1 && cy % 2 == 1) r = 250, g = 230, b = 120;  // lit windows
      }
      // Grain and furrows can push a channel outside 0 to 255, and qRgb would keep only the low
      // eight bits, turning 258 into 2.
      row[x] = qRgb(Clamp(r + grain), Clamp(g + grain), Clamp(b + grain));
    }
  }
  return image;
}

// Prepares the folders, then installs the dialog hooks, then opens the window. BeforeStart runs
// when the folders exist but nothing of the program is up, so it is the place for a journey to put
// files there.
void Journey::SetUp() {
  // The skip returns from here before the hooks are installed and the window is made; TearDown
  // recognises this by the null window.
  if (QGuiApplication::platformName() != "xcb")
    GTEST_SKIP() << "journeys need a display: ctest runs them under xvfb-run";
  // The program folder as the build assembles it beside the programs.
  const fs::path built = QCoreApplication::applicationDirPath().toStdString();
  // Only the subfolders beside the test program are copied, with all they contain; loose files,
  // the programs included, stay behind.
  for (const fs::directory_entry& entry : fs::directory_iterator(built))
    if (entry.is_directory())
      fs::copy(entry.path(), scratch.Path() + entry.path().filename().string(), fs::copy_options::recursive);
  fs::create_directories(scratch.Path() + "photos");
  scratch.MakeProgramFolder();
  BeforeStart();

  // The hooks capture this fixture, so the previous ones are kept and TearDown puts them back
  // before the fixture is destroyed.
  previousAsk_ = SetAskFunction([this](const std::string& text, const std::string& caption, int buttons) {
    asked.push_back({text, caption, buttons});
    // With no answer queued, a box that has just the OK button is confirmed and any other is
    // cancelled, so an unexpected question does not block the run. It can still be found in
    // `asked`.
    if (answers.empty()) return static_cast<int>(buttons == mbOK ? mrOk : mrCancel);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  });
  previousDialog_ = SetFileDialogFunction([this](const s_FileDialogRequest& request, int& filterIndex) {
    dialogs.push_back(request);
    // With no file queued the dialog counts as cancelled, which is what the empty optional
    // reports.
    if (files.empty()) return std::optional<std::string>();
    std::string path = files.front();
    files.pop_front();
    filterIndex = 1;
    return std::optional<std::string>(path);
  });

  StartWindow();
}

// Builds the main window and the forms the program reaches through globals, then waits for the
// splash to go. The forms must exist before the window is shown, as the program's start runs from
// then on. The ASSERTs leave only this method, not the test.
void Journey::StartWindow() {
  window = std::make_unique<TfrmMain>();
  // The splash's pauses pass at once.
  window->splashPollMs = 0;
  // A clock that jumps a second at each reading: it returns 1000, 2000, 3000 and so on, keeping
  // its count inside the lambda.
  window->splashClock = [clock = 0LL]() mutable { return clock += 1000; };
  window->closePauseMs = 0;
  frmNuovo = new TfrmNuovo(window.get());
  frmOptions = new TfrmOptions(window.get());
  frmFilterLabOption = new TfrmFilterLabOption(window.get());
  frmReport = new TfrmReport(window.get());
  frmAlbumNew = new TfrmAlbumNew(window.get());
  window->resize(windowSize);
  window->move(0, 0);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->activateWindow();
  // Key and Type send to the window that has the focus, so it should be the active one before a
  // journey begins.
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The start: the splash runs its course and goes.
  ASSERT_TRUE(WaitFor([] { return frmSplash == nullptr; }, 20000)) << "the splash never ended";
  Settle();
}

// The globals are cleared after the window is gone, so its destructor still sees them set and a
// later StartWindow begins with no stale pointers.
void Journey::EndWindow() {
  window.reset();
  frmNuovo = nullptr;
  frmOptions = nullptr;
  frmFilterLabOption = nullptr;
  frmReport = nullptr;
  frmAlbumNew = nullptr;
  frmSplash = nullptr;
}

// The window is hidden by this, not destroyed; the object stays until EndWindow.
void Journey::CloseWindow() {
  // What the title bar's close button makes the window system send to the window.
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  QCoreApplication::sendEvent(window->windowHandle(), &close);
  EXPECT_TRUE(WaitFor([this] { return !window->isVisible(); })) << "the window stayed open";
}

// The order matters: shots come first because they may need the window, and the hooks are restored
// last so that a question asked while the window is being destroyed still goes to the test's
// queue.
void Journey::TearDown() {
  if (!window) return;
  if (HasFailure()) SaveShot("at-failure");
  WriteShots();
  EndWindow();
  SetAskFunction(previousAsk_);
  SetFileDialogFunction(previousDialog_);
}

// Looks through each visible top-level window, dialogs and popups included. Several widgets may
// share a name; hidden ones are passed over and the first visible one is returned.
QWidget* Journey::FindVisible(const QString& name) const {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (top->objectName() == name) return top;
    for (QWidget* w : top->findChildren<QWidget*>(name))
      if (w->isVisible()) return w;
  }
  return nullptr;
}

// Records a failure but lets the test go on with a null pointer, which the mouse helpers accept
// and ignore.
QWidget* Journey::Find(const QString& name) const {
  QWidget* w = FindVisible(name);
  if (!w) ADD_FAILURE() << "no visible widget named " << name.toStdString();
  return w;
}

QWidget* Journey::Canvas() const { return reinterpret_cast<QWidget*>(window->imgMain); }

// Checks that the point really shows the widget or one of its children, and not something lying
// over it. A mismatch is recorded as a failure, yet callers still send their event.
QWidget* Journey::Under(QWidget* widget, QPoint at) const {
  if (!widget) return nullptr;
  // QPoint(0, 0) is Qt's null point and here means the centre, so the top-left pixel itself cannot
  // be aimed at; use (1, 1) instead.
  if (at.isNull()) at = widget->rect().center();
  QWidget* hit = QApplication::widgetAt(widget->mapToGlobal(at));
  if (hit != widget && !(hit && widget->isAncestorOf(hit)))
    ADD_FAILURE() << "at (" << at.x() << ", " << at.y() << ") of " << Describe(widget).toStdString()
                  << " the person would hit " << Describe(hit).toStdString();
  return hit;
}

// Sends the event to the native window in window coordinates rather than to the widget, so that
// grabs, popups and overlapping widgets act as they do for a real mouse.
void Journey::MouseEvent(int action, QWidget* widget, QPoint at, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers) {
  if (!widget) return;
  if (at.isNull()) at = widget->rect().center();
  QWindow* handle = widget->window()->windowHandle();
  if (!handle) {
    ADD_FAILURE() << Describe(widget).toStdString() << " is not on the screen";
    return;
  }
  const QPoint inWindow = handle->mapFromGlobal(widget->mapToGlobal(at));
  QTest::mouseEvent(static_cast<QTest::MouseAction>(action), handle, button, modifiers, inWindow);
}

void Journey::Press(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  Under(widget, at);
  MouseEvent(QTest::MousePress, widget, at, button, modifiers);
}

// Unlike Press, this does not ask what lies under the point: a drag may end outside the widget or
// over another one.
void Journey::Release(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  MouseEvent(QTest::MouseRelease, widget, at, button, modifiers);
}

// Moves the real pointer too, but only while no button is down; during a drag just the events
// travel, and Drag brings the pointer along at the end.
void Journey::Move(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers) {
  if (!widget) return;
  if (at.isNull()) at = widget->rect().center();
  // The program asks the window system where the pointer is while no button is held.
  if (QGuiApplication::mouseButtons() == Qt::NoButton) PointerTo(widget, at);
  MouseEvent(QTest::MouseMove, widget, at, Qt::NoButton, modifiers);
}

// The move comes first so that the widget has seen the pointer arrive before the press.
void Journey::Click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  if (!widget) return;
  Move(widget, at, modifiers);
  Press(widget, at, button, modifiers);
  Release(widget, at, button, modifiers);
  Settle(10);
}

// An unknown text returns false without recording a failure, so the caller has to check the
// result.
bool Journey::ChooseInCombo(QWidget* widget, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(widget);
  if (!combo) {
    ADD_FAILURE() << Describe(widget).toStdString() << " is no drop-down list";
    return false;
  }
  const int row = combo->findText(text);
  return row >= 0 && ChooseInCombo(widget, row);
}

// Chooses by opening the list and clicking the entry, and is true only when the box then shows
// that row. Setting the index directly would bypass the signals a person's choice sends.
bool Journey::ChooseInCombo(QWidget* widget, int row) {
  auto* combo = qobject_cast<QComboBox*>(widget);
  if (!combo || row < 0 || row >= combo->count()) {
    ADD_FAILURE() << Describe(widget).toStdString() << " is no drop-down list with an entry " << row;
    return false;
  }
  ScrollIntoView(combo);
  Click(combo);
  QAbstractItemView* list = combo->view();
  // A click that comes right after another list closed may be taken as that list's closing click:
  // the person clicks again.
  if (!WaitFor([list] { return list->isVisible(); }, 500)) Click(combo);
  if (!WaitFor([list] { return list->isVisible(); }, 3000)) {
    ADD_FAILURE() << "the list of " << Describe(combo).toStdString() << " did not open";
    return false;
  }
  EXPECT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // The box may show a column other than the first or a branch of its model, so the index is built
  // from both settings.
  const QModelIndex index = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
  // A long list is turned by the wheel until the entry shows.
  for (int i = 0; i < 50 && !list->viewport()->rect().contains(list->visualRect(index)); ++i)
    Wheel(list->viewport(), {}, list->visualRect(index).top() < 0 ? 1 : -1);
  Click(list->viewport(), list->visualRect(index).center());
  WaitFor([list] { return !list->isVisible(); }, 3000);
  return combo->currentIndex() == row;
}

// Handles the nearest enclosing scroll area and its vertical bar only. A widget outside any scroll
// area is left alone.
void Journey::ScrollIntoView(QWidget* widget) {
  if (!widget) return;
  QScrollArea* area = nullptr;
  for (QWidget* p = widget->parentWidget(); p && !area; p = p->parentWidget()) area = qobject_cast<QScrollArea*>(p);
  if (!area) return;
  QScrollBar* bar = area->verticalScrollBar();
  // As a person does it: clicks on the scroll bar's track below or above its handle, a page at a time.
  for (int i = 0; i < 20 && bar && bar->isVisible(); ++i) {
    // Measured afresh on each turn, since every click on the bar moves the widget.
    const QRect inView(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    const QRect view = area->viewport()->rect();
    if (inView.top() >= view.top() && inView.bottom() <= view.bottom()) return;
    const bool down = inView.bottom() > view.bottom();
    // At the end of the bar's travel another click would change nothing. This and the limit of 20
    // clicks also stop the loop for a widget taller than the view, which can never fit.
    if ((down && bar->value() >= bar->maximum()) || (!down && bar->value() <= bar->minimum())) return;
    Click(bar, QPoint(bar->width() / 2, down ? bar->height() - 24 : 24));
    Settle(20);
  }
}

// Scrolling must precede the click, because the screen position is worked out when the events are
// sent.
void Journey::ClickWidget(const QString& name, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QWidget* widget = Find(name);
  ScrollIntoView(widget);
  Click(widget, at, button, modifiers);
}

// Does not move the pointer there first; a tool that follows the pointer needs a Move before it,
// as the lasso does.
void Journey::DoubleClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers) {
  if (!widget) return;
  Under(widget, at);
  MouseEvent(QTest::MouseDClick, widget, at, Qt::LeftButton, modifiers);
  Settle(10);
}

// Presses at the first point, passes through the others in small moves and releases at the last.
// `step` is the longest move in pixels along either axis.
void Journey::Drag(QWidget* widget, const std::vector<QPoint>& path, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers, int step) {
  if (!widget || path.empty()) return;
  Move(widget, path.front(), modifiers);
  Press(widget, path.front(), button, modifiers);
  QPoint last = path.front();
  for (size_t i = 1; i < path.size(); ++i) {
    const QPoint d = path[i] - last;
    // Rounded up: 60 pixels with a step of 24 give (60 + 23) / 24 = 3 moves, at 20, 40 and 60. Two
    // equal points still give one move.
    const int steps = std::max(1, (std::max(std::abs(d.x()), std::abs(d.y())) + step - 1) / std::max(step, 1));
    // Each position is reckoned from the segment's start, so rounding does not add up and the last
    // move lands exactly on the corner.
    for (int s = 1; s <= steps; ++s) Move(widget, last + d * s / steps, modifiers);
    last = path[i];
  }
  Release(widget, last, button, modifiers);
  // The real pointer stayed at the start while the button was down; it catches up now, so that
  // hover and cursor queries agree with the last event.
  PointerTo(widget, last);
  Settle(10);
}

// A system drag runs its own event loop inside the move that starts it, so a plain sequence of
// calls would stall there. The steps are queued and fired by timers instead. True means that all
// steps were sent, not that the target took the drop.
bool Journey::DragAndDrop(QWidget* from, QPoint at, QWidget* to, QPoint dropAt, Qt::KeyboardModifiers modifiers,
                          int step, int timeoutMs) {
  if (!from || !to) return false;
  if (at.isNull()) at = from->rect().center();
  if (dropAt.isNull()) dropAt = to->rect().center();
  Under(from, at);
  Under(to, dropAt);
  // The whole way in global points; each step is delivered to the top-level window under it.
  const QPoint start = from->mapToGlobal(at);
  const QPoint end = to->mapToGlobal(dropAt);
  std::vector<std::function<void()>> steps;
  // The window is looked up when the step runs, not when it is queued, because the drag may pass
  // from one window to another. A point over none of the program's windows sends nothing.
  auto deliver = [](QTest::MouseAction action, QPoint global, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    QWidget* top = QApplication::topLevelAt(global);
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!handle) return;
    QTest::mouseEvent(action, handle, button, mods, handle->mapFromGlobal(global));
  };
  steps.push_back([=] { deliver(QTest::MousePress, start, Qt::LeftButton, modifiers); });
  // A few short moves first, past the drag distance, as a hand starts a drag.
  const int lift = QApplication::startDragDistance() + 2;
  const QPoint d = end - start;
  const int length = std::max(std::abs(d.x()), std::abs(d.y()));
  const int count = std::max(1, (length + step - 1) / std::max(step, 1));
  for (int i = 1; i <= 3; ++i) {
    // With a start distance of 10, `lift` is 12 and the moves reach 4, 8 and 12 pixels along the
    // longer axis. If start and end coincide they go to the right, as there is no direction to
    // follow.
    const QPoint p = length > 0 ? start + d * (lift * i / 3) / std::max(length, 1) : start + QPoint(lift * i / 3, 0);
    steps.push_back([=] { deliver(QTest::MouseMove, p, Qt::NoButton, modifiers); });
  }
  for (int i = 1; i <= count; ++i) {
    const QPoint p = start + d * i / count;
    steps.push_back([=] { deliver(QTest::MouseMove, p, Qt::NoButton, modifiers); });
  }
  // Resting over the target lets it show that it takes the drop.
  for (int i = 0; i < 3; ++i) steps.push_back([=] { deliver(QTest::MouseMove, end, Qt::NoButton, modifiers); });
  steps.push_back([=] { deliver(QTest::MouseRelease, end, Qt::LeftButton, modifiers); });

  auto next = std::make_shared<size_t>(0);
  // Held through a pointer because the function has to schedule itself again. It thereby refers to
  // itself, and clearing it at the end breaks that cycle, which would otherwise keep it in memory.
  auto run = std::make_shared<std::function<void()>>();
  // Each step arms the next before it runs: the step that starts the drag does not return until the
  // drop, and the steps after it run inside the drag loop.
  *run = [next, run, steps] {
    if (*next >= steps.size()) return;
    // The index is taken before the step runs: the step that starts the drag returns only after
    // later ones have advanced the counter.
    const size_t index = (*next)++;
    QTimer::singleShot(20, *run);
    steps[index]();
  };
  QTimer::singleShot(0, *run);
  // The time limit is looked at between rounds of events only; while the drag's own loop runs,
  // this wait is suspended inside it.
  const bool done = WaitFor([next, &steps] { return *next >= steps.size(); }, timeoutMs);
  Settle(60);
  // Nothing of the drag may stay queued for a later step of the journey.
  *next = steps.size();
  PointerTo(to, dropAt);
  *run = nullptr;
  return done;
}

// Puts the pointer on the right frame, so that the next grab shows the canvas without a pointer
// over it. No button may be held, or the real pointer stays where it is.
void Journey::LeaveCanvas() {
  QWidget* frame = reinterpret_cast<QWidget*>(window->frameMainRight);
  Move(frame, QPoint(frame->width() / 2, frame->height() - 10));
  Settle(250);
}

void Journey::Wheel(QWidget* widget, QPoint at, int notches, Qt::KeyboardModifiers modifiers, bool horizontal) {
  if (!widget) return;
  if (at.isNull()) at = widget->rect().center();
  Under(widget, at);
  QWindow* handle = widget->window()->windowHandle();
  const QPoint global = widget->mapToGlobal(at);
  // Qt counts 120 units to a notch, positive away from the user. Several notches go as one event:
  // -2 is a single turn of -240.
  const QPoint angle = horizontal ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
  // The window's own entry finds the widget under the point and passes an unused turn to its parents.
  QWheelEvent wheel(QPointF(handle->mapFromGlobal(global)), QPointF(global), QPoint(), angle,
                    QGuiApplication::mouseButtons(), modifiers, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QCoreApplication::sendEvent(handle, &wheel);
  Settle(10);
}

// Drags the handle and corrects by the value the slider reports, so the handle's exact geometry
// need not be known. Returns the value reached, which may miss the wanted one by a little; callers
// compare with a tolerance.
double Journey::SetSlider(QWidget* slider, double value) {
  if (!slider) return 0;
  const double min = slider->property("Min").toDouble(), max = slider->property("Max").toDouble();
  const auto shown = [slider] { return slider->property("Position").toDouble(); };
  const int y = slider->height() - 6, left = 6, right = slider->width() - 6;
  // The first guess is linear between margins of 6 pixels: for a range of 0 to 100, a width of 212
  // and a value of 40 it is 6 + 0.4 * 200 = 86. The tiny lower bound keeps an empty range from
  // dividing by zero.
  int x = left + static_cast<int>(std::lround((value - min) / std::max(max - min, 1e-9) * (right - left)));
  Move(slider, {x, y});
  Press(slider, {x, y});
  // Each move goes half the remaining way, a pixel at least, until the value is close.
  for (int i = 0; i < 40 && std::abs(shown() - value) > (max - min) / 200; ++i) {
    const double perPixel = (max - min) / std::max(right - left, 1);
    const int dx = static_cast<int>(std::lround((value - shown()) / perPixel));
    // Less than half a pixel is missing, so no whole-pixel move would come closer.
    if (dx == 0) break;
    x += dx;
    Move(slider, {x, y});
  }
  Release(slider, {x, y});
  Settle(10);
  return shown();
}

// Sets the system's pointer, not just an event. The widget must not be null; the callers have
// checked it.
void Journey::PointerTo(QWidget* widget, QPoint at) {
  const QPoint global = widget->mapToGlobal(at);
  // Already there: the window system would report no move, so there is nothing to wait for.
  if (QCursor::pos() == global) return;
  QCursor::setPos(global);
  // The window system reports the move; let it arrive before the next event.
  WaitFor([global] { return QCursor::pos() == global; }, 1000);
  Settle(20);
}

// Goes to the window with the focus, which may be a dialog, and to the main window when none has
// it.
void Journey::Key(int key, Qt::KeyboardModifiers modifiers) {
  QWindow* target = QGuiApplication::focusWindow();
  if (!target) target = window->windowHandle();
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  Settle(10);
}

// The receiving window is chosen once, before the first character, and the characters must be
// within Latin-1.
void Journey::Type(const QString& text) {
  QWindow* target = QGuiApplication::focusWindow();
  if (!target) target = window->windowHandle();
  for (QChar c : text) QTest::keyClick(target, c.toLatin1());
  Settle(10);
}

// Opens a menu by a click on the bar and leaves it open; the caller has to close it or choose from
// it.
QMenu* Journey::OpenMenu(const QString& menu) {
  QMenuBar* bar = window->menuBar();
  QAction* entry = FindAction(bar->actions(), menu);
  if (!entry || !entry->menu()) {
    ADD_FAILURE() << "the menu bar shows no menu " << menu.toStdString();
    return nullptr;
  }
  Click(bar, bar->actionGeometry(entry).center());
  QMenu* popup = entry->menu();
  if (!WaitFor([popup] { return popup->isVisible(); }, 3000)) {
    ADD_FAILURE() << "the menu " << menu.toStdString() << " did not open";
    return nullptr;
  }
  EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
  return popup;
}

// Follows a path such as "submenu/item" through the actions without opening anything. A part that
// is absent or hidden gives null and no failure, so this can also test that an item is missing.
QAction* Journey::MenuItem(const QString& menu, const QString& item) const {
  QAction* entry = FindAction(window->menuBar()->actions(), menu);
  if (!entry || !entry->menu()) return nullptr;
  QMenu* current = entry->menu();
  QAction* action = nullptr;
  for (const QString& part : item.split('/')) {
    if (!current) return nullptr;
    action = FindAction(current->actions(), part);
    if (!action) return nullptr;
    current = action->menu();
  }
  return action;
}

// Clicks through the path level by level, each submenu having to open before the next part is
// sought. Any obstacle records a failure, closes what is open and returns false.
bool Journey::ClickMenu(const QString& menu, const QString& item) {
  QMenu* current = OpenMenu(menu);
  const QStringList parts = item.split('/');
  for (int i = 0; current && i < parts.size(); ++i) {
    QAction* action = FindAction(current->actions(), parts[i]);
    if (!action) {
      ADD_FAILURE() << "the menu " << menu.toStdString() << " shows no item " << item.toStdString();
      break;
    }
    if (!action->isEnabled()) {
      ADD_FAILURE() << "the item " << item.toStdString() << " of " << menu.toStdString() << " is disabled";
      break;
    }
    Click(current, current->actionGeometry(action).center());
    if (i + 1 == parts.size()) {
      // The last click closes the whole chain of menus; waiting for that keeps an open popup from
      // swallowing the journey's next click.
      WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000);
      Settle();
      return true;
    }
    QMenu* sub = action->menu();
    if (!sub || !WaitFor([sub] { return sub->isVisible(); }, 3000)) {
      ADD_FAILURE() << parts[i].toStdString() << " opened no submenu";
      break;
    }
    current = sub;
  }
  CloseMenus();
  return false;
}

void Journey::CloseMenus() {
  // Esc on whatever menu is still open, until none is.
  while (QApplication::activePopupWidget()) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
    // Esc closes one level at a time. A popup that ignores it ends the loop, which would otherwise
    // not finish.
    if (!WaitFor([popup] { return !popup->isVisible(); }, 1000)) break;
  }
  Settle();
}

// The menu is really opened first, so that states the program sets as a menu opens are already in
// force when the item is read.
bool Journey::MenuItemEnabled(const QString& menu, const QString& item) {
  QMenu* popup = OpenMenu(menu);
  QAction* action = MenuItem(menu, item);
  const bool enabled = action && action->isEnabled() && (!popup || popup->isEnabled());
  if (!action) ADD_FAILURE() << "the menu " << menu.toStdString() << " shows no item " << item.toStdString();
  CloseMenus();
  return enabled;
}

// Pictures are cached by size and extension, not by name: "guides.jpg" and "canvas.jpg" at 3000 x
// 2000 both come from "3000x2000.jpg". The journey gets its own copy, so writing to it leaves the
// cached one untouched.
std::string Journey::WritePhoto(const std::string& name, int width, int height) {
  const std::string extension = fs::path(name).extension().string();
  const std::string cached = PhotoCache() + std::to_string(width) + "x" + std::to_string(height) + extension;
  if (!fs::exists(cached)) {
    const QImage photo = MakePhoto(width, height);
    const bool jpeg = extension == ".jpg" || extension == ".jpeg";
    EXPECT_TRUE(photo.save(QString::fromStdString(cached), jpeg ? "JPEG" : "PNG", jpeg ? 92 : -1));
  }
  const std::string path = scratch.Path() + "photos/" + name;
  fs::copy_file(cached, path, fs::copy_options::overwrite_existing);
  return path;
}

// The path is queued before the menu click because the file dialog's hook takes it during that
// click. The file name in the title tells that the load has finished.
void Journey::OpenPhoto(const std::string& path) {
  files.push_back(path);
  ASSERT_TRUE(ClickMenu("mnuFile", "mnuFileLoad"));
  const QString name = QString::fromStdString(fs::path(path).filename().string());
  EXPECT_TRUE(WaitFor([this, name] { return Title().contains(name); })) << "title: " << Title().toStdString();
  Settle(50);
}

void Journey::SaveProject(const std::string& path) {
  files.push_back(path);
  ASSERT_TRUE(ClickMenu("mnuFile", "mnuFileSave"));
  EXPECT_TRUE(WaitFor([path] { return fs::exists(path); })) << path << " was not written";
  // If the program saved without asking for a name, the path is still queued and would answer the
  // next file dialog.
  files.clear();
  Settle(50);
}

// The widget paints itself into the picture, so windows lying over it do not show. The fixed
// 32-bit format is what PhotoRect needs to read the rows as QRgb.
QImage Journey::Grab(QWidget* widget) const {
  if (!widget) return {};
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString Journey::Title() const { return window->windowTitle(); }

// Takes the whole screen, so open menus and dialogs are in the picture; the main window alone
// serves when the screen cannot be grabbed.
void Journey::SaveShot(const std::string& name) {
  QScreen* screen = QGuiApplication::primaryScreen();
  QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
  if (shot.isNull()) shot = window->grab().toImage();
  shots_.emplace_back(name, shot);
}

void Journey::WriteShots() {
  if (shots_.empty()) return;
  // An unset variable reads as 0, so a passing run writes nothing unless it is set to another
  // number.
  if (!HasFailure() && qEnvironmentVariableIntValue("TVX_JOURNEY_SHOTS") == 0) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string folder =
      std::string(TVX_JOURNEY_OUTPUT_DIR) + "/" + test->test_suite_name() + "." + test->name() + "/";
  std::error_code error;
  // The folder is emptied first, so shots of an earlier run do not mix with these.
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  for (size_t i = 0; i < shots_.size(); ++i) {
    char prefix[24];
    // The number keeps the files in the order taken: the first shot "wand" becomes "01-wand.png".
    // The buffer has room for the longest 64-bit number, its dash and the terminator.
    std::snprintf(prefix, sizeof prefix, "%02zu-", i + 1);
    shots_[i].second.save(QString::fromStdString(folder + prefix + shots_[i].first + ".png"), "PNG");
  }
  std::printf("journey screenshots: %s\n", folder.c_str());
  std::fflush(stdout);
}

// The condition is tested before the first round of events, so something already true returns at
// once whatever the limit. Events are processed between tests, without which the program could not
// make progress.
bool Journey::WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(2);
  }
  return true;
}

// Waits while the event loop runs, so timers, repaints and posted events of the program are
// handled meanwhile.
void Journey::Settle(int ms) { QTest::qWait(ms); }

// Takes the corner pixel as the empty canvas colour and returns the box around everything that
// differs from it. The photo must therefore leave that corner free, and anything else drawn on the
// canvas widens the box.
QRect Journey::PhotoRect(const QImage& canvas) const {
  if (canvas.isNull()) return {};
  const QRgb empty = canvas.pixel(0, 0);
  int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x)
      if (row[x] != empty) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
  // A canvas of one colour has no photo: the result is an empty rectangle, which callers can test.
  if (right < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A pixel counts when any one channel differs by more than `tolerance`: with 12, 100 against 112
// is alike and 100 against 113 differs. The area is cut to both pictures, so an area wholly
// outside them gives 0, which a test expecting no change would accept.
int CountDiffering(const QImage& a, const QImage& b, const QRect& area, int tolerance) {
  int n = 0;
  const QRect r = area & a.rect() & b.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance)
        ++n;
    }
  return n;
}

// Works by subtraction: all differing pixels less those in `allowed`, both counted by the same
// rule.
int CountDifferingOutside(const QImage& a, const QImage& b, const QRect& allowed, int tolerance) {
  return CountDiffering(a, b, a.rect(), tolerance) - CountDiffering(a, b, allowed, tolerance);
}

// Grows from a null rectangle, which a union ignores, and so stays null when nothing differs.
QRect DifferingBox(const QImage& a, const QImage& b, const QRect& area, int tolerance) {
  QRect box;
  const QRect r = area & a.rect() & b.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

}  // namespace tvx::journey
