// The print panel of the right frame: reads the printer's page, fits and aligns the picture inside
// the limit (margins), lays out the preview sheet, lets the picture be dragged on it, and prints it
// with one stretched draw.
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "app/file_dialog.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "app/version.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "language/text_ids.h"
#include "panels/print_layout.h"
#include "panels/print_preview.h"

using tvx::panels::PrintMmToPixels;
using tvx::panels::PrintPixelsToMm;
using tvx::panels::ReadWholeNumber;
using tvx::panels::SaturateToInt32;

namespace {

// Without a main window the message is dropped, so callers still have to handle the failure
// themselves.
void ShowPrinterMessage(int16_t textId) {
  if (frmMain) frmMain->ShowLangMessage(textId, GetProgramTitle());
}

// The key filter of one number edit, with its key-release handler.
class TNumberKeyFilter : public QObject {
 public:
  // The edit is the parent and deletes the filter along with itself. An empty keyUp is allowed:
  // keys are still filtered, but releases are not reported.
  TNumberKeyFilter(QLineEdit* edit, std::function<void(QObject*)> keyUp) : QObject(edit), keyUp_(std::move(keyUp)) {}

 protected:
  // True swallows the event, false hands it on to the edit. Recalculation hangs on the key release
  // because the edit has handled the press by then and its text is up to date.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      // Only typed characters are filtered: editing keys and chords (select all, copy, paste) pass.
      if (text.size() != 1 || key->key() == Qt::Key_Backspace || !text[0].isPrint() ||
          (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
      const QChar accepted = TframeMainRight::editPrintKeyPress(text[0]);
      if (accepted.isNull()) return true;
      // A substituted character is put in by hand and the original key swallowed, so typing "2,5"
      // leaves "2.5" in the edit. The cast relies on FilterNumberKeys, which installs the filter
      // on a QLineEdit.
      if (accepted != text[0]) {
        static_cast<QLineEdit*>(watched)->insert(QString(accepted));
        return true;
      }
    } else if (event->type() == QEvent::KeyRelease && keyUp_) {
      keyUp_(watched);
    }
    return false;
  }

 private:
  std::function<void(QObject*)> keyUp_;
};

}  // namespace

// Gives the character to enter for a typed one, or a null QChar to refuse it. Each character is
// judged alone, so the whole text may still be no number, such as "1-2"; ReadWholeNumber then
// counts it as 0.
QChar TframeMainRight::editPrintKeyPress(QChar key) {
  if (key == QChar(8)) return key;
  if (key == ',') return QChar('.');
  if ((key >= '0' && key <= '9') || key == '.' || key == '-' || key == '%') return key;
  return QChar();
}

void TframeMainRight::FilterNumberKeys(QLineEdit* edit, std::function<void(QObject*)> keyUp) {
  edit->installEventFilter(new TNumberKeyFilter(edit, std::move(keyUp)));
}

float TframeMainRight::GetPrintZoom(int32_t index) { return tvx::panels::PrintZoomStep(index); }

// PrinterSource, when set, takes precedence over the main window's printer, even if it returns
// null. Callers have to check the result.
QPrinter* TframeMainRight::CurrentPrinter() const {
  if (PrinterSource) return PrinterSource();
  return frmMain ? frmMain->Printer() : nullptr;
}

