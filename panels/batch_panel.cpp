/*
 * Lets the user pick one operation, a source folder and a destination folder, then runs the
 * operation from one button. A table of sixteen rows gives the entries their tab, code, filter id
 * and caption; the constructor builds the widgets from it, and InitBatchPanel must then tag each
 * entry with its code before anything can be executed. Clicking an entry makes it CurrentEntry and
 * brings up the option controls it needs. Execute turns those controls into an s_BatchOptions and
 * passes it with both folder paths to runBatch, then hands the log to showReport.
 */
#include "panels/batch_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/browser/tree_view_thumb.h"
#include "app/dialogs.h"
#include "app/frames.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/version.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "language/text_ids.h"
#include "panels/print_layout.h"
#include "platform/os/ui_hooks.h"
#include "platform/vcl/events.h"

namespace {

// One operation of the panel. The row's position matters as well as its content: the same index
// addresses Entries, and the constructor assigns the named entry pointers by it.
struct s_EntryRow {
  const char* name;
  // Index into the four pages in the order convert, modify, colour filters, art filters.
  int tab;
  // Operation code, copied to the entry's Tag and from there into the batch options. FillOptions
  // branches on it, so 7, 8, 9 and the range 12 to 19 are tied to the code there.
  int8_t code;
  // Engine filter whose stored settings the batch uses; 0 in the rows that are not filters.
  int16_t filterId;
  int16_t textId;
};

// Reordering or inserting rows also means changing the Entries[n] assignments in the constructor
// and the fixed count of 16 in the loops.
constexpr s_EntryRow kEntries[16] = {
    {"stBatchConvert_JPG", 0, 1, 0, LANG_BATCH_CONVERTTO_JPG},
    {"stBatchConvert_JPGOptimize", 0, 2, 0, LANG_BATCH_CONVERTTO_JPGOPTIMIZE},
    {"stBatchConvert_BMP", 0, 3, 0, LANG_BATCH_CONVERTTO_BMP},
    {"stBatchModify_Flip", 1, 5, 0, LANG_BATCH_MODIFY_FLIP},
    {"stBatchModify_Mirror", 1, 6, 0, LANG_BATCH_MODIFY_MIRROR},
    {"stBatchModify_Rotate", 1, 7, 0, LANG_BATCH_MODIFY_ROTATE},
    {"stBatchModify_Cut", 1, 8, 0, LANG_BATCH_MODIFY_CUT},
    {"stBatchModify_Scale", 1, 9, 0, LANG_BATCH_MODIFY_RESIZE},
    {"stBatchFilters_Gamma", 2, 12, 27, LANG_BATCH_FILTERCOLOR_GAMMA},
    {"stBatchFilters_LumContrasto", 2, 13, 28, LANG_BATCH_FILTERCOLOR_BRIGHTNESSCONTRAST},
    {"stBatchFilters_HueSaturation", 2, 14, 30, LANG_BATCH_FILTERCOLOR_HUESATURATION},
    {"stBatchFiltersArt_China", 3, 15, 107, LANG_BATCH_FILTERART_CHINA},
    {"stBatchFiltersArt_BN", 3, 16, 101, LANG_BATCH_FILTERART_BLACKWHITE},
    {"stBatchFiltersArt_OldPhoto", 3, 17, 700, LANG_BATCH_FILTERART_OLDPHOTO},
    {"stBatchFiltersArt_MatitaSoft", 3, 18, 138, LANG_BATCH_FILTERART_SOFTPENCIL},
    {"stBatchFiltersArt_Pennarello", 3, 19, 116, LANG_BATCH_FILTERART_FELTTIPPEN},
};

// Entry colours (properties 10..17): face, second face, light edge, dark edge, disabled, text
// normal, selected and hot.
constexpr TColor kNormalColours[8] = {0x626262, 0x4D4D4D, 0xC4C4C4, 0x242424, 0x242424, 0x999999, 0x2222AA, 0x20B4E2};
// Replaces only the first four colours, properties 10..13, while an entry is current.
constexpr TColor kCurrentColours[4] = {0x32A2A2, 0x208F8F, 0x00FFFF, 0x406060};

// Anchor bits of the nine pictures, row by row from the top-left.
constexpr int32_t kAnchorBits[9] = {6, 4, 12, 2, 1, 8, 18, 16, 24};

// Entries are 24 high and start 30 apart, which leaves a gap of 6 between them.
constexpr int kEntryHeight = 24;
constexpr int kEntryStep = 30;

// Gives an empty string while there is no main window, so callers can pass the result straight on.
const char* Text(int id) { return frmMain ? frmMain->GetLangText(static_cast<int16_t>(id)) : ""; }

void SetBold(TMyStaticText* entry, bool bold) {
  TFont font = entry->Font();
  font.Bold = bold;
  entry->SetFont(font);
}

// A whole number read up to the first character that does not belong to it; 0 for none.
int32_t LeadingWholeNumber(const QString& text) { return AtolSaturating(text.trimmed().toStdString()); }

}  // namespace

