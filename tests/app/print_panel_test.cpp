// The print panel: the printer's page read into the print state, the fit, zoom, alignment, typed
// margins and sizes, the drag on the preview sheet, the preview's layout, and the print itself
// on a PDF-file printer read back with pdfinfo and pdftoppm.
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "controls/my_group_box.h"
#include "app/frames.h"
#include "app/version.h"
#include "app_fixture.h"
#include "language/text_ids.h"
#include "panels/print_layout.h"
#include "panels/print_preview.h"
#include "support/command_output.h"

namespace {

using tvx::test::CommandOutput;

using tvx::panels::PrintMmToPixels;
using tvx::panels::PrintPixelsToMm;
using tvx::panels::ReadWholeNumber;

// A PDF printer at 144 dpi (two pixels a point) on a 600 x 800 point page with margins of 36
// points: the printable area is 1056 x 1456 pixels from (72, 72).
class PrintPanelTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    frame = window->frameMainRight;
    preview = window->panelPrint;
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(folder.Path() + "print.pdf"));
    printer->setResolution(144);
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(600, 800), QPageSize::Point, "t", QPageSize::ExactMatch),
                                       QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point));
    frame->PrinterSource = [this] { return printer.get(); };
    preview->resize(800, 500);
  }
  void SetPicture(int w, int h) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    preview->imgStampa->SetPicture(picture);
  }
  // The worked example's printer: 4760 x 6814 pixels at 600 dpi, border 100.
  void SetPage(int resX, int resY, int dpi, int border) {
    frame->PageResX = resX;
    frame->PageResY = resY;
    frame->PrinterDpiX = frame->PrinterDpiY = dpi;
    frame->PageOffsetX = frame->PageOffsetY = border;
    frame->PrintLimitLeft = frame->PrintLimitTop = border;
    frame->PrintLimitRight = resX - border;
    frame->PrintLimitBottom = resY - border;
  }
  std::string LastBox() const { return asked.empty() ? std::string() : asked.back().text; }
  std::string Text(int id) const { return window->GetLangText(static_cast<int16_t>(id)); }
  QRect Geometry(QWidget* w) const { return w->geometry(); }

  TframeMainRight* frame = nullptr;
  TPrintPreview* preview = nullptr;
  std::unique_ptr<QPrinter> printer;
};

TEST(PrintLayoutTest, ConversionsAndNumbers) {
  // Millimetres to pixels through a float, pixels back truncated; huge values saturate.
  EXPECT_EQ(PrintMmToPixels(4, 600), 94);
  EXPECT_EQ(PrintMmToPixels(210, 300), 2480);
  EXPECT_EQ(PrintMmToPixels(-5, 600), -118);
  EXPECT_EQ(PrintMmToPixels(2000000000, 600), INT32_MAX);
  EXPECT_EQ(PrintMmToPixels(-2000000000, 600), INT32_MIN);
  EXPECT_EQ(PrintPixelsToMm(4660, 600), 197);
  EXPECT_EQ(PrintPixelsToMm(6714, 600), 284);
  EXPECT_EQ(PrintPixelsToMm(100, 0), 0);
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"12", 12}, Case{" -7 ", -7}, Case{"12.5", 0}, Case{"", 0}, Case{"4a", 0},
                        Case{"99999999999", 0}, Case{"50%", 0}})
    EXPECT_EQ(ReadWholeNumber(c.text), c.value) << c.text;
  EXPECT_DOUBLE_EQ(tvx::panels::ReadLeadingNumber("33 %"), 33.0);
  EXPECT_DOUBLE_EQ(tvx::panels::ReadLeadingNumber("12,5x"), 12.5);
  EXPECT_DOUBLE_EQ(tvx::panels::ReadLeadingNumber("%"), 0.0);
  EXPECT_EQ(TframeMainRight::GetPrintZoom(0), 0.005f);
  EXPECT_EQ(TframeMainRight::GetPrintZoom(17), 1.0f);
  EXPECT_EQ(TframeMainRight::GetPrintZoom(39), 16.0f);
  EXPECT_EQ(TframeMainRight::GetPrintZoom(99), 16.0f);
  EXPECT_EQ(TframeMainRight::GetPrintZoom(-3), 0.005f);
}