// Creates the controls once the "gbPrinter" box exists; without it the control pointers stay as
// they were. The lists report through activated, which fires for the user's choice and not for
// setCurrentIndex, so filling them here starts no layout. It also fires when the same item is
// picked again, which lets the user repeat a fit or an alignment.
void TframeMainRight::BuildPrintPanel() {
  TMyGroupBox* box = Panel("gbPrinter");
  if (!box) return;
  const auto label = [box](const char* name, int x, int y, int w) {
    auto* l = new QLabel(box);
    l->setObjectName(name);
    l->setGeometry(x, y, w, 18);
    return l;
  };
  // A caption, a number edit and its "mm" unit in one of the two columns (left at 8, right at 164);
  // the right column's unit ends inside the panel.
  const auto field = [this, box, &label](QLabel*& caption, QLineEdit*& edit, const char* captionName,
                                          const char* editName, const char* unitName, int column, int y) {
    // The left column's unit ends at 8 + 132 + 24 = 164, exactly where the right column starts, so
    // widening one part means moving the other column.
    const int x = column == 0 ? 8 : 164;
    caption = label(captionName, x, y + 2, 70);
    edit = new QLineEdit(box);
    edit->setObjectName(editName);
    edit->setGeometry(x + 72, y, 56, 21);
    FilterNumberKeys(edit, [this](QObject* sender) { editPrintKeyUp(sender); });
    label(unitName, x + 132, y + 2, column == 0 ? 24 : 20)->setText("mm");
  };
  lblDimensione = label("lblDimensione", 8, 30, 300);
  lblDimensione->setAlignment(Qt::AlignHCenter);
  cbPrinterZoom = new QComboBox(box);
  cbPrinterZoom->setObjectName("cbPrinterZoom");
  cbPrinterZoom->setGeometry(8, 50, 300, 22);
  // The item texts are also the data: cbPrinterZoomChange parses the percentage out of them. Item
  // 0 stands for fitting and is recognised by its index, which is why it can be translated and
  // must stay first.
  for (const char* item : {"Adatta", "500 %", "400 %", "300 %", "250 %", "200 %", "150 %", "100 %", "90 %", "80 %",
                           "75 %", "66 %", "50 %", "40 %", "33 %", "25 %", "10 %", "5 %"})
    cbPrinterZoom->addItem(item);
  cbPrinterZoom->setCurrentIndex(0);
  connect(cbPrinterZoom, &QComboBox::activated, this, [this](int) { cbPrinterZoomChange(); });

  lblMargini = label("lblMargini", 8, 82, 300);
  lblMargini->setAlignment(Qt::AlignHCenter);
  field(lblMargineLeft, editLeftMargin, "lblMargineLeft", "editLeftMargin", "lblMargineLeftUnita", 0, 102);
  field(lblMargineTop, editTopMargin, "lblMargineTop", "editTopMargin", "lblMargineTopUnita", 0, 128);
  field(lblMargineRight, editRightMargin, "lblMargineRight", "editRightMargin", "lblMargineRightUnita", 1, 102);
  field(lblMargineBottom, editBottomMargin, "lblMargineBottom", "editBottomMargin", "lblMargineBottomUnita", 1, 128);

  lblAlignCaption = label("lblAlignCaption", 8, 162, 300);
  lblAlignCaption->setAlignment(Qt::AlignHCenter);
  const auto alignList = [this, box, &label](QLabel*& caption, const char* captionName, const char* name, int y,
                                              std::initializer_list<const char*> items) {
    caption = label(captionName, 8, y + 2, 100);
    auto* list = new QComboBox(box);
    list->setObjectName(name);
    list->setGeometry(110, y, 198, 22);
    for (const char* item : items) list->addItem(item);
    list->setCurrentIndex(0);
    connect(list, &QComboBox::activated, this, [this](int) { cbPrintAlignChange(); });
    return list;
  };
  // The order of the items is fixed by AlignPrintImage, which switches on the index: 0 for the
  // near edge, 1 for the middle, 2 for the far edge, 3 to leave the position alone.
  cbPrintAlign = alignList(lblPrintAlign, "lblPrintAlign", "cbPrintAlign", 184, {"Left", "Center", "Right", "None"});
  cbPrintVAlign = alignList(lblPrintVAlign, "lblPrintVAlign", "cbPrintVAlign", 212, {"Top", "Center", "Bottom", "None"});

  lblDimManuale = label("lblDimManuale", 8, 248, 300);
  lblDimManuale->setAlignment(Qt::AlignHCenter);
  field(lblPrintWidth, editPrintWidth, "lblPrintWidth", "editPrintWidth", "lblWidthUnita", 0, 270);
  field(lblPrintHeight, editPrintHeight, "lblPrintHeight", "editPrintHeight", "lblHeightUnita", 1, 270);

  butPrint = new TMyButton(box);
  butPrint->setObjectName("butPrint");
  butPrint->setGeometry(8, 390, 300, 28);
  butPrint->OnClick = [this](QObject*) { butPrintClick(); };
}