// An index outside the table gives 0, a code that no row uses.
int8_t TBatchPanel::EntryCode(int index) { return index >= 0 && index < 16 ? kEntries[index].code : 0; }
int16_t TBatchPanel::EntryFilterId(int index) { return index >= 0 && index < 16 ? kEntries[index].filterId : 0; }

// The two trees are built by the caller and move into this panel's splitter here, which becomes
// their parent widget.
TBatchPanel::TBatchPanel(QWidget* parent, QTreeWidget* sourceTree, QTreeWidget* destinationTree,
                         CTreeViewThumb* source, CTreeViewThumb* destination)
    : QWidget(parent), treeviewSorg(sourceTree), treeviewDest(destinationTree), source_(source),
      destination_(destination) {
  setObjectName("panelBatch");
  // The panel lies over the canvas: its own background fills the gaps between its columns.
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  splitterBatch = new QSplitter(Qt::Horizontal, this);
  splitterBatch->setObjectName("splitterBatch");
  splitterBatch->setChildrenCollapsible(false);
  // The order in the splitter is source tree, destination tree, pages; panelBatchResize passes its
  // three sizes in that order.
  splitterBatch->addWidget(treeviewSorg);
  splitterBatch->addWidget(treeviewDest);
  treeviewSorg->show();
  treeviewDest->show();
  pageBatch = new QTabWidget(splitterBatch);
  pageBatch->setObjectName("pageBatch");
  splitterBatch->addWidget(pageBatch);
  column->addWidget(splitterBatch, 1);
  butBatchExecute = new TMyButton(this);
  butBatchExecute->setObjectName("butBatchExecute");
  butBatchExecute->setFixedHeight(32);
  butBatchExecute->OnClick = [this](QObject*) { butBatchExecuteClick(); };
  column->addWidget(butBatchExecute);

  std::array<QWidget*, 4> tabs{};
  const char* tabNames[4] = {"tabConvert", "tabModifica", "tabFiltersColor", "tabFilterArt"};
  for (int i = 0; i < 4; ++i) {
    tabs[static_cast<size_t>(i)] = new QWidget;
    tabs[static_cast<size_t>(i)]->setObjectName(tabNames[i]);
    pageBatch->addTab(tabs[static_cast<size_t>(i)], tabNames[i]);
  }
  tabConvert = tabs[0];
  tabModifica = tabs[1];
  tabFiltersColor = tabs[2];
  tabFilterArt = tabs[3];
  // Counts the entries already placed on each page, so each page stacks its own from the top.
  // stBatchModify_Scale is the fifth on its page and lands at 8 + 4 * 30 = 128.
  std::array<int, 4> rows{};
  for (size_t i = 0; i < 16; ++i) {
    const s_EntryRow& row = kEntries[i];
    auto* entry = new TMyStaticText(tabs[static_cast<size_t>(row.tab)]);
    entry->setObjectName(row.name);
    entry->setGeometry(8, 8 + rows[static_cast<size_t>(row.tab)]++ * kEntryStep, 200, kEntryHeight);
    entry->Layout = tlCenter;
    entry->OnClick = [this](QObject* sender) { stBatchConvert_Click(sender); };
    Entries[i] = entry;
  }
  stBatchConvert_JPG = Entries[0];
  stBatchConvert_JPGOptimize = Entries[1];
  stBatchConvert_BMP = Entries[2];
  stBatchModify_Flip = Entries[3];
  stBatchModify_Mirror = Entries[4];
  stBatchModify_Rotate = Entries[5];
  stBatchModify_Cut = Entries[6];
  stBatchModify_Scale = Entries[7];
  stBatchFilters_Gamma = Entries[8];
  stBatchFilters_LumContrasto = Entries[9];
  stBatchFilters_HueSaturation = Entries[10];
  stBatchFiltersArt_China = Entries[11];
  stBatchFiltersArt_BN = Entries[12];
  stBatchFiltersArt_OldPhoto = Entries[13];
  stBatchFiltersArt_MatitaSoft = Entries[14];
  stBatchFiltersArt_Pennarello = Entries[15];

  // One option box serves rotate, cut and resize; stBatchConvert_Click changes its captions and
  // decides which controls show.
  gbBathModify = new TMyGroupBox(tabModifica);
  gbBathModify->setObjectName("gbBathModify");
  gbBathModify->resize(200, 156);
  gbBathModify->hide();
  for (int i = 0; i < 9; ++i) {
    auto* picture = new QLabel(gbBathModify);
    picture->setObjectName(QString("imgSizePos%1").arg(i + 1));
    // Only the row is final here (tops 28, 60 and 92); pageBatchResize sets the left edge for each
    // column.
    picture->setGeometry(0, 28 + (i / 3) * 32, 32, 32);
    picture->setCursor(Qt::PointingHandCursor);
    picture->setAlignment(Qt::AlignCenter);
    // The Tag is the picture's index, row by row, which imgSizePosClick uses to look up the anchor
    // bits.
    SetTag(picture, i);
    // A QLabel has no click signal, so releases of the mouse button are caught in eventFilter.
    picture->installEventFilter(this);
    imgSizePos[static_cast<size_t>(i)] = picture;
  }
  const auto label = [this](const char* name, int top) {
    auto* l = new QLabel(gbBathModify);
    l->setObjectName(name);
    l->setGeometry(0, top, 100, 16);
    return l;
  };
  const auto edit = [this](const char* name, int top) {
    auto* e = new QLineEdit("0", gbBathModify);
    e->setObjectName(name);
    e->setGeometry(0, top, 100, 21);
    TframeMainRight::FilterNumberKeys(e, [this](QObject* sender) { editBatchModify_KeyUp(sender); });
    return e;
  };
  labelBatchModify_Width = label("labelBatchModify_Width", 26);
  editBatchModify_Width = edit("editBatchModify_Width", 43);
  labelBatchModify_Height = label("labelBatchModify_Height", 68);
  editBatchModify_Height = edit("editBatchModify_Height", 85);
  cbeditBatchModify_Proporzioni = new QCheckBox(gbBathModify);
  cbeditBatchModify_Proporzioni->setObjectName("cbeditBatchModify_Proporzioni");
  cbeditBatchModify_Proporzioni->setGeometry(0, 112, 100, 20);
  cbeditBatchModify_Proporzioni->setChecked(true);
  // Done once the entries and option controls exist, because a page's resize leads to
  // pageBatchResize, which moves all of them.
  for (QWidget* tab : tabs) tab->installEventFilter(this);

  // The source tree keeps the width the user drags it to.
  connect(splitterBatch, &QSplitter::splitterMoved, this, [this] { sourceTreeWidth_ = splitterBatch->sizes().value(0); });
  connect(treeviewSorg, &QTreeWidget::itemClicked, this, [this] { treeviewSorgClick(); });
  connect(treeviewSorg, &QTreeWidget::itemExpanded, this, [this] { treeviewSorgClick(); });
  connect(treeviewDest, &QTreeWidget::itemClicked, this, [this] { treeviewDestClick(); });
  connect(treeviewDest, &QTreeWidget::itemExpanded, this, [this] { treeviewDestClick(); });
  // Default runner, kept in a member so it can be replaced. Without an engine or its batch object
  // it returns 0 and leaves the log empty.
  runBatch = [](const std::string& source, const std::string& destination, s_BatchOptions* options,
                std::vector<std::string>* log) {
    CTavrixBatch* batch = gEngine ? gEngine->GetBatch() : nullptr;
    return batch ? batch->Execute(source.c_str(), destination.c_str(), options, log) : 0;
  };
  // The report window is created on first use and reused afterwards; exec holds the caller until
  // it is closed.
  showReport = [this](const std::vector<std::string>& log) {
    if (!frmReport) frmReport = new TfrmReport(window());
    QStringList lines;
    for (const std::string& line : log) lines << QString::fromStdString(line);
    frmReport->memoReport->setPlainText(lines.join('\n'));
    frmReport->exec();
  };
}

