// The main window made offscreen in a temporary program folder holding the English catalogue, with
// every message box answered from a script and recorded, and a splash clock that advances a fixed
// step at each reading.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPoint>
#include <QScreen>
#include <QTest>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/interface_pictures.h"
#include "app/canvas_view.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "support/temp_folder.h"

namespace tvx::test {

struct AskedBox {
  std::string text;
  std::string caption;
  int buttons;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.MakeProgramFolder();
    std::filesystem::create_directories(folder.Path() + "cat");
    std::filesystem::copy_file(std::string(TVX_CONTENT_DIR) + "cat/english.cat", folder.Path() + "cat/english.cat");
    // The pictures the start cannot do without, as the build drew them.
    const std::string built = QCoreApplication::applicationDirPath().toStdString() + "/";
    for (const std::string& picture : WindowPictureFiles()) {
      std::filesystem::create_directories(std::filesystem::path(folder.Path() + picture).parent_path());
      std::filesystem::copy_file(built + picture, folder.Path() + picture);
    }
    previousAsk = SetAskFunction([this](const std::string& text, const std::string& caption, int buttons) {
      asked.push_back({text, caption, buttons});
      if (answers.empty()) return static_cast<int>(mrCancel);
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
    // Every file dialog takes the next scripted path (a name alone goes into the proposed folder);
    // none left: cancelled.
    previousDialog = SetFileDialogFunction([this](const s_FileDialogRequest& request, int& filterIndex) {
      dialogs.push_back(request);
      if (files.empty()) return std::optional<std::string>();
      std::string path = files.front();
      files.pop_front();
      filterIndex = 1;
      if (!filterIndexes.empty()) {
        filterIndex = filterIndexes.front();
        filterIndexes.pop_front();
      }
      if (path.find('/') == std::string::npos) path = request.initialFolder + path;
      return std::optional<std::string>(path);
    });
    MakeWindow();
  }
  void TearDown() override {
    window.reset();
    SetAskFunction(previousAsk);
    SetFileDialogFunction(previousDialog);
  }
  void MakeWindow() {
    window.reset();
    window = std::make_unique<TfrmMain>();
    window->closePauseMs = 0;
    // The new-album dialog is cancelled unless a test fills it.
    window->runAlbumNewDialog = [](auto&) { return 0; };
    window->splashPollMs = 0;
    window->splashClock = [this] { return clockMs += clockStepMs; };
  }

  TempFolder folder{"app"};
  std::unique_ptr<TfrmMain> window;
  std::deque<int> answers;
  std::vector<AskedBox> asked;
  TAskFunction previousAsk;
  std::deque<std::string> files;
  std::deque<int> filterIndexes;  // the list entry each dialog closes with; 1 when none is left
  std::vector<s_FileDialogRequest> dialogs;
  TFileDialogFunction previousDialog;
  long long clockMs = 0;
  long long clockStepMs = 100;
};

// The screen's pixel under the canvas point `at` (a real display only).
inline QRgb SeenOnScreen(TfrmMain* window, QPoint at) {
  const QImage screen = window->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint p = window->imgMain->mapToGlobal(at) * screen.devicePixelRatio();
  return screen.pixel(p);
}

// A left-button drag along a row of the canvas, from `from` to `to` (same y), in steps of 20 pixels:
// the press, the moves with the button held, the release; then the paints are let through.
inline void DragAlongRow(TfrmMain* window, QPoint from, QPoint to) {
  QTest::mousePress(window->imgMain, Qt::LeftButton, Qt::NoModifier, from);
  for (int x = from.x(); x <= to.x(); x += 20) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, from.y()), window->imgMain->mapToGlobal(QPointF(x, from.y())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->imgMain, &move);
  }
  QTest::mouseRelease(window->imgMain, Qt::LeftButton, Qt::NoModifier, to);
  QTest::qWait(200);
}

}  // namespace tvx::test