void TframeMainRight::ApplyPrintTexts() {
  // The label stands for the whole panel: BuildPrintPanel makes it together with the other
  // controls used below, so one test covers them.
  if (!frmMain || !lblDimensione) return;
  const auto text = [](int16_t id) { return QString::fromUtf8(frmMain->GetLangText(id)); };
  if (TMyGroupBox* box = Panel("gbPrinter")) box->SetCaption(text(LANG_RIGHTFRAME_PRINT_CAPTION));
  // The advanced panel is never shown; the printer workspace's second panel carries its caption.
  for (const char* name : {"gbPrinterAdvance", "gbPrinterPro"}) {
    if (TMyGroupBox* box = Panel(name)) box->SetCaption(text(LANG_RIGHTFRAME_PRINTADVANCE_CAPTION));
  }
  lblDimensione->setText(text(LANG_RIGHTFRAME_PRINT_DIMENSION));
  cbPrinterZoom->setItemText(0, text(LANG_RIGHTFRAME_PRINT_ADAPT));
  lblMargini->setText(text(LANG_RIGHTFRAME_PRINT_MARGIN));
  lblMargineLeft->setText(text(LANG_RIGHTFRAME_PRINT_MARGIN_LEFT));
  lblMargineTop->setText(text(LANG_RIGHTFRAME_PRINT_MARGIN_TOP));
  lblMargineRight->setText(text(LANG_RIGHTFRAME_PRINT_MARGIN_RIGHT));
  lblMargineBottom->setText(text(LANG_RIGHTFRAME_PRINT_MARGIN_BOTTOM));
  lblAlignCaption->setText(text(LANG_RIGHTFRAME_PRINT_ALIGN_CAPTION));
  lblPrintAlign->setText(text(LANG_RIGHTFRAME_PRINT_ALIGN_HORIZONTAL));
  lblPrintVAlign->setText(text(LANG_RIGHTFRAME_PRINT_ALIGN_VERTICAL));
  // The text ids of the four choices have to be consecutive and in the same order as the list
  // items, because the index is added to the first id.
  for (int i = 0; i < 4; ++i) {
    cbPrintAlign->setItemText(i, text(static_cast<int16_t>(LANG_RIGHTFRAME_PRINT_ALIGN_HORIZONTAL_LEFT + i)));
    cbPrintVAlign->setItemText(i, text(static_cast<int16_t>(LANG_RIGHTFRAME_PRINT_ALIGN_VERTICAL_TOP + i)));
  }
  lblDimManuale->setText(text(LANG_RIGHTFRAME_PRINT_IMAGE_DIMENSION));
  lblPrintWidth->setText(text(LANG_RIGHTFRAME_PRINT_IMAGE_WIDTH));
  lblPrintHeight->setText(text(LANG_RIGHTFRAME_PRINT_IMAGE_HEIGHT));
  butPrint->SetCaption(text(LANG_RIGHTFRAME_PRINT_PRINT));
}

// Takes over page size, resolution and limits from the current printer and shows them in the
// edits. It returns 1 on success and 0 after a message. It does not fit the picture;
// InitPrintPreview does that afterwards, since the fit needs the limits set here.
int32_t TframeMainRight::ReadPrinterInfo() {
  // A failure before the page is read leaves these defaults in place, while the page size and the
  // limits keep their earlier values.
  PageOffsetX = PageOffsetY = 100;
  PrinterDpiX = PrinterDpiY = 300;
  try {
    QPrinter* printer = CurrentPrinter();
    if (!printer) {
      ShowPrinterMessage(LANG_ERROR_PRINTER_POINTERNULL);
      return 0;
    }
    // A PDF file always counts as a printer; a system printer needs a print server that knows one.
    if (printer->outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinterNames().isEmpty()) {
      ShowPrinterMessage(LANG_ERROR_PRINTER_PRINTERNOTFOUND);
      return 0;
    }
    if (!printer->isValid()) {
      ShowPrinterMessage(LANG_ERROR_PRINTER_POINTERNULL);
      return 0;
    }
    const QPageLayout layout = printer->pageLayout();
    const QRectF millimetres = layout.paintRect(QPageLayout::Millimeter);
    const int dpi = printer->resolution();
    const QRect pixels = layout.paintRectPixels(dpi);
    // Fractions of a millimetre are cut off, so a printable area less than 1 mm wide or high
    // becomes 0 and is refused below as an invalid paper format.
    PageSizeMmX = SaturateToInt32(millimetres.width());
    PageSizeMmY = SaturateToInt32(millimetres.height());
    PageResX = pixels.width();
    PageResY = pixels.height();
    PageOffsetX = pixels.left();
    PageOffsetY = pixels.top();
    PrinterDpiX = PrinterDpiY = dpi;
    // All four limits are positions in printer pixels, not margin widths: right and bottom are
    // counted from the left and top as well. With a width of 2400 and an offset of 100, the limit
    // runs from 100 to 2300.
    PrintLimitLeft = PageOffsetX;
    PrintLimitTop = PageOffsetY;
    PrintLimitRight = PageResX - PageOffsetX;
    PrintLimitBottom = PageResY - PageOffsetY;
  } catch (...) {
    ShowPrinterMessage(LANG_ERROR_PRINTER_GENERALERROR);
    return 0;
  }
  if (PageSizeMmX == 0 || PageSizeMmY == 0) {
    ShowPrinterMessage(LANG_ERROR_PRINTER_FORMATPAPERNOTVALID);
    return 0;
  }
  SyncMarginEdits(0);
  SyncPrintSizeEdits(0);
  return 1;
}

