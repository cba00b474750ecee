// The window's printer, shared by File > Printer set-up and the print panel.
#include <QPrinter>

#include "app/main_window.h"

QPrinter* TfrmMain::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return printer_.get();
}
