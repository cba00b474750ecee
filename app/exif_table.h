// The EXIF workspace's table `valueEditor`: a title row and 25 rows of key and value, the keys in the
// current language, the values as the engine formats the open photo's camera and GPS data. The
// cells are painted by `TExifCellDelegate` in the program's colours.
#pragma once

#include <QStyledItemDelegate>

class CLanguage;
class CTavrixOzm;
class QTableWidget;
class QWidget;

// Paints one cell: the title row orange with black bold centred text; a selected or current cell
// blue; the key column dark grey; the other cells grey; white text at the cell's top-left. The
// in-place editor writes black on dark red.
class TExifCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

constexpr int kExifRows = 25;

// The table of the panel `panelExif`: object name "valueEditor", two columns of 189, rows of 18,
// headers hidden, the key column read-only, the values editable (nothing reads them back).
QTableWidget* CreateExifValueEditor(QWidget* parent);

// The keys of rows 1-25 in the language (the language table's step for the EXIF table).
void SetExifTableKeys(QTableWidget* valueEditor, const CLanguage& language);

// Rewrites the value column of rows 1-25 from commands 20 (rows 1-20) and 22 (rows 21-25) of the
// engine. Line k of a list goes into its row; a row that no line fills is emptied (a refused command
// leaves its list empty, so the previous photo's values do not stay).
void FillExifTable(QTableWidget* valueEditor, CTavrixOzm* engine);
