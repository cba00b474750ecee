/*
 * Builds three dialogs in code, with controls at fixed pixel positions except for the report's
 * single text box. The constructors leave the labels, buttons and titles blank; in the album and
 * option dialogs ApplyLanguage fills them, so it has to run before the user sees the window. The
 * album dialog copies its controls into public number fields through editChange and ends with a
 * result code, so a caller runs it and then reads the fields. The option and report dialogs keep
 * their contents in their public controls.
 */
#include "app/dialogs.h"

#include <algorithm>
#include <QEvent>
#include <QVBoxLayout>
#include <cctype>
#include <iterator>
#include <limits>

#include "app/interface_pictures.h"
#include "app/message_boxes.h"
#include "app/form_texts.h"
#include "language/language.h"
#include "platform/vcl/cursors.h"

// No constructor here assigns these pointers. The destructors reset them, and only when the
// pointer refers to the dialog being destroyed.
TfrmAlbumNew* frmAlbumNew = nullptr;
TfrmFilterLabOption* frmFilterLabOption = nullptr;
TfrmReport* frmReport = nullptr;

// Reading stops at the first character that does not fit, so " -12mm" gives -12, while "abc" and
// an empty text give 0. "3000000000" gives 2147483647.
int32_t AtolSaturating(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // One sign at most is taken: in "--5" the second '-' is no digit, so the loop below never runs
  // and the result is 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // The limit is 2147483648, one above the largest int32, because a negative number may reach that
  // magnitude.
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Holding the value at the limit after each digit keeps the next value * 10 + 9 far inside
    // int64, however many digits follow.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), kLimit);
  }
  // The held value can be 2147483648 at most, and its negative is exactly the smallest int32. The
  // positive side below must give up one more.
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

namespace {

QLabel* FieldLabel(QWidget* parent, const char* name, int x, int y) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(x, y, 200, 19);
  label->setStyleSheet("color: white; font-weight: bold; background: transparent;");
  return label;
}

// The start text goes in through the constructor, before anyone can connect to textChanged, so it
// causes no signal.
QLineEdit* FieldEdit(QWidget* parent, const char* name, const char* start, int x, int y) {
  auto* edit = new QLineEdit(QString::fromUtf8(start), parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, 145, 19);
  edit->setFrame(false);
  edit->setStyleSheet("background: silver;");
  return edit;
}

void UnitLabel(QWidget* parent, int x, int y) {
  auto* unit = new QLabel("mm", parent);
  unit->setGeometry(x, y, 30, 19);
  unit->setStyleSheet("color: white; background: transparent;");
}

// A bare 52 x 52 widget that draws nothing itself; it marks a clickable spot on the background
// picture. The press is handled in the eventFilter of `filter`, which must recognise the widget by
// its pointer.
QWidget* Region(QWidget* parent, const char* name, int x, int y, QObject* filter) {
  auto* region = new QWidget(parent);
  region->setObjectName(name);
  region->setGeometry(x, y, 52, 52);
  region->setCursor(Screen::Cursor(kPointingHandCursor));
  region->installEventFilter(filter);
  return region;
}

// The new album's print qualities, by index.
constexpr const char* kAlbumQualities[] = {"EPhotoAlbum ( 100 Dpi )", "Low ( 150 Dpi )", "Normal ( 200 Dpi )",
                                           "Hi ( 250 Dpi )"};

// The list at least as wide as its longest entry, so the chosen one shows whole.
void WidenToEntries(QComboBox* list) {
  list->resize(std::max(145, list->sizeHint().width()), list->height());
}

// Picks the setter by the widget's real type. Push buttons and check boxes both go through
// QAbstractButton; whatever matches none of the three types, such as the dialog itself, gets the
// text as its window title.
void SetText(QWidget* widget, const CLanguage* language, int16_t id) {
  const QString text = QString::fromUtf8(language->GetText(id));
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
  else if (auto* box = qobject_cast<QGroupBox*>(widget)) box->setTitle(text);
  else widget->setWindowTitle(text);
}

}  // namespace