// Prepares the preview for a picture and returns 1 when it is ready. The order matters: the
// printer sets the limits, the fit derives the size from them, and the layout draws the result.
int32_t TframeMainRight::InitPrintPreview() {
  if (!PrintPreview) return 0;
  const QImage& picture = PrintPreview->imgStampa->Picture();
  // The picture is tested first, so an empty one returns quietly without asking the printer or
  // showing a printer message.
  if (picture.width() == 0 || picture.height() == 0 || ReadPrinterInfo() == 0) return 0;
  PrintDragging = 0;
  // With no item selected, the index of -1 would make AlignPrintImage leave the position
  // unchanged.
  if (cbPrintAlign->currentIndex() < 0) cbPrintAlign->setCurrentIndex(0);
  if (cbPrintVAlign->currentIndex() < 0) cbPrintVAlign->setCurrentIndex(0);
  SetPrintSize(0, -1, -1);
  LayoutPrintPreview();
  return 1;
}

// Direction 0 writes the limits into the edits, any other value reads the edits into the limits
// and realigns the picture. The picture keeps its size when the limits change.
int32_t TframeMainRight::SyncMarginEdits(int32_t direction) {
  if (direction == 0) {
    editLeftMargin->setText(QString::number(PrintPixelsToMm(PrintLimitLeft, PrinterDpiX)));
    editTopMargin->setText(QString::number(PrintPixelsToMm(PrintLimitTop, PrinterDpiY)));
    editRightMargin->setText(QString::number(PrintPixelsToMm(PrintLimitRight, PrinterDpiX)));
    editBottomMargin->setText(QString::number(PrintPixelsToMm(PrintLimitBottom, PrinterDpiY)));
    return 1;
  }
  // The edits are not written back here. The user is still typing in them, and the truncated round
  // trip would turn a typed 10 into 9 at 300 dpi.
  PrintLimitLeft = PrintMmToPixels(ReadWholeNumber(editLeftMargin->text()), PrinterDpiX);
  PrintLimitTop = PrintMmToPixels(ReadWholeNumber(editTopMargin->text()), PrinterDpiY);
  PrintLimitRight = PrintMmToPixels(ReadWholeNumber(editRightMargin->text()), PrinterDpiX);
  PrintLimitBottom = PrintMmToPixels(ReadWholeNumber(editBottomMargin->text()), PrinterDpiY);
  AlignPrintImage();
  return 1;
}

// Direction 0 shows the current size, any other value takes the typed one. When neither typed
// number is positive, for example with both edits empty, SetPrintSize fits the picture to the
// limits instead and fills the edits again.
int32_t TframeMainRight::SyncPrintSizeEdits(int32_t direction) {
  if (direction == 0) {
    editPrintWidth->setText(QString::number(PrintPixelsToMm(PrintWidth, PrinterDpiX)));
    editPrintHeight->setText(QString::number(PrintPixelsToMm(PrintHeight, PrinterDpiY)));
    return 1;
  }
  PrintWidth = PrintMmToPixels(ReadWholeNumber(editPrintWidth->text()), PrinterDpiX);
  PrintHeight = PrintMmToPixels(ReadWholeNumber(editPrintHeight->text()), PrinterDpiY);
  SetPrintSize(0, static_cast<float>(PrintWidth), static_cast<float>(PrintHeight));
  return 1;
}