TEST(PrintLayoutTest, KeyFilterOfTheNumberEdits) {
  for (QChar c : {QChar('0'), QChar('9'), QChar('.'), QChar('-'), QChar('%'), QChar(8)})
    EXPECT_EQ(TframeMainRight::editPrintKeyPress(c), c) << static_cast<int>(c.unicode());
  EXPECT_EQ(TframeMainRight::editPrintKeyPress(','), QChar('.'));
  for (QChar c : {QChar('a'), QChar(' '), QChar('+'), QChar('e')})
    EXPECT_TRUE(TframeMainRight::editPrintKeyPress(c).isNull()) << static_cast<int>(c.unicode());
}

TEST_F(PrintPanelTest, TypedKeysAreFilteredInTheEdits) {
  QLineEdit edit;
  std::vector<QObject*> released;
  TframeMainRight::FilterNumberKeys(&edit, [&](QObject* sender) { released.push_back(sender); });
  QTest::keyClicks(&edit, "1a2,5%");
  EXPECT_EQ(edit.text().toStdString(), "12.5%");
  EXPECT_EQ(released.size(), 6u);
  EXPECT_EQ(released.back(), &edit);
}

TEST_F(PrintPanelTest, ReadsThePdfPrintersPage) {
  ASSERT_EQ(frame->ReadPrinterInfo(), 1);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(frame->PageSizeMmX, 186);  // 528 pt
  EXPECT_EQ(frame->PageSizeMmY, 256);  // 728 pt
  EXPECT_EQ(frame->PageResX, 1056);
  EXPECT_EQ(frame->PageResY, 1456);
  EXPECT_EQ(frame->PageOffsetX, 72);
  EXPECT_EQ(frame->PageOffsetY, 72);
  EXPECT_EQ(frame->PrinterDpiX, 144);
  EXPECT_EQ(frame->PrinterDpiY, 144);
  EXPECT_EQ(frame->PrintLimitLeft, 72);
  EXPECT_EQ(frame->PrintLimitTop, 72);
  EXPECT_EQ(frame->PrintLimitRight, 984);
  EXPECT_EQ(frame->PrintLimitBottom, 1384);
  EXPECT_EQ(frame->editLeftMargin->text(), "12");
  EXPECT_EQ(frame->editRightMargin->text(), "173");
  EXPECT_EQ(frame->editBottomMargin->text(), "244");
}

TEST_F(PrintPanelTest, PrinterFailuresShowTheirMessageAndStop) {
  struct Case {
    std::function<QPrinter*()> source;
    int textId;
  };
  QPrinter tiny(QPrinter::HighResolution);
  tiny.setOutputFormat(QPrinter::PdfFormat);
  tiny.setPageLayout(QPageLayout(QPageSize(QSizeF(0.5, 0.5), QPageSize::Millimeter), QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0)));
  const Case cases[] = {
      {[]() -> QPrinter* { return nullptr; }, LANG_ERROR_PRINTER_POINTERNULL},
      {[]() -> QPrinter* { throw std::runtime_error("driver"); }, LANG_ERROR_PRINTER_GENERALERROR},
      {[&tiny] { return &tiny; }, LANG_ERROR_PRINTER_FORMATPAPERNOTVALID},
  };
  SetPicture(30, 20);
  for (const Case& c : cases) {
    asked.clear();
    frame->PrinterSource = c.source;
    EXPECT_EQ(frame->InitPrintPreview(), 0) << c.textId;
    ASSERT_EQ(asked.size(), 1u) << c.textId;
    EXPECT_EQ(asked[0].text, Text(c.textId));
    EXPECT_EQ(asked[0].caption, GetProgramTitle());
    EXPECT_EQ(asked[0].buttons, mbOK);
  }
}