TfrmAlbumNew::TfrmAlbumNew(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("frmAlbumNew");
  setFixedSize(625, 400);
  // Created first, so that the siblings made later are stacked above the picture.
  imgAlbumNew = new QLabel(this);
  imgAlbumNew->setObjectName("imgAlbumNew");
  imgAlbumNew->setGeometry(0, 0, 625, 400);
  const QImage picture = LoadInterfacePicture("gfx/splash/photoalbum.j_");
  // Without the picture the label stays empty and the rest of the dialog still works.
  if (!picture.isNull()) imgAlbumNew->setPixmap(QPixmap::fromImage(picture));
  const int left = 24, fieldX = 260, unitX = 412;
  lblWidth = FieldLabel(this, "lblWidth", left, 80);
  editWidth = FieldEdit(this, "editWidth", "210", fieldX, 80);
  UnitLabel(this, unitX, 80);
  lblHeight = FieldLabel(this, "lblHeight", left, 112);
  editHeight = FieldEdit(this, "editHeight", "290", fieldX, 112);
  UnitLabel(this, unitX, 112);
  lblQuality = FieldLabel(this, "lblQuality", left, 144);
  cbQuality = new QComboBox(this);
  cbQuality->setObjectName("cbQuality");
  cbQuality->setGeometry(fieldX, 144, 145, 19);
  for (const char* quality : kAlbumQualities) cbQuality->addItem(quality);
  cbQuality->setCurrentIndex(0);
  WidenToEntries(cbQuality);
  lblAbbondance = FieldLabel(this, "lblAbbondance", left, 176);
  editAbbondance = FieldEdit(this, "editAbbondance", "2", fieldX, 176);
  UnitLabel(this, unitX, 176);
  lblSafety = FieldLabel(this, "lblSafety", left, 208);
  editSafety = FieldEdit(this, "editSafety", "5", fieldX, 208);
  UnitLabel(this, unitX, 208);
  lblNumberPages = FieldLabel(this, "lblNumberPages", left, 240);
  editNumberPages = FieldEdit(this, "editNumberPages", "10", fieldX, 240);
  updownNumberPages = new QSpinBox(this);
  updownNumberPages->setObjectName("updownNumberPages");
  // Only 18 pixels wide, so that little more than the arrows shows; the number itself is shown by
  // editNumberPages beside it.
  updownNumberPages->setGeometry(fieldX + 147, 240, 18, 19);
  updownNumberPages->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  updownNumberPages->setRange(0, std::numeric_limits<int>::max());
  updownNumberPages->setValue(10);
  // An arrow step writes its number into the edit, whose textChanged then runs editChange, so
  // `pages` follows without further code.
  connect(updownNumberPages, &QSpinBox::valueChanged, this,
          [this](int value) { editNumberPages->setText(QString::number(value)); });
  // Connected only once all the fields exist, because a change in one of them makes editChange
  // read them all. The quality list is not connected; its choice is picked up by the next edit
  // change or by OK.
  for (QLineEdit* edit : {editWidth, editHeight, editAbbondance, editSafety, editNumberPages}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { editChange(); });
  }
  shapeClose = Region(this, "shapeClose", 472, 340, this);
  shapeOk = Region(this, "shapeOk", 566, 340, this);
  // The start texts were set before the connections, so the results need this first call: 210 x
  // 290, bleed 2, safety 5, 10 pages, quality 0.
  editChange();
}

// The comparison keeps the global intact when it already refers to another dialog.
TfrmAlbumNew::~TfrmAlbumNew() {
  if (frmAlbumNew == this) frmAlbumNew = nullptr;
}