// Puts the entries into their unselected state with nothing to execute. FillOptions reads the
// operation code from the Tag set here, not from the table.
void TBatchPanel::InitBatchPanel() {
  for (size_t i = 0; i < 16; ++i) {
    TMyStaticText* entry = Entries[i];
    SetTag(entry, kEntries[i].code);
    for (int p = 0; p < 8; ++p) entry->SetCProperty(10 + p, kNormalColours[p]);
    entry->setCursor(Qt::PointingHandCursor);
  }
  // Must precede panelBatchResize, which derives all three column widths from it.
  sourceTreeWidth_ = 128;
  panelBatchResize();
  CurrentEntry = nullptr;
  butBatchExecute->setEnabled(false);
  pageBatch->setCurrentWidget(tabConvert);
}

// Replaces the object names that the constructor used as provisional tab titles. The option box's
// texts are not set here but each time an entry is chosen.
void TBatchPanel::ApplyLanguage() {
  static constexpr int kTabTexts[4] = {LANG_BATCH_TAB_CONVERTTO, LANG_BATCH_TAB_MODIFY, LANG_BATCH_TAB_FILTERCOLOR,
                                       LANG_BATCH_TAB_FILTERART};
  for (int i = 0; i < 4; ++i) pageBatch->setTabText(i, Text(kTabTexts[i]));
  for (size_t i = 0; i < 16; ++i) Entries[i]->SetCaption(Text(kEntries[i].textId));
  butBatchExecute->SetCaption(Text(LANG_BATCH_EXECUTE));
}

void TBatchPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  panelBatchResize();
}

// Gives the destination tree the source tree's width less the two handles, and the pages the rest.
// With a width of 1000, a tree of 128 and handles of 5, the pages get 744 and the destination 118.
// The clamps keep sizes from going negative in a narrow panel.
void TBatchPanel::panelBatchResize() {
  const int tree = sourceTreeWidth_;
  const int page = std::max(0, width() - 2 * tree);
  // The destination tree takes what is left between the two splitter handles.
  splitterBatch->setSizes({tree, std::max(0, width() - tree - page - 2 * splitterBatch->handleWidth()), page});
  pageBatchResize();
}

void TBatchPanel::pageBatchResize() {
  // Every page has the size of the page shown.
  const QWidget* page = pageBatch->currentWidget() ? pageBatch->currentWidget() : tabConvert;
  // Leaves a margin of 8 on both sides. A page 316 wide gives w = 300 and a = 120.
  const int w = page->width() - 16;
  const int a = std::min(w, 120);
  for (TMyStaticText* entry : Entries) entry->setGeometry(8, entry->y(), w, entry->height());
  gbBathModify->setGeometry(8, stBatchModify_Scale->y() + stBatchModify_Scale->height() + 8, w, gbBathModify->height());
  const int i = imgSizePos[0]->width();
  for (size_t k = 0; k < 9; ++k) {
    const int column = static_cast<int>(k % 3);
    // The three columns end 4 left of the middle. With w = 300 and pictures 32 wide they start at
    // 50, 82 and 114 and end at 146, while the labels and edits start at 154.
    imgSizePos[k]->move(w / 2 - 4 - (3 - column) * i, imgSizePos[k]->y());
  }
  for (QWidget* control : {static_cast<QWidget*>(labelBatchModify_Width), static_cast<QWidget*>(editBatchModify_Width),
                           static_cast<QWidget*>(labelBatchModify_Height),
                           static_cast<QWidget*>(editBatchModify_Height)})
    control->setGeometry(w / 2 + 4, control->y(), a, control->height());
  // The check box's caption is a sentence: it takes the width up to the group's edge.
  cbeditBatchModify_Proporzioni->setGeometry(w / 2 + 4, cbeditBatchModify_Proporzioni->y(),
                                             std::max(a, w - (w / 2 + 4) - 4), cbeditBatchModify_Proporzioni->height());
}