// Sets the printed size in printer pixels in one of three ways. A zoom other than 0 scales the
// picture's own pixels, so 3000 pixels at 0.5 print 1500 wide. Otherwise a positive width or
// height is taken as given, and with neither the picture is fitted to the limits.
void TframeMainRight::SetPrintSize(float zoom, float width, float height) {
  if (!CurrentPrinter() || !PrintPreview) return;
  const QImage& picture = PrintPreview->imgStampa->Picture();
  const int32_t w = picture.width();
  const int32_t h = picture.height();
  if (zoom != 0) {
    PrintWidth = SaturateToInt32(static_cast<float>(w) * zoom);
    PrintHeight = SaturateToInt32(static_cast<float>(h) * zoom);
  } else if (width > 0 || height > 0) {
    PrintWidth = SaturateToInt32(width);
    PrintHeight = SaturateToInt32(height);
    // A typed size stops here so that the edits are not rewritten under the user's cursor: 100 mm
    // at 300 dpi is 1181 pixels, which would come back as 99. The position stays as it is, and the
    // caller has to lay out the preview.
    return;
  } else {
    // A picture without pixels has no proportions to fit.
    if (w <= 0 || h <= 0) return;
    // Limits typed by the user may lie at the ends of the int32 range, so the difference is taken
    // in double, where it cannot overflow.
    const float sx = static_cast<float>(static_cast<double>(PrintLimitRight) - PrintLimitLeft) / static_cast<float>(w);
    const float sy = static_cast<float>(static_cast<double>(PrintLimitBottom) - PrintLimitTop) / static_cast<float>(h);
    const float ratio = static_cast<float>(w) / static_cast<float>(h);
    // The side with the smaller scale decides, and the other follows from the proportions. A 4000
    // x 2000 picture in a limit of 2200 x 3200 has scales 0.55 and 1.6, so the width becomes 2200
    // and the height 2200 / 2 = 1100.
    if (sx > sy) {
      PrintHeight = SaturateToInt32(static_cast<double>(PrintLimitBottom) - PrintLimitTop);
      PrintWidth = SaturateToInt32(ratio * static_cast<float>(PrintHeight));
    } else {
      PrintWidth = SaturateToInt32(static_cast<double>(PrintLimitRight) - PrintLimitLeft);
      PrintHeight = SaturateToInt32(static_cast<float>(PrintWidth) / ratio);
    }
    // The corner is set here because AlignPrintImage leaves it alone for the choice "None"; the
    // fitted picture then starts at the limit's corner.
    PrintImageLeft = PrintLimitLeft;
    PrintImageTop = PrintLimitTop;
  }
  if (PageResX > 0 && PageResY > 0) {
    const float px = static_cast<float>(PrintPreview->shapeFront->width()) / static_cast<float>(PageResX);
    const float py = static_cast<float>(PrintPreview->shapeFront->height()) / static_cast<float>(PageResY);
    PrintPreview->imgStampa->resize(std::max(0, SaturateToInt32(static_cast<float>(PrintWidth) * px)),
                                    std::max(0, SaturateToInt32(static_cast<float>(PrintHeight) * py)));
  }
  SyncPrintSizeEdits(0);
  AlignPrintImage();
  LayoutPrintPreview();
}

// Derives the picture's position from the limits, the size and the two lists, then refreshes the
// preview. Each axis is handled by itself, so one can stay where it was dragged while the other is
// aligned.
void TframeMainRight::AlignPrintImage() {
  const int64_t w = PrintWidth;
  const int64_t h = PrintHeight;
  switch (cbPrintAlign->currentIndex()) {
    case 0: PrintImageLeft = PrintLimitLeft; break;
    // With limits 100 and 2300 and a width of 1000, the left edge is 100 + (2200 - 1000) / 2 =
    // 700. A picture wider than the limit sticks out on both sides: a width of 2400 gives 0. The
    // 64-bit sums keep extreme limits from overflowing.
    case 1: PrintImageLeft = SaturateToInt32(PrintLimitLeft + (int64_t{PrintLimitRight} - PrintLimitLeft - w) / 2); break;
    case 2: PrintImageLeft = SaturateToInt32(static_cast<double>(PrintLimitRight - w)); break;
    default: break;
  }
  switch (cbPrintVAlign->currentIndex()) {
    case 0: PrintImageTop = PrintLimitTop; break;
    case 1: PrintImageTop = SaturateToInt32(PrintLimitTop + (int64_t{PrintLimitBottom} - PrintLimitTop - h) / 2); break;
    case 2: PrintImageTop = SaturateToInt32(static_cast<double>(PrintLimitBottom - h)); break;
    default: break;
  }
  LayoutPrintPreview();
}

