// The program entry: the application, the main window and the start window, then the message loop.
// An exception that escapes is shown, and the program ends.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/new_image_dialog.h"
#include "app/options_dialog.h"
#include "app/version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    QApplication::setApplicationName("Tavrix Photo Ozm 3");
    auto window = std::make_unique<TfrmMain>();
    frmNuovo = new TfrmNuovo(window.get());
    window->CreateUpdateWindow();
    window->CreateStartWindows();
    frmSplash = new TfrmSplash(window.get());
    frmOptions = new TfrmOptions(window.get());
    frmFilterLabOption = new TfrmFilterLabOption(window.get());
    frmReport = new TfrmReport(window.get());
    frmAlbumNew = new TfrmAlbumNew(window.get());
    window->show();
    QApplication::exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(error.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString());
  }
  return 0;
}
