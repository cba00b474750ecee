// The batch workspace (`panelBatch`): a source folder tree, a destination folder tree and the
// operations on four tabs; Execute converts every picture of the source folder into the destination
// folder through the engine's batch run and shows the run's report.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "filters/batch.h"

class CTreeViewThumb;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TMyButton;
class TMyGroupBox;
class TMyStaticText;

class TBatchPanel : public QWidget {
  Q_OBJECT
 public:
  // Places the two bare trees of the window's folder trees, driven by `source` and `destination`.
  TBatchPanel(QWidget* parent, QTreeWidget* sourceTree, QTreeWidget* destinationTree, CTreeViewThumb* source,
              CTreeViewThumb* destination);

  QSplitter* splitterBatch;
  QTreeWidget* treeviewSorg;
  QTreeWidget* treeviewDest;
  QTabWidget* pageBatch;
  QWidget* tabConvert;
  QWidget* tabModifica;
  QWidget* tabFiltersColor;
  QWidget* tabFilterArt;
  TMyStaticText* stBatchConvert_JPG;
  TMyStaticText* stBatchConvert_JPGOptimize;
  TMyStaticText* stBatchConvert_BMP;
  TMyStaticText* stBatchModify_Flip;
  TMyStaticText* stBatchModify_Mirror;
  TMyStaticText* stBatchModify_Rotate;
  TMyStaticText* stBatchModify_Cut;
  TMyStaticText* stBatchModify_Scale;
  TMyStaticText* stBatchFilters_Gamma;
  TMyStaticText* stBatchFilters_LumContrasto;
  TMyStaticText* stBatchFilters_HueSaturation;
  TMyStaticText* stBatchFiltersArt_China;
  TMyStaticText* stBatchFiltersArt_BN;
  TMyStaticText* stBatchFiltersArt_OldPhoto;
  TMyStaticText* stBatchFiltersArt_MatitaSoft;
  TMyStaticText* stBatchFiltersArt_Pennarello;
  TMyGroupBox* gbBathModify;
  std::array<QLabel*, 9> imgSizePos{};
  QLabel* labelBatchModify_Width;
  QLabel* labelBatchModify_Height;
  QLineEdit* editBatchModify_Width;
  QLineEdit* editBatchModify_Height;
  QCheckBox* cbeditBatchModify_Proporzioni;
  TMyButton* butBatchExecute;

  // The 16 operations in table order, and the one chosen (null until the first choice).
  std::array<TMyStaticText*, 16> Entries{};
  TMyStaticText* CurrentEntry = nullptr;

  // What the panel needs of the right frame's anchor (the modify panel's): a click on an anchor
  // picture, and the anchor bits of the cut. Until that panel is wired, the panel keeps the anchor
  // itself (centre at start).
  std::function<void(QObject* sender)> anchorClick;
  std::function<int32_t()> currentAnchor;
  // Redraws the anchor pictures of both grids (the right frame's and this panel's) after another
  // operation was chosen; empty until the right frame's anchor grid exists.
  std::function<void()> showAnchorIcons;
  // The batch run and the report window; replaceable for tests.
  std::function<int(const std::string& source, const std::string& destination, s_BatchOptions* options,
                    std::vector<std::string>* log)>
      runBatch;
  std::function<void(const std::vector<std::string>& log)> showReport;

  void InitBatchPanel();
  void panelBatchResize();
  void pageBatchResize();
  void stBatchConvert_Click(QObject* sender);
  void butBatchExecuteClick();
  void treeviewSorgClick();
  void treeviewDestClick();
  // The key filter of the size boxes: the key, a comma as a point, or 0 when refused.
  static QChar editBatchModify_KeyPress(QChar key);
  void editBatchModify_KeyUp(QObject* sender);
  void imgSizePosClick(QObject* sender);
  void ApplyLanguage();

  // The operation code (Tag) and FilterId of entry `index` (0..15).
  static int8_t EntryCode(int index);
  static int16_t EntryFilterId(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectFolderNode(QTreeWidget* tree, CTreeViewThumb* thumbs);
  // Fills `options` from the chosen entry and the size boxes; false (after a box) when the run
  // cannot go on.
  bool FillOptions(s_BatchOptions& options);
  CTreeViewThumb* source_;
  CTreeViewThumb* destination_;
  int32_t anchor_ = 1;
  int sourceTreeWidth_ = 128;
};