// Places the preview widgets from the print state, which it only reads, so it can be called after
// any change. It must follow each change of size or position that should be seen, and it also puts
// a picture moved by a drag back to its stored place.
void TframeMainRight::LayoutPrintPreview() {
  // Without a printer, or with a page of no pixels, there is no sheet to lay out.
  if (!PrintPreview || !CurrentPrinter() || PageResX <= 0 || PageResY <= 0) return;
  TPrintPreview* panel = PrintPreview;
  const float ratio = static_cast<float>(PageResX) / static_cast<float>(PageResY);
  int32_t frontWidth, frontHeight;
  // The longer side of the page fills the panel less 30 pixels, and the other follows from the
  // ratio. A page of 2400 x 3300 in a panel 400 high gives a sheet 370 high and 269 wide.
  if (PageResX > PageResY) {
    frontWidth = panel->width() - 30;
    frontHeight = SaturateToInt32(static_cast<float>(frontWidth) / ratio);
  } else {
    frontHeight = panel->height() - 30;
    frontWidth = SaturateToInt32(static_cast<float>(frontHeight) * ratio);
  }
  // A panel smaller than 30 pixels would give a negative size; the sheet shrinks to nothing
  // instead.
  frontWidth = std::max(0, frontWidth);
  frontHeight = std::max(0, frontHeight);
  // The scales come from the truncated sheet size, not from the panel, so that the picture and the
  // limit match the sheet as it is drawn.
  const float px = static_cast<float>(frontWidth) / static_cast<float>(PageResX);
  const float py = static_cast<float>(frontHeight) / static_cast<float>(PageResY);
  const int32_t frontTop = 10;
  const int32_t frontLeft =
      SaturateToInt32(static_cast<double>(panel->width()) * 0.5 - static_cast<double>(frontWidth) * 0.5);
  panel->shapeFront->setGeometry(frontLeft, frontTop, frontWidth, frontHeight);
  panel->shapeBack->setGeometry(frontLeft + 4, frontTop + 4, frontWidth, frontHeight);
  // Turns a rectangle in printer pixels into panel coordinates, starting at the sheet's corner.
  // Negative sizes, which arise when the right limit lies left of the left one, become 0.
  const auto place = [&](QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(SaturateToInt32(frontLeft + left * px), SaturateToInt32(frontTop + top * py),
                   std::max(0, SaturateToInt32(width * px)), std::max(0, SaturateToInt32(height * py)));
  };
  place(panel->imgStampa, PrintImageLeft, PrintImageTop, PrintWidth, PrintHeight);
  place(panel->shapePrintLimit, PrintLimitLeft, PrintLimitTop, static_cast<double>(PrintLimitRight) - PrintLimitLeft,
        static_cast<double>(PrintLimitBottom) - PrintLimitTop);
}

// Handles the mouse during a drag, with x and y in preview pixels. Only differences from the start
// point count, so all calls of one drag have to use the same origin. On a sheet 300 wide for a
// page of 2400 the scale is 0.125, and a move of 25 pixels shifts the picture by 200 printer
// pixels.
void TframeMainRight::DragPrintImage(int32_t x, int32_t y, uint8_t pressed) {
  if (!PrintPreview || !CurrentPrinter() || PageResX <= 0 || PageResY <= 0) return;
  TPrintShape* front = PrintPreview->shapeFront;
  const float px = static_cast<float>(front->width()) / static_cast<float>(PageResX);
  const float py = static_cast<float>(front->height()) / static_cast<float>(PageResY);
  // A sheet of no size gives no scale to turn preview pixels into printer pixels.
  if (px <= 0 || py <= 0) return;
  // Only the first pressed call records the start; the later ones measure the whole way from
  // there.
  if (pressed && !PrintDragging) {
    PrintDragging = 1;
    PrintDragStartX = x;
    PrintDragStartY = y;
  }
  const int32_t dx = SaturateToInt32((static_cast<double>(x) - PrintDragStartX) / px);
  const int32_t dy = SaturateToInt32((static_cast<double>(y) - PrintDragStartY) / py);
  if (!pressed) {
    // The shift is added to the stored position once, on release. A release without a drag changes
    // nothing. The next AlignPrintImage replaces the dragged position on an axis whose list is not
    // at "None".
    if (PrintDragging == 1) {
      PrintImageLeft = SaturateToInt32(static_cast<double>(PrintImageLeft) + dx);
      PrintImageTop = SaturateToInt32(static_cast<double>(PrintImageTop) + dy);
      PrintDragging = 0;
    }
    return;
  }
  // Until the release only the widget moves. PrintImageLeft and PrintImageTop have to stay
  // unchanged, because dx and dy are totals and would otherwise be added again at every move.
  PrintPreview->imgStampa->move(SaturateToInt32(front->x() + (static_cast<double>(PrintImageLeft) + dx) * px),
                                SaturateToInt32(front->y() + (static_cast<double>(PrintImageTop) + dy) * py));
}