// Click handler of all sixteen entries, not just the convert ones. A second click on the current
// entry must stop here, or the code below would highlight it and then reset it to normal.
void TBatchPanel::stBatchConvert_Click(QObject* sender) {
  auto* entry = qobject_cast<TMyStaticText*>(sender);
  if (!entry || entry == CurrentEntry) return;
  for (int p = 0; p < 4; ++p) entry->SetCProperty(10 + p, kCurrentColours[p]);
  SetBold(entry, true);
  if (CurrentEntry) {
    // Index 4, the disabled colour, is skipped; the highlight never changes it.
    for (int p : {0, 1, 2, 3, 5, 6, 7}) CurrentEntry->SetCProperty(10 + p, kNormalColours[p]);
    CurrentEntry->SetBProperty(32, false);
    SetBold(CurrentEntry, false);
  }
  CurrentEntry = entry;
  butBatchExecute->setEnabled(true);
  butBatchExecute->Repaint();
  // Hidden first, so entries without options leave it hidden; the branches below bring it back for
  // rotate, cut and resize.
  gbBathModify->hide();
  const auto show = [](std::initializer_list<QWidget*> widgets, bool visible) {
    for (QWidget* w : widgets) w->setVisible(visible);
  };
  const auto anchors = [this](bool visible) {
    for (QLabel* picture : imgSizePos) picture->setVisible(visible);
  };
  if (entry == stBatchModify_Rotate) {
    gbBathModify->SetCaption(Text(LANG_BATCH_MODIFY_ROTATE_OPTIONS));
    // Rotate borrows the width box for its angle, and FillOptions reads it back from there.
    labelBatchModify_Width->setText(Text(LANG_BATCH_MODIFY_ROTATEOPTION_ANGLE));
    anchors(false);
    show({editBatchModify_Height, labelBatchModify_Height, cbeditBatchModify_Proporzioni}, false);
    gbBathModify->show();
  } else if (entry == stBatchModify_Cut || entry == stBatchModify_Scale) {
    const bool cut = entry == stBatchModify_Cut;
    gbBathModify->SetCaption(Text(cut ? LANG_BATCH_MODIFY_CUT_OPTIONS : LANG_BATCH_MODIFY_RESIZE_OPTIONS));
    labelBatchModify_Width->setText(Text(cut ? LANG_BATCH_MODIFY_CUTOPTION_WIDTH : LANG_BATCH_MODIFY_RESIZEOPTION_WIDTH));
    labelBatchModify_Height->setText(
        Text(cut ? LANG_BATCH_MODIFY_CUTOPTION_HEIGHT : LANG_BATCH_MODIFY_RESIZEOPTION_HEIGHT));
    cbeditBatchModify_Proporzioni->setText(
        Text(cut ? LANG_BATCH_MODIFY_CUTOPTION_PROPORTIONAL : LANG_BATCH_MODIFY_RESIZEOPTION_PROPORTIONAL));
    // The anchor pictures are for cutting; resizing shows the same boxes without them.
    anchors(cut);
    show({editBatchModify_Height, labelBatchModify_Height, cbeditBatchModify_Proporzioni}, true);
    gbBathModify->show();
  }
  // For entries without options these stay unseen, as the box around them is hidden.
  editBatchModify_Width->show();
  labelBatchModify_Width->show();
  if (showAnchorIcons) showAnchorIcons();
}

QChar TBatchPanel::editBatchModify_KeyPress(QChar key) { return TframeMainRight::editPrintKeyPress(key); }

// While the check box is ticked, the edited box's text is copied as it stands into the other, so
// "50%" keeps its percent sign and both are read as percentages.
void TBatchPanel::editBatchModify_KeyUp(QObject* sender) {
  if (!cbeditBatchModify_Proporzioni->isChecked()) return;
  if (sender == editBatchModify_Width) editBatchModify_Height->setText(editBatchModify_Width->text());
  else if (sender == editBatchModify_Height) editBatchModify_Width->setText(editBatchModify_Height->text());
}

// A set anchorClick takes over completely: anchor_ and the highlight stay as they were.
// FillOptions then needs currentAnchor to learn the choice.
void TBatchPanel::imgSizePosClick(QObject* sender) {
  if (anchorClick) {
    anchorClick(sender);
    return;
  }
  const intptr_t tag = GetTag(sender);
  if (tag < 0 || tag > 8) return;
  // Corners combine the bits of their two sides: top-left is 4 + 2 = 6, bottom-right is 16 + 8 =
  // 24. The centre has its own bit, 1.
  anchor_ = kAnchorBits[tag];
  for (size_t k = 0; k < 9; ++k)
    imgSizePos[k]->setStyleSheet(static_cast<intptr_t>(k) == tag ? "background-color: #00c0c0" : QString());
}