TEST_F(PrintPanelTest, ZeroSizedPictureOrPageDoesNothing) {
  // No picture: no preview and no question asked of the printer.
  EXPECT_EQ(frame->InitPrintPreview(), 0);
  EXPECT_TRUE(asked.empty());
  // A page without pixels: layout and drag leave everything as it was; a fit of an empty picture too.
  SetPicture(30, 20);
  SetPage(0, 0, 600, 0);
  frame->PrintWidth = 77;
  const QRect before = Geometry(preview->shapeFront);
  frame->LayoutPrintPreview();
  frame->DragPrintImage(5, 5, 1);
  frame->DragPrintImage(50, 50, 0);
  EXPECT_EQ(Geometry(preview->shapeFront), before);
  EXPECT_EQ(frame->PrintDragging, 0);
  preview->imgStampa->SetPicture(QImage());
  SetPage(1000, 1000, 600, 0);
  frame->SetPrintSize(0, -1, -1);
  EXPECT_EQ(frame->PrintWidth, 77);
}

TEST_F(PrintPanelTest, WorkedExamplesOfTheLimitFitZoomAndAlignment) {
  SetPicture(3000, 2000);
  SetPage(4760, 6814, 600, 100);
  frame->SyncMarginEdits(0);
  EXPECT_EQ(frame->editLeftMargin->text(), "4");
  EXPECT_EQ(frame->editTopMargin->text(), "4");
  EXPECT_EQ(frame->editRightMargin->text(), "197");
  EXPECT_EQ(frame->editBottomMargin->text(), "284");

  // Fit into 4560 x 6614: sx 1.52 < sy 3.307, so the width fills the limit.
  frame->SetPrintSize(0, -1, -1);
  EXPECT_EQ(frame->PrintWidth, 4560);
  EXPECT_EQ(frame->PrintHeight, 3040);
  EXPECT_EQ(frame->PrintImageLeft, 100);
  EXPECT_EQ(frame->PrintImageTop, 100);
  EXPECT_EQ(frame->editPrintWidth->text(), "193");
  EXPECT_EQ(frame->editPrintHeight->text(), "128");

  // A tall picture fills the height instead.
  SetPicture(1000, 4000);
  frame->SetPrintSize(0, -1, -1);
  EXPECT_EQ(frame->PrintHeight, 6614);
  EXPECT_EQ(frame->PrintWidth, 1653);

  // "33 %" of the picture, whatever the limit.
  SetPicture(3000, 2000);
  frame->cbPrinterZoom->setCurrentIndex(14);
  frame->cbPrinterZoomChange();
  EXPECT_EQ(frame->PrintWidth, 990);
  EXPECT_EQ(frame->PrintHeight, 660);

  struct Align {
    int h, v, width, height, left, top;
  };
  for (const Align& a : {Align{1, 1, 4561, 10, 100, 3402}, Align{1, 0, 4560, 10, 100, 100},
                         Align{2, 2, 560, 614, 4100, 6100}, Align{0, 2, 20, 20, 100, 6694}}) {
    frame->PrintWidth = a.width;
    frame->PrintHeight = a.height;
    frame->cbPrintAlign->setCurrentIndex(a.h);
    frame->cbPrintVAlign->setCurrentIndex(a.v);
    frame->cbPrintAlignChange();
    EXPECT_EQ(frame->PrintImageLeft, a.left) << a.h << a.v;
    EXPECT_EQ(frame->PrintImageTop, a.top) << a.h << a.v;
  }
}