// Can be called again for another language; a null language leaves the present texts alone.
void TfrmAlbumNew::ApplyLanguage(const CLanguage* language) {
  if (!language) return;
  SetText(this, language, LANG_PHOTOALBUMNEW_CAPTION);
  SetText(lblWidth, language, LANG_PHOTOALBUMNEW_PAGEWIDTH);
  SetText(lblHeight, language, LANG_PHOTOALBUMNEW_PAGEHEIGHT);
  SetText(lblQuality, language, LANG_PHOTOALBUMNEW_QUALITY);
  // Each entry is looked up from its constant text and not from what the list shows, so a second
  // language change starts from the same key. Changing the texts in place keeps the chosen index.
  for (int i = 0; i < cbQuality->count() && i < static_cast<int>(std::size(kAlbumQualities)); ++i)
    cbQuality->setItemText(i, FormText(kAlbumQualities[i], language->IsItalian() == 1));
  // The new texts may be longer than the old ones, so the width is worked out again.
  WidenToEntries(cbQuality);
  SetText(lblAbbondance, language, LANG_PHOTOALBUMNEW_ABBONDANCE);
  SetText(lblSafety, language, LANG_PHOTOALBUMNEW_SAFETY);
  SetText(lblNumberPages, language, LANG_PHOTOALBUMNEW_PAGENUMBERS);
}

// Reads every field anew whichever one changed. An emptied or unreadable field gives 0, and no
// range is checked here, so negative numbers pass through to the results.
void TfrmAlbumNew::editChange() {
  pageWidth = AtolSaturating(editWidth->text().toStdString());
  pageHeight = AtolSaturating(editHeight->text().toStdString());
  bleed = AtolSaturating(editAbbondance->text().toStdString());
  safety = AtolSaturating(editSafety->text().toStdString());
  pages = AtolSaturating(editNumberPages->text().toStdString());
  // No control sets this length, so it is 0 after each call.
  glue = 0;
  quality = cbQuality->currentIndex();
}

// Reads the controls once more, since a change of the quality list alone has not reached `quality`
// yet. The code 1 equals QDialog::Accepted.
void TfrmAlbumNew::shapeOkMouseDown() {
  editChange();
  done(1);
}

// The code 2 differs from both Accepted (1) and Rejected (0), and Escape ends the dialog with 0. A
// caller should therefore test for 1 rather than for one particular refusal.
void TfrmAlbumNew::shapeCloseMouseDown() { done(2); }

// Receives the events of the two regions, which were given this dialog as their filter. A press of
// any mouse button counts, and the event is still passed on to the base class afterwards.
bool TfrmAlbumNew::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == shapeOk) shapeOkMouseDown();
    if (watched == shapeClose) shapeCloseMouseDown();
  }
  return QDialog::eventFilter(watched, event);
}