void TframeMainRight::PrintImage() {
  QPrinter* printer = CurrentPrinter();
  if (!printer || !PrintPreview) return;
  // A PDF printer without a file of its own (the one there is when no printer is installed) prints
  // into a file asked for now, and asks again at the next print.
  const bool askFile = printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty();
  if (askFile) {
    static const TFileFilterList filters = {{"PDF files ( *.pdf )", "*.pdf"}};
    const std::string document = frmMain ? frmMain->GetDocumentName() : std::string();
    // Only the last extension is replaced, so "trip.2.jpg" suggests "trip.2.pdf".
    const std::string name = document.empty() ? "print.pdf" : QFileInfo(QString::fromStdString(document))
                                                                      .completeBaseName()
                                                                      .append(".pdf")
                                                                      .toStdString();
    CFileDialog dialog;
    int filterIndex = 1;
    const char* chosen = dialog.SaveFile(window(), nullptr, name.c_str(), kFileDialogFlags | kOverwritePrompt, filters,
                                         &filterIndex);
    // Cancelling the dialog ends the print before the printer has been changed.
    if (!chosen) return;
    QString path = QString::fromUtf8(chosen);
    if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
    printer->setOutputFileName(path);
  }
  QPainter painter;
  // A job that cannot start (no such printer, an unwritable file) is reported, not dropped silently.
  bool printed = painter.begin(printer);
  if (printed) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The rectangle is in printer pixels, the unit of the print state, so the painter does the
    // scaling and the picture itself stays untouched.
    painter.drawImage(QRect(PrintImageLeft, PrintImageTop, PrintWidth, PrintHeight),
                      PrintPreview->imgStampa->Picture());
    // The job has to be ended before the file name is reset below, since a printer's settings
    // should not change while it is printing.
    printed = painter.end();
  }
  if (askFile) {
    // Clearing the file name switches a QPrinter to the native format, so the PDF format has to be
    // set again afterwards. Without it the next print would not ask for a file. This also runs
    // after a failed job.
    printer->setOutputFileName(QString());
    printer->setOutputFormat(QPrinter::PdfFormat);
  }
  if (!printed) ShowPrinterMessage(LANG_ERROR_PRINTER_GENERALERROR);
}

void TframeMainRight::cbPrinterZoomChange() {
  const int index = cbPrinterZoom->currentIndex();
  // The first item, or no selection at all, means fitting to the limits.
  if (index <= 0) {
    SetPrintSize(0, -1, -1);
    return;
  }
  // "150 %" is read as 150 and becomes a zoom of 1.5. An item without a leading number would give
  // 0, which SetPrintSize takes as a request to fit.
  const float zoom = static_cast<float>(tvx::panels::ReadLeadingNumber(cbPrinterZoom->itemText(index)) * 0.01);
  SetPrintSize(zoom, -1, -1);
}

void TframeMainRight::cbPrintAlignChange() { AlignPrintImage(); }

void TframeMainRight::editPrintKeyUp(QObject* sender) {
  if (sender == editLeftMargin || sender == editTopMargin || sender == editRightMargin || sender == editBottomMargin) {
    SyncMarginEdits(1);
    LayoutPrintPreview();
  } else if (sender == editPrintWidth || sender == editPrintHeight) {
    SyncPrintSizeEdits(1);
    // Needed because SetPrintSize returns early for a typed size and does not refresh the preview
    // itself.
    LayoutPrintPreview();
  }
}

void TframeMainRight::butPrintClick() { PrintImage(); }