TEST_F(PrintPanelTest, TypedMarginsAndSizes) {
  SetPicture(3000, 2000);
  SetPage(4760, 6814, 600, 100);
  frame->SetPrintSize(0, -1, -1);
  // Margins in millimetres become the limit; a text that is no whole number counts as 0.
  frame->editLeftMargin->setText("12.5");
  frame->editTopMargin->setText("10");
  frame->editRightMargin->setText("100");
  frame->editBottomMargin->setText("abc");
  frame->editPrintKeyUp(frame->editTopMargin);
  EXPECT_EQ(frame->PrintLimitLeft, 0);
  EXPECT_EQ(frame->PrintLimitTop, 236);
  EXPECT_EQ(frame->PrintLimitRight, 2362);
  EXPECT_EQ(frame->PrintLimitBottom, 0);
  EXPECT_EQ(frame->PrintImageLeft, 0);  // aligned left and top again
  EXPECT_EQ(frame->PrintImageTop, 236);
  // Millimetres beyond the int32 range of pixels saturate instead of wrapping.
  frame->editRightMargin->setText("2000000000");
  frame->editPrintKeyUp(frame->editRightMargin);
  EXPECT_EQ(frame->PrintLimitRight, INT32_MAX);

  // A typed width with the shown height stretches the picture and keeps its position.
  frame->cbPrintAlign->setCurrentIndex(3);
  frame->cbPrintVAlign->setCurrentIndex(3);
  frame->PrintImageLeft = 321;
  frame->PrintImageTop = 654;
  frame->editPrintWidth->setText("100");
  frame->editPrintHeight->setText("128");
  frame->editPrintKeyUp(frame->editPrintWidth);
  EXPECT_EQ(frame->PrintWidth, 2362);
  EXPECT_EQ(frame->PrintHeight, 3023);
  EXPECT_EQ(frame->PrintImageLeft, 321);
  EXPECT_EQ(frame->PrintImageTop, 654);
  // Both sizes 0: a new fit into the limit.
  frame->editLeftMargin->setText("4");
  frame->editRightMargin->setText("197");
  frame->editBottomMargin->setText("284");
  frame->editTopMargin->setText("4");
  frame->editPrintKeyUp(frame->editLeftMargin);
  frame->editPrintWidth->setText("");
  frame->editPrintHeight->setText("0");
  frame->editPrintKeyUp(frame->editPrintHeight);
  EXPECT_EQ(frame->PrintLimitRight - frame->PrintLimitLeft, 4653 - 94);
  EXPECT_EQ(frame->PrintWidth, 4559);
  EXPECT_EQ(frame->PrintHeight, 3039);
  // Key releases of other panels' edits change nothing.
  QLineEdit other;
  frame->PrintWidth = 5;
  frame->editPrintKeyUp(&other);
  EXPECT_EQ(frame->PrintWidth, 5);
}

TEST_F(PrintPanelTest, PreviewLayoutOfAPortraitPageInAWidePanel) {
  SetPicture(300, 200);
  ASSERT_EQ(frame->InitPrintPreview(), 1);
  EXPECT_EQ(frame->PrintWidth, 912);
  EXPECT_EQ(frame->PrintHeight, 608);
  EXPECT_EQ(Geometry(preview->shapeFront), QRect(230, 10, 340, 470));
  EXPECT_EQ(Geometry(preview->shapeBack), QRect(234, 14, 340, 470));
  EXPECT_EQ(Geometry(preview->imgStampa), QRect(253, 33, 293, 196));
  EXPECT_EQ(Geometry(preview->shapePrintLimit), QRect(253, 33, 293, 423));
  EXPECT_TRUE(preview->shapePrintLimit->testAttribute(Qt::WA_TransparentForMouseEvents));
  // A landscape page: the width follows the panel.
  SetPage(1456, 1056, 144, 72);
  frame->LayoutPrintPreview();
  EXPECT_EQ(Geometry(preview->shapeFront), QRect(15, 10, 770, 558));
  // The panel's resize lays it out again.
  preview->resize(430, 500);
  window->panelPrintResize();
  EXPECT_EQ(Geometry(preview->shapeFront), QRect(15, 10, 400, 290));
}