// Pages are recognised by their grandparent, since QTabWidget keeps them in an inner stacked
// widget. A resize is still passed on, but a release on an anchor picture is consumed.
bool TBatchPanel::eventFilter(QObject* watched, QEvent* event) {
  // The pages follow the page control's width, also when a splitter handle moved it (only the page
  // shown is resized; the others when they are shown).
  if (event->type() == QEvent::Resize && watched->parent() && watched->parent()->parent() == pageBatch) {
    pageBatchResize();
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    for (QLabel* picture : imgSizePos)
      if (watched == picture) {
        imgSizePosClick(picture);
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}

void TBatchPanel::SelectFolderNode(QTreeWidget* tree, CTreeViewThumb* thumbs) {
  // Selecting a node expands it, which comes back here: the Tag keeps that from running twice.
  if (GetTag(tree) != 0 || !thumbs) return;
  SetTag(tree, 1);
  if (QTreeWidgetItem* node = tree->currentItem()) thumbs->SelectNode(node);
  // Without this reset the tree would ignore every later click.
  SetTag(tree, 0);
}

void TBatchPanel::treeviewSorgClick() { SelectFolderNode(treeviewSorg, source_); }
void TBatchPanel::treeviewDestClick() { SelectFolderNode(treeviewDest, destination_); }

// Needs a CurrentEntry, which butBatchExecuteClick checks first. Returns false, after telling the
// user, when a filter entry has no settings to take from the engine.
bool TBatchPanel::FillOptions(s_BatchOptions& options) {
  const int index = static_cast<int>(std::find(Entries.begin(), Entries.end(), CurrentEntry) - Entries.begin());
  options.Code = static_cast<int8_t>(GetTag(CurrentEntry));
  options.ProgressBar = tvx::os::Ui().MainProgressBar();
  if (options.Code >= 12 && options.Code <= 19) {
    const FilterId id = EntryFilterId(index);
    s_FiltriOption* option = gEngine ? gEngine->GetFilterParams(id) : nullptr;
    if (!option) {
      AskUser(Text(LANG_ERROR_BATCHFILTERNONSET), GetProgramTitle(), mbOK);
      return false;
    }
    options.Values = option->Values;
    // For filters, Width carries the filter id instead of a size.
    options.Width = id;
  } else if (options.Code == 7) {
    // The rotation angle travels in WidthPercent.
    options.WidthPercent = tvx::panels::ReadLeadingNumber(editBatchModify_Width->text());
  } else if (options.Code == 8 || options.Code == 9) {
    // Each box picks its own unit: "50%" sets the percentage and "800" the pixels, and the field
    // not chosen keeps its initial value.
    const auto read = [](const QLineEdit* box, int32_t& pixels, double& percent) {
      if (box->text().contains('%')) percent = tvx::panels::ReadLeadingNumber(box->text());
      else pixels = LeadingWholeNumber(box->text());
    };
    read(editBatchModify_Width, options.Width, options.WidthPercent);
    read(editBatchModify_Height, options.Height, options.HeightPercent);
    // Resizing passes the anchor too, although its pictures are hidden then.
    options.Anchor = static_cast<uint8_t>((currentAnchor ? currentAnchor() : anchor_) & 0xFF);
  }
  return true;
}

void TBatchPanel::butBatchExecuteClick() {
  if (!CurrentEntry) return;
  const std::string source = source_ ? source_->GetPath() : std::string();
  const std::string destination = destination_ ? destination_->GetPath() : std::string();
  // A folder not chosen yet would run in the working folder: name the missing one and stop.
  if (source.empty() || destination.empty()) {
    AskUser(Text(source.empty() ? LANG_BATCH_SOURCEDIRECTORY : LANG_BATCH_DESTDIRECTORY), GetProgramTitle(), mbOK);
    return;
  }
  // Only Yes writes into the folder the pictures come from; No and Cancel stop.
  if (source == destination &&
      AskUser(Text(LANG_ERROR_BATCHSAMEDIRECTORY), GetProgramTitle(), mbYesNoCancel) != mrYes)
    return;
  s_BatchOptions options;
  // The user has already seen the reason, so this just stops before anything runs.
  if (!FillOptions(options)) return;
  std::vector<std::string> log;
  if (runBatch) runBatch(source, destination, &options, &log);
  // Runs even when the log is empty, so the user gets a report window after each run.
  if (showReport) showReport(log);
}
