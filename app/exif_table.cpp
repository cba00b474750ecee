/*
 * Creates a two-column table of photo data, paints its cells and fills it in separate steps.
 * CreateExifValueEditor makes an item for every cell and attaches the delegate; SetExifTableKeys
 * then writes the titles and the key column, and FillExifTable the value column. The last two
 * touch different cells, so they can run in either order and be repeated after a language or photo
 * change. What ties them together is the row number: a key and its value meet only because both
 * use the same order.
 */
#include "app/exif_table.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

#include <string>
#include <vector>

#include "engine/command_template.h"
#include "engine/tavrix_ozm.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "app/form_texts.h"
#include "platform/vcl/colors.h"

namespace {

// The colours hold blue in the high byte and red in the low one: 0x44BBFF is red FF, green BB,
// blue 44, an orange.
constexpr TColor kTitleColor = 0x44BBFF, kSelectedColor = 0xB7804D, kFixedColor = 0x323232,
                 kCellColor = 0x484848, kEditorColor = 0x00009F;
constexpr int kColumnWidth = 189, kRowHeight = 18;
// Together these must equal kExifRows (20 + 5 = 25), or rows would be left unfilled or written
// beyond the table.
constexpr int kCameraLines = 20, kGpsLines = 5;

// The titles of the two columns.
constexpr const char* kTitles[2] = {"Field", "Value"};

// The size is in pixels, so the text keeps fitting the fixed row height whatever the screen's
// resolution.
QFont TableFont() {
  QFont font("Liberation Sans");
  font.setPixelSize(13);
  font.setBold(true);
  return font;
}

// Runs an engine command that fills a string list; the list stays empty when the engine refuses it.
std::vector<std::string> Lines(CTavrixOzm* engine, int32_t id) {
  std::vector<std::string> lines;
  if (!engine) return lines;
  s_CommandParams params;
  params.id = id;
  // The engine writes through this pointer, so it must be a vector of strings that lives until the
  // command returns.
  params.p1 = &lines;
  engine->ExecuteCommand(&params);
  return lines;
}

// A row without a value item gets one, which the table then owns.
void SetValue(QTableWidget* table, int row, const std::string& text) {
  QTableWidgetItem* item = table->item(row, 1);
  if (!item) {
    item = new QTableWidgetItem();
    table->setItem(row, 1, item);
  }
  item->setText(QString::fromStdString(text));
}

}  // namespace

// Draws the whole cell without calling the base class, so no style highlight or focus frame
// appears. The order of the tests decides the colour: title before selection, selection before key
// column.
void TExifCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool title = index.row() == 0;
  const bool selected = (option.state & QStyle::State_Selected) || (option.state & QStyle::State_HasFocus);
  const bool fixed = index.column() == 0;
  TColor back = kCellColor;
  if (title)
    back = kTitleColor;
  else if (selected)
    back = kSelectedColor;
  else if (fixed)
    back = kFixedColor;
  painter->save();
  painter->fillRect(option.rect, ToQColor(back));
  QFont font = TableFont();
  // TableFont is bold, so this takes the bold away in every row but the title.
  font.setBold(title);
  painter->setFont(font);
  painter->setPen(ToQColor(title ? clBlack : clWhite));
  const QString text = index.data(Qt::DisplayRole).toString();
  if (title)
    painter->drawText(option.rect, Qt::AlignCenter, text);
  else
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, text);
  painter->restore();
}

QWidget* TExifCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // The base class can return no editor for a cell, which is passed on as it is.
  if (editor) {
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, ToQColor(kEditorColor));
    palette.setColor(QPalette::Text, ToQColor(clBlack));
    editor->setPalette(palette);
    editor->setAutoFillBackground(true);
  }
  return editor;
}

QTableWidget* CreateExifValueEditor(QWidget* parent) {
  auto* table = new QTableWidget(kExifRows + 1, 2, parent);
  table->setObjectName("valueEditor");
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setFont(TableFont());
  for (int c = 0; c < 2; ++c) table->setColumnWidth(c, kColumnWidth);
  // Rows of 18 even though the font asks for a little more.
  table->verticalHeader()->setMinimumSectionSize(kRowHeight);
  table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // A row height is held at the header's minimum section size, so this works only after that
  // minimum has been lowered above.
  for (int r = 0; r <= kExifRows; ++r) table->setRowHeight(r, kRowHeight);
  // The table does not take ownership of a delegate; having the table as its parent gets it
  // deleted in time.
  table->setItemDelegate(new TExifCellDelegate(table));
  for (int r = 0; r <= kExifRows; ++r)
    for (int c = 0; c < 2; ++c) {
      auto* item = new QTableWidgetItem(r == 0 ? kTitles[c] : "");
      // The title row and the key column are fixed; only the values can be edited.
      if (r == 0 || c == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      table->setItem(r, c, item);
    }
  return table;
}

// Row r takes text LANG_EXIF_VERSION + r - 1: row 1 the first id, row 25 the one 24 further on.
// The ids must therefore stay consecutive and in row order.
void SetExifTableKeys(QTableWidget* valueEditor, const CLanguage& language) {
  if (!valueEditor) return;
  for (int c = 0; c < 2; ++c)
    if (QTableWidgetItem* item = valueEditor->item(0, c)) item->setText(FormText(kTitles[c], language.IsItalian() == 1));
  for (int r = 1; r <= kExifRows; ++r)
    if (QTableWidgetItem* item = valueEditor->item(r, 0))
      item->setText(QString::fromUtf8(language.GetText(LANG_EXIF_VERSION + r - 1)));
}

// With a null engine both lists are empty, so all 25 values are blanked.
void FillExifTable(QTableWidget* valueEditor, CTavrixOzm* engine) {
  if (!valueEditor) return;
  // The engine lists brightness before white balance, as the keys stand, so line k goes into row k.
  const std::vector<std::string> camera = Lines(engine, 20);
  for (int k = 1; k <= kCameraLines; ++k)
    SetValue(valueEditor, k, size_t(k) <= camera.size() ? camera[size_t(k - 1)] : std::string());
  const std::vector<std::string> gps = Lines(engine, 22);
  for (int k = 1; k <= kGpsLines; ++k)
    SetValue(valueEditor, kCameraLines + k, size_t(k) <= gps.size() ? gps[size_t(k - 1)] : std::string());
}