TEST_F(PrintPanelTest, DraggingMovesThePictureAtTheDrop) {
  SetPicture(300, 200);
  ASSERT_EQ(frame->InitPrintPreview(), 1);
  // px = 340 / 1056, py = 470 / 1456.
  window->shapeFrontMouseMove(10, 10, true);
  window->imgStampaMouseMove(42, 30, true);
  EXPECT_EQ(frame->PrintDragging, 1);
  EXPECT_EQ(frame->PrintImageLeft, 72);  // stored only at the drop
  EXPECT_EQ(preview->imgStampa->pos(), QPoint(285, 52));
  window->shapeFrontMouseMove(42, 30, false);
  EXPECT_EQ(frame->PrintDragging, 0);
  EXPECT_EQ(frame->PrintImageLeft, 72 + 99);
  EXPECT_EQ(frame->PrintImageTop, 72 + 61);
  // "Center" puts it back in the middle horizontally; "None" keeps the dragged place.
  frame->cbPrintVAlign->setCurrentIndex(3);
  frame->cbPrintAlign->setCurrentIndex(3);
  frame->cbPrintAlignChange();
  EXPECT_EQ(frame->PrintImageLeft, 171);
  EXPECT_EQ(frame->PrintImageTop, 133);
  frame->cbPrintAlign->setCurrentIndex(1);
  frame->cbPrintAlignChange();
  EXPECT_EQ(frame->PrintImageLeft, 72);
  EXPECT_EQ(frame->PrintImageTop, 133);
}

TEST_F(PrintPanelTest, PrintsThePictureIntoItsRectangleOfThePdf) {
  QImage picture(4, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) picture.setPixel(x, y, x < 2 ? qRgb(220, 30, 20) : qRgb(20, 40, 200));
  preview->imgStampa->SetPicture(picture);
  ASSERT_EQ(frame->InitPrintPreview(), 1);
  frame->cbPrintAlign->setCurrentIndex(3);
  frame->cbPrintVAlign->setCurrentIndex(3);
  frame->PrintImageLeft = 100;
  frame->PrintImageTop = 100;
  frame->PrintWidth = 400;
  frame->PrintHeight = 200;
  frame->butPrintClick();
  EXPECT_TRUE(asked.empty());
  const std::string pdf = folder.Path() + "print.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("600 x 800 pts"), std::string::npos);
  CommandOutput("pdftoppm -r 144 -singlefile '" + pdf + "' '" + folder.Path() + "page'");
  QImage page(QString::fromStdString(folder.Path() + "page.ppm"));
  ASSERT_EQ(page.size(), QSize(1200, 1600));
  // The printable area starts at (72, 72): the picture covers x 172..572, y 172..372.
  struct Probe {
    int x, y;
    QRgb colour;
  };
  for (const Probe& p : {Probe{272, 272, qRgb(220, 30, 20)}, Probe{472, 272, qRgb(20, 40, 200)},
                         Probe{168, 272, qRgb(255, 255, 255)}, Probe{272, 376, qRgb(255, 255, 255)},
                         Probe{576, 272, qRgb(255, 255, 255)}}) {
    const QRgb got = page.pixel(p.x, p.y);
    EXPECT_NEAR(qRed(got), qRed(p.colour), 8) << p.x << "," << p.y;
    EXPECT_NEAR(qGreen(got), qGreen(p.colour), 8) << p.x << "," << p.y;
    EXPECT_NEAR(qBlue(got), qBlue(p.colour), 8) << p.x << "," << p.y;
  }
}

