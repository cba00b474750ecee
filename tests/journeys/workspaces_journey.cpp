// The workspaces through the real window: printing a photo to a PDF file without a printer.
#include <QPrinterInfo>
#include <QRect>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <string>

#include "journeys/journey.h"
#include "support/command_output.h"

namespace tvx::journey {
namespace {

using tvx::test::CommandOutput;

// File > Print opens the preview with the photo on the sheet; Print asks where the PDF goes and
// writes the page with the photo on it.
TEST_F(Journey, PrintToAPdfFileWithoutAPrinter) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a system printer is installed";
  OpenPhoto(WritePhoto("print.jpg", 1200, 800));
  ASSERT_TRUE(ClickMenu("mnuFile", "mnuFilePrint"));
  // The Print panel is open with the workspace.
  ASSERT_TRUE(WaitFor([this] {
    QWidget* button = FindVisible("butPrint");
    return button && button->visibleRegion().boundingRect() == button->rect();
  }));
  SaveShot("preview");
  EXPECT_TRUE(asked.empty());
  const std::string pdf = scratch.Path() + "photos/print.pdf";
  files = {pdf};
  ClickWidget("butPrint");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; }));
  EXPECT_TRUE(asked.empty());
  ASSERT_FALSE(dialogs.empty());
  EXPECT_TRUE(dialogs.back().save);
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
  // The page at 36 dpi: white paper with the photo's sky (blue) in its upper part.
  CommandOutput("pdftoppm -r 36 -singlefile '" + pdf + "' '" + scratch.Path() + "page'");
  const QImage page(QString::fromStdString(scratch.Path() + "page.ppm"));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixel(1, page.height() - 2), qRgb(255, 255, 255));
  int blue = 0;
  for (int y = 0; y < page.height() / 3; ++y)
    for (int x = 0; x < page.width(); ++x) blue += qBlue(page.pixel(x, y)) > qRed(page.pixel(x, y)) + 60;
  EXPECT_GT(blue, 100);
}

// The batch workspace covers the canvas: between its folder trees, beside the operations and above
// the Start button nothing of the canvas shows through.
TEST_F(Journey, BatchWorkspaceCoversTheCanvas) {
  const QRgb canvasColour = GrabCanvas().pixel(0, 0);
  ClickWidget("toolbutBatch");
  ASSERT_TRUE(WaitFor([this] { return FindVisible("panelBatch") != nullptr; }));
  Settle(100);
  SaveShot("batch");
  const QImage seen = Grab(window.get());
  auto at = [this](const char* name) {
    QWidget* widget = Find(name);
    return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
  };
  const QRect source = at("treeviewSorg"), destination = at("treeviewDest"), pages = at("pageBatch");
  const QRect start = at("butBatchExecute");
  // The gaps: the two splitter handles, and the space between the columns and the button.
  const int top = source.top(), bottom = source.bottom();
  const QRect gaps[] = {QRect(QPoint(source.right() + 1, top), QPoint(destination.left() - 1, bottom)),
                        QRect(QPoint(destination.right() + 1, top), QPoint(pages.left() - 1, bottom)),
                        QRect(QPoint(source.left(), bottom + 1), QPoint(pages.right(), start.top() - 1))};
  for (const QRect& gap : gaps) {
    ASSERT_FALSE(gap.isEmpty());
    int canvas = 0;
    for (int y = gap.top(); y <= gap.bottom(); ++y)
      for (int x = gap.left(); x <= gap.right(); ++x) canvas += seen.pixel(x, y) == canvasColour;
    EXPECT_EQ(canvas, 0) << "the canvas shows in " << gap.x() << "," << gap.y() << " " << gap.width() << "x"
                         << gap.height();
  }
}

}  // namespace
}  // namespace tvx::journey