TfrmFilterLabOption::TfrmFilterLabOption(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("frmFilterLabOption");
  setFixedSize(613, 349);
  setStyleSheet("TfrmFilterLabOption { background: #3E3E3E; }");
  gbFilterLabOption = new QGroupBox(this);
  gbFilterLabOption->setObjectName("gbFilterLabOption");
  gbFilterLabOption->setGeometry(0, 0, 613, 349);
  gbFilterLabOption->setStyleSheet("QGroupBox, QLabel, QCheckBox { color: white; font-size: 8pt; }"
                                   "QLineEdit, QPlainTextEdit { color: black; }");
  QWidget* box = gbFilterLabOption;
  // The controls are children of the group box, so positions count from its corner and its style
  // sheet reaches them all.
  auto label = [box](const char* name, int x, int y) {
    auto* l = new QLabel(box);
    l->setObjectName(name);
    l->move(x, y);
    return l;
  };
  lblName = label("lblName", 16, 24);
  editName = new QLineEdit(box);
  editName->setObjectName("editName");
  editName->setGeometry(200, 24, 401, 19);
  lblAuthor = label("lblAuthor", 16, 56);
  editAuthor = new QLineEdit(box);
  editAuthor->setObjectName("editAuthor");
  editAuthor->setGeometry(200, 56, 401, 19);
  lblNote = label("lblNote", 16, 88);
  memoNote = new QPlainTextEdit(box);
  memoNote->setObjectName("memoNote");
  memoNote->setGeometry(200, 88, 401, 89);
  // The casts give the list a single element type, which the differing classes would not allow
  // otherwise.
  for (QWidget* field : {static_cast<QWidget*>(editName), static_cast<QWidget*>(editAuthor),
                         static_cast<QWidget*>(memoNote)}) {
    // A field's own sheet is combined with the group box's, so the border goes while the black
    // text colour stays.
    field->setStyleSheet("border: none;");
  }
  cbOptimize128bit = new QCheckBox(box);
  cbOptimize128bit->setObjectName("cbOptimize128bit");
  cbOptimize128bit->move(200, 192);
  cbOptimize128bit->setEnabled(false);
  cbOptimizeMultiCore = new QCheckBox(box);
  cbOptimizeMultiCore->setObjectName("cbOptimizeMultiCore");
  cbOptimizeMultiCore->move(200, 224);
  cbOptimizeMultiCore->setEnabled(false);
  lblCompile = label("lblCompile", 24, 264);
  lblCompile->setEnabled(false);
  cbCompile = new QComboBox(box);
  cbCompile->setObjectName("cbCompile");
  cbCompile->setGeometry(200, 256, 401, 22);
  cbCompile->addItems({"1", "2", "3"});
  cbCompile->setCurrentIndex(0);
  cbCompile->setEnabled(false);
  butSave = new QPushButton(box);
  butSave->setObjectName("butSave");
  butSave->setGeometry(384, 304, 99, 33);
  connect(butSave, &QPushButton::clicked, this, &QDialog::accept);
  butCancel = new QPushButton(box);
  butCancel->setObjectName("butCancel");
  butCancel->setGeometry(496, 304, 99, 33);
  // Escape does not come through here: QDialog rejects with 0. Testing for Accepted tells saving
  // from either way out.
  connect(butCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmFilterLabOption::~TfrmFilterLabOption() {
  if (frmFilterLabOption == this) frmFilterLabOption = nullptr;
}

// The caption text serves twice, as the window title and as the title of the group box.
void TfrmFilterLabOption::ApplyLanguage(const CLanguage* language) {
  if (!language) return;
  SetText(this, language, LANG_FILTERLABOPTIONS_CAPTION);
  SetText(gbFilterLabOption, language, LANG_FILTERLABOPTIONS_CAPTION);
  SetText(lblName, language, LANG_FILTERLABOPTIONS_NAME);
  SetText(lblAuthor, language, LANG_FILTERLABOPTIONS_AUTHOR);
  SetText(lblNote, language, LANG_FILTERLABOPTIONS_NOTE);
  SetText(cbOptimize128bit, language, LANG_FILTERLABOPTIONS_OPTIMIZE128);
  SetText(cbOptimizeMultiCore, language, LANG_FILTERLABOPTIONS_OPTIMIZEMULTICORE);
  SetText(lblCompile, language, LANG_FILTERLABOPTIONS_COMPILE);
  SetText(butSave, language, LANG_FILTERLABOPTIONS_SAVE);
  SetText(butCancel, language, LANG_FILTERLABOPTIONS_CANCEL);
}

// Unlike the other two dialogs this one can be resized, and the layout without margins keeps the
// text box filling it.
TfrmReport::TfrmReport(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("frmReport");
  resize(712, 539);
  memoReport = new QPlainTextEdit(this);
  memoReport->setObjectName("memoReport");
  // Each report line stays on one row, however long, and is reached with the horizontal scroll
  // bar.
  memoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memoReport);
}

TfrmReport::~TfrmReport() {
  if (frmReport == this) frmReport = nullptr;
}