// Without a system printer the window's own printer writes PDF files: File > Print opens the preview,
// Print asks for the file at every print (Cancel prints nothing) and puts the picture at its place
// on the printer's page. A failed print leaves Printer Setup working.
TEST_F(PrintPanelTest, WithoutAPrinterThePrintGoesToAPdfFileAskedFor) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a system printer is installed";
  frame->PrinterSource = nullptr;
  std::filesystem::create_directories(folder.Path() + "share");  // where File > Print puts the picture
  window->show();
  QImage photo(300, 200, QImage::Format_RGB32);
  photo.fill(qRgb(220, 30, 20));
  const std::string path = folder.Path() + "photo.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));
  files = {path};
  window->mnuFileLoadClick(nullptr);
  window->mnuFilePrintClick();
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(window->IsWorkspaceDown(wsPrinter));
  EXPECT_EQ(frame->Panel("gbPrinterPro")->Caption().toStdString(), Text(LANG_RIGHTFRAME_PRINTADVANCE_CAPTION));
  QPrinter* printer = window->Printer();
  ASSERT_EQ(printer->outputFormat(), QPrinter::PdfFormat);

  dialogs.clear();
  frame->butPrintClick();  // cancelled in the dialog: nothing printed, nothing said
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(dialogs[0].save);
  EXPECT_EQ(dialogs[0].proposedName, "photo.pdf");
  EXPECT_TRUE(asked.empty());

  files = {folder.Path() + "out"};
  frame->butPrintClick();
  EXPECT_TRUE(asked.empty());
  const std::string pdf = folder.Path() + "out.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_TRUE(printer->outputFileName().isEmpty());  // the next print asks again
  const QSizeF points = printer->pageLayout().fullRectPoints().size();
  const std::string size = QString("%1 x %2 pts").arg(points.width()).arg(points.height()).toStdString();
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find(size), std::string::npos) << size;
  // At 72 dpi a page pixel is a point; the picture fills the limit's width from its top-left corner.
  CommandOutput("pdftoppm -r 72 -singlefile '" + pdf + "' '" + folder.Path() + "page'");
  QImage page(QString::fromStdString(folder.Path() + "page.ppm"));
  ASSERT_EQ(page.size(), points.toSize());
  const double scale = 72.0 / frame->PrinterDpiX;
  const QPointF origin = printer->pageLayout().paintRectPoints().topLeft();
  const QRectF placed(origin.x() + frame->PrintImageLeft * scale, origin.y() + frame->PrintImageTop * scale,
                      frame->PrintWidth * scale, frame->PrintHeight * scale);
  ASSERT_GT(placed.width(), 100);
  const QPoint inside = placed.center().toPoint();
  EXPECT_NEAR(qRed(page.pixel(inside)), 220, 8);
  EXPECT_NEAR(qGreen(page.pixel(inside)), 30, 8);
  const QPoint below(inside.x(), static_cast<int>(placed.bottom()) + 4);
  EXPECT_EQ(page.pixel(below), qRgb(255, 255, 255));
  EXPECT_EQ(page.pixel(2, 2), qRgb(255, 255, 255));

  // A print into a folder that does not exist fails with its message; Printer Setup still takes effect.
  files = {folder.Path() + "missing/out"};
  frame->butPrintClick();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, Text(LANG_ERROR_PRINTER_GENERALERROR));
  window->printerSetupDialog = [](QPrinter* p) {
    p->setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                 QPageLayout::Millimeter));
    return 1;
  };
  window->MenuItem("mnuFileConfigPrinter")->trigger();
  ASSERT_EQ(frame->InitPrintPreview(), 1);
  EXPECT_EQ(frame->PageSizeMmX, 190);
  EXPECT_EQ(frame->PageSizeMmY, 128);
  files = {folder.Path() + "a5"};
  frame->butPrintClick();
  ASSERT_TRUE(std::filesystem::exists(folder.Path() + "a5.pdf"));
  // A5 across: 210 x 148 mm.
  EXPECT_NE(CommandOutput("pdfinfo '" + folder.Path() + "a5.pdf'").find("595 x 420 pts"), std::string::npos)
      << CommandOutput("pdfinfo '" + folder.Path() + "a5.pdf'");
}

TEST_F(PrintPanelTest, AJobThatCannotStartIsReported) {
  SetPicture(30, 20);
  ASSERT_EQ(frame->InitPrintPreview(), 1);
  printer->setOutputFileName(QString::fromStdString(folder.Path() + "missing/dir/x.pdf"));
  frame->PrintImage();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, Text(LANG_ERROR_PRINTER_GENERALERROR));
}

}  // namespace

namespace {

TEST_F(PrintPanelTest, TheZoomSliderScalesThePrintInThePrinterWorkspace) {
  SetPicture(300, 200);
  ASSERT_EQ(frame->InitPrintPreview(), 1);
  const double zoom = window->GetZoom();
  window->WorkspaceButton(wsPrinter)->setChecked(true);
  frame->tbZoom->SetPosition(20);  // 1.5
  window->frameMainRighttbZoomChange(frame->tbZoom);
  EXPECT_EQ(frame->PrintWidth, 450);
  EXPECT_EQ(frame->PrintHeight, 300);
  EXPECT_EQ(window->GetZoom(), zoom);
}

}  // namespace
