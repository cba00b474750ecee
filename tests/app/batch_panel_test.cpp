// The batch workspace: its entries, colours and layout, the options group of each operation, the
// size boxes' key filter and proportional copy, the options record a run gets, the questions and
// refusals before a run, and real runs of the engine's batch on a small folder.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "app/browser/folder_trees.h"
#include "app/browser/tree_view_thumb.h"
#include "app/frames.h"
#include "app/version.h"
#include "app_fixture.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "engine/tavrix_ozm.h"
#include "language/text_ids.h"
#include "panels/batch_panel.h"
#include "platform/vcl/events.h"

namespace {

namespace fs = std::filesystem;

// Exercises the batch panel by calling its click handlers directly and looking at what reaches the
// run hook, the report hook and the scripted message boxes. Most tests that execute a batch swap
// the engine's run for a recorder and compare the options record; the last runs leave the engine
// in place and look at the files it writes. Folders are chosen through the two global tree
// objects, which the panel's runs read back. An operation has to be chosen before executing, since
// otherwise the handler returns without a run or a question.
struct s_Run {
  std::string source, destination;
  s_BatchOptions options;
};

class BatchPanelTest : public tvx::test::MainWindowTest {
 protected:
  // The base set-up comes first because it makes both the temporary folder and the window the
  // panel is taken from.
  void SetUp() override {
    MainWindowTest::SetUp();
    window->show();
    panel = window->panelBatch;
    ASSERT_NE(panel, nullptr);
    // One log is stored per reported run, so the size of `reports` also tells whether a run was
    // refused.
    panel->showReport = [this](const std::vector<std::string>& log) { reports.push_back(log); };
    fs::create_directories(folder.Path() + "in");
    fs::create_directories(folder.Path() + "out");
  }
  // Replaces the engine's run by a recorder.
  void RecordRuns() {
    // The options are copied because the pointer belongs to the caller. The log argument is left
    // untouched, and returning 1 reports success, so the panel still goes on to its report.
    panel->runBatch = [this](const std::string& s, const std::string& d, s_BatchOptions* o, std::vector<std::string>*) {
      runs.push_back({s, d, *o});
      return 1;
    };
  }
  // An empty path leaves that tree's choice as it was, which lets a test set one side alone.
  void SelectFolders(const std::string& source, const std::string& destination) {
    if (!source.empty()) gThumbBatchSource->SelectPath(source);
    if (!destination.empty()) gThumbBatchDest->SelectPath(destination);
  }
  void WritePicture(const std::string& name, QRgb colour) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.Path() + "in/" + name)));
  }
  std::string Text(int id) const { return window->GetLangText(static_cast<int16_t>(id)); }

  // Taken from the window and not deleted here; the base TearDown destroys the window.
  TBatchPanel* panel = nullptr;
  std::vector<s_Run> runs;
  std::vector<std::vector<std::string>> reports;
};

TEST_F(BatchPanelTest, StartsWithItsEntriesTaggedAndNothingChosen) {
  // Codes are not positions: 4, 10 and 11 are skipped, so the entry at index 7, the scale
  // operation, has code 9.
  const int8_t codes[16] = {1, 2, 3, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19};
  // Zero marks an entry that is no filter. Index 8 has code 12 and filter 27, the pair a gamma run
  // is expected to send.
  const int16_t filters[16] = {0, 0, 0, 0, 0, 0, 0, 0, 27, 28, 30, 107, 101, 700, 138, 116};
  for (int i = 0; i < 16; ++i) {
    TMyStaticText* entry = panel->Entries[static_cast<size_t>(i)];
    EXPECT_EQ(GetTag(entry), codes[i]) << i;
    EXPECT_EQ(TBatchPanel::EntryFilterId(i), filters[i]) << i;
    EXPECT_EQ(entry->Color(), 0x626262);
    EXPECT_EQ(entry->Color2(), 0x4D4D4D);
    EXPECT_EQ(entry->ColorHi(), 0xC4C4C4);
    EXPECT_EQ(entry->ColorShadow(), 0x242424);
    EXPECT_EQ(entry->ColorDisabled(), 0x242424);
    EXPECT_EQ(entry->TextNormal(), 0x999999);
    EXPECT_EQ(entry->TextSelected(), 0x2222AA);
    EXPECT_EQ(entry->TextHot(), 0x20B4E2);
    EXPECT_EQ(entry->cursor().shape(), Qt::PointingHandCursor);
  }
  EXPECT_EQ(panel->Entries[7], panel->stBatchModify_Scale);
  EXPECT_EQ(panel->CurrentEntry, nullptr);
  EXPECT_FALSE(panel->butBatchExecute->isEnabled());
  EXPECT_EQ(panel->pageBatch->currentWidget(), panel->tabConvert);
  EXPECT_EQ(panel->stBatchConvert_JPG->Caption().toStdString(), Text(LANG_BATCH_CONVERTTO_JPG));
  EXPECT_EQ(panel->pageBatch->tabText(1).toStdString(), Text(LANG_BATCH_TAB_MODIFY));
  EXPECT_EQ(panel->editBatchModify_Width->text(), "0");
  EXPECT_TRUE(panel->cbeditBatchModify_Proporzioni->isChecked());
  // Execute without a chosen operation does nothing.
  RecordRuns();
  // The direct call bypasses the disabled button, so the handler itself has to cope with a null
  // CurrentEntry.
  panel->butBatchExecuteClick();
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(asked.empty());
}

TEST_F(BatchPanelTest, ChoosingAnEntryColoursItAndShowsItsOptions) {
  // `height` stands for the height box and the proportions box together, since they appear and
  // disappear as a pair. The two text ids are read only when `group` is true.
  struct Case {
    TMyStaticText* entry;
    bool group, anchors, height;
    int captionId, widthLabelId;
  };
  const Case cases[] = {
      {panel->stBatchModify_Cut, true, true, true, LANG_BATCH_MODIFY_CUT_OPTIONS, LANG_BATCH_MODIFY_CUTOPTION_WIDTH},
      {panel->stBatchModify_Rotate, true, false, false, LANG_BATCH_MODIFY_ROTATE_OPTIONS,
       LANG_BATCH_MODIFY_ROTATEOPTION_ANGLE},
      {panel->stBatchModify_Scale, true, false, true, LANG_BATCH_MODIFY_RESIZE_OPTIONS,
       LANG_BATCH_MODIFY_RESIZEOPTION_WIDTH},
      {panel->stBatchFilters_Gamma, false, false, false, 0, 0},
  };
  // Null on the first pass, when there is no earlier entry whose normal colours must have come
  // back.
  TMyStaticText* previous = nullptr;
  for (const Case& c : cases) {
    panel->stBatchConvert_Click(c.entry);
    EXPECT_EQ(panel->CurrentEntry, c.entry);
    EXPECT_EQ(c.entry->Color(), 0x32A2A2);
    EXPECT_EQ(c.entry->Color2(), 0x208F8F);
    EXPECT_EQ(c.entry->ColorHi(), 0x00FFFF);
    EXPECT_EQ(c.entry->ColorShadow(), 0x406060);
    EXPECT_EQ(c.entry->TextNormal(), 0x999999);
    EXPECT_TRUE(c.entry->Font().Bold);
    if (previous) {
      EXPECT_EQ(previous->Color(), 0x626262);
      EXPECT_EQ(previous->ColorShadow(), 0x242424);
      EXPECT_FALSE(previous->Font().Bold);
      EXPECT_FALSE(previous->Selected());
    }
    EXPECT_TRUE(panel->butBatchExecute->isEnabled());
    // isHidden tells whether the widget itself was hidden; isVisible would also be false whenever
    // its tab page is not in front.
    EXPECT_EQ(!panel->gbBathModify->isHidden(), c.group);
    if (c.group) {
      EXPECT_EQ(panel->gbBathModify->Caption().toStdString(), Text(c.captionId));
      EXPECT_EQ(panel->labelBatchModify_Width->text().toStdString(), Text(c.widthLabelId));
      EXPECT_TRUE(!panel->editBatchModify_Width->isHidden());
      EXPECT_EQ(!panel->imgSizePos[4]->isHidden(), c.anchors);
      EXPECT_EQ(!panel->editBatchModify_Height->isHidden(), c.height);
      EXPECT_EQ(!panel->cbeditBatchModify_Proporzioni->isHidden(), c.height);
    }
    previous = c.entry;
  }
  // The current entry again changes nothing.
  previous->SetCProperty(10, 0x123456);
  // The odd colour is a marker: a click that repainted the entry would replace it with 0x32A2A2.
  panel->stBatchConvert_Click(previous);
  EXPECT_EQ(previous->Color(), 0x123456);
  panel->stBatchConvert_Click(nullptr);
  EXPECT_EQ(panel->CurrentEntry, previous);
}

TEST_F(BatchPanelTest, LayoutFollowsThePanelAndItsPages) {
  window->show();
  panel->show();
  // Pending layout work has to run before any width is read.
  QApplication::processEvents();
  ASSERT_GT(panel->width(), 400);
  EXPECT_EQ(panel->treeviewSorg->width(), 128);
  EXPECT_EQ(panel->pageBatch->width(), panel->width() - 2 * 128);
  // A margin of 8 pixels on both sides of the page.
  const int w = panel->tabConvert->width() - 16;
  ASSERT_GT(w, 0);
  panel->pageBatchResize();
  for (TMyStaticText* entry : panel->Entries) {
    EXPECT_EQ(entry->x(), 8);
    EXPECT_EQ(entry->width(), w);
  }
  EXPECT_EQ(panel->gbBathModify->y(), panel->stBatchModify_Scale->y() + panel->stBatchModify_Scale->height() + 8);
  EXPECT_EQ(panel->gbBathModify->width(), w);
  const int i = panel->imgSizePos[0]->width();
  EXPECT_EQ(i, 32);
  // Indexes 0, 4 and 8 lie on the grid's diagonal, one in each column. With w = 248 the columns
  // start at 24, 56 and 88, the grid ends at 120, and the height box starts at 128, leaving 8
  // pixels around the middle.
  EXPECT_EQ(panel->imgSizePos[0]->x(), w / 2 - 4 - 3 * i);
  EXPECT_EQ(panel->imgSizePos[4]->x(), w / 2 - 4 - 2 * i);
  EXPECT_EQ(panel->imgSizePos[8]->x(), w / 2 - 4 - i);
  EXPECT_EQ(panel->editBatchModify_Height->x(), w / 2 + 4);
  EXPECT_EQ(panel->editBatchModify_Height->width(), std::min(w, 120));
}

// Entered through its workspace button, the panel shows both folder trees at their start width;
// dragging the splitter handle right of the destination tree lays the pages out again, so the size
// boxes stay inside their group.
TEST_F(BatchPanelTest, TreesStartWideAndPagesFollowTheSplitter) {
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->toolbutCategorieClick(window->WorkspaceButton(wsBatch));
  QApplication::processEvents();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->treeviewSorg->width(), 128);
  EXPECT_GE(panel->treeviewDest->width(), 100);
  panel->stBatchConvert_Click(panel->stBatchModify_Scale);
  // QSplitter numbers a handle after the widget to its right, so handle 2 sits between the second
  // and third widgets.
  QSplitterHandle* handle = panel->splitterBatch->handle(2);
  const QPoint grip(handle->width() / 2, handle->height() / 2);
  const QPoint start = handle->mapToGlobal(grip);  // the handle follows the pointer
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
  for (int dx = 15; dx <= 150; dx += 15) {
    // The target is kept in screen coordinates and mapped back at each step, because a fixed local
    // point would shift along with the moving handle.
    const QPoint global = start + QPoint(dx, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
  }
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(start + QPoint(150, 0)));
  // Lets the layout that follows the drag finish before the widths are read.
  QApplication::processEvents();
  const int w = panel->tabConvert->width() - 16;
  ASSERT_GE(w, 248);  // wide enough for the boxes beside the anchors
  EXPECT_EQ(panel->gbBathModify->width(), w);
  for (QWidget* box : {static_cast<QWidget*>(panel->editBatchModify_Width),
                       static_cast<QWidget*>(panel->editBatchModify_Height)}) {
    // At w = 248 a box starts at 128; with a width of 120 it ends at 248, exactly the group's
    // edge.
    EXPECT_EQ(box->x(), w / 2 + 4);
    EXPECT_LE(box->x() + box->width(), panel->gbBathModify->width());
  }
}

TEST_F(BatchPanelTest, SizeBoxesFilterKeysAndCopyProportionally) {
  EXPECT_EQ(TBatchPanel::editBatchModify_KeyPress(','), QChar('.'));
  // A null character means the key is swallowed.
  EXPECT_TRUE(TBatchPanel::editBatchModify_KeyPress('x').isNull());
  // The box's caption says what it does: the same text in both boxes, not the picture's proportions.
  for (TMyStaticText* entry : {panel->stBatchModify_Cut, panel->stBatchModify_Scale}) {
    panel->stBatchConvert_Click(entry);
    EXPECT_EQ(panel->cbeditBatchModify_Proporzioni->text().toStdString(), "Same values for width and height");
    // The whole caption shows, inside the group.
    const QCheckBox* box = panel->cbeditBatchModify_Proporzioni;
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_LE(box->x() + box->width(), panel->gbBathModify->width());
  }
  panel->editBatchModify_Width->clear();
  // The x is dropped, leaving 50%, and the other box receives the same text.
  QTest::keyClicks(panel->editBatchModify_Width, "5x0%");
  EXPECT_EQ(panel->editBatchModify_Width->text().toStdString(), "50%");
  EXPECT_EQ(panel->editBatchModify_Height->text().toStdString(), "50%");
  // Copying works in both directions. The filter looks at single characters, not at the whole
  // number, so a point after the percent sign is accepted.
  QTest::keyClicks(panel->editBatchModify_Height, ",5");
  EXPECT_EQ(panel->editBatchModify_Width->text().toStdString(), "50%.5");
  panel->cbeditBatchModify_Proporzioni->setChecked(false);
  panel->editBatchModify_Width->clear();
  // With the box unchecked the height keeps its former text.
  QTest::keyClicks(panel->editBatchModify_Width, "480");
  EXPECT_EQ(panel->editBatchModify_Height->text().toStdString(), "50%.5");
  // Select all and type over it: the chord is no character and passes the filter.
  QTest::keyClick(panel->editBatchModify_Width, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(panel->editBatchModify_Width, "90");
  EXPECT_EQ(panel->editBatchModify_Width->text().toStdString(), "90");
}

TEST_F(BatchPanelTest, TheRecordOfARunByOperation) {
  RecordRuns();
  SelectFolders(folder.Path() + "in", folder.Path() + "out");
  // The first three members are the input; the others are the fields expected in the options
  // record, in pixels (`w`, `h`) and as fractions of a percent or angle (`wp`, `hp`).
  struct Case {
    TMyStaticText* entry;
    const char* width;
    const char* height;
    int8_t code;
    int32_t w, h;
    double wp, hp;
    uint8_t anchor;
  };
  // A percent sign moves the number to the percent field and leaves the pixel field 0: "50%" gives
  // 0 and 50.0. Text after a number is ignored ("640px" is 640), an empty box gives 0, and a minus
  // sign is kept. Rotation puts its angle in WidthPercent and ignores the height; flipping and
  // converting ignore both boxes.
  const Case cases[] = {
      {panel->stBatchModify_Cut, "50%", "480", 8, 0, 480, 50.0, 0.0, 1},
      {panel->stBatchModify_Scale, "640px", "12.5%", 9, 640, 0, 0.0, 12.5, 1},
      {panel->stBatchModify_Scale, "", "-3", 9, 0, -3, 0.0, 0.0, 1},
      {panel->stBatchModify_Rotate, "12.5", "99", 7, 0, 0, 12.5, 0.0, 0},
      {panel->stBatchModify_Flip, "50", "50", 5, 0, 0, 0.0, 0.0, 0},
      {panel->stBatchConvert_JPGOptimize, "1", "1", 2, 0, 0, 0.0, 0.0, 0},
  };
  for (const Case& c : cases) {
    // Emptied so that runs[0] is this case's run.
    runs.clear();
    panel->stBatchConvert_Click(c.entry);
    // Setting the text from code does not trigger the proportional copy, though the box is still
    // checked, so the two boxes can hold different values here.
    panel->editBatchModify_Width->setText(c.width);
    panel->editBatchModify_Height->setText(c.height);
    panel->butBatchExecuteClick();
    ASSERT_EQ(runs.size(), 1u) << c.width;
    const s_BatchOptions& o = runs[0].options;
    EXPECT_EQ(o.Code, c.code);
    EXPECT_EQ(o.Width, c.w) << c.width;
    EXPECT_EQ(o.Height, c.h) << c.height;
    EXPECT_DOUBLE_EQ(o.WidthPercent, c.wp) << c.width;
    EXPECT_DOUBLE_EQ(o.HeightPercent, c.hp) << c.height;
    EXPECT_EQ(o.Anchor, c.anchor);
    EXPECT_NE(o.ProgressBar, nullptr);
    EXPECT_EQ(runs[0].source, gThumbBatchSource->GetPath());
    EXPECT_EQ(runs[0].destination, gThumbBatchDest->GetPath());
  }
  // The cut takes the anchor chosen on the grid (bottom-right).
  runs.clear();
  panel->stBatchConvert_Click(panel->stBatchModify_Cut);
  // Until a grid picture is clicked, cut and scale record anchor 1; operations without a size
  // record 0.
  panel->imgSizePosClick(panel->imgSizePos[8]);
  panel->butBatchExecuteClick();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].options.Anchor, 24);
  // Six cases and the extra cut: a recorded run is reported like a real one.
  EXPECT_EQ(reports.size(), 7u);
  EXPECT_TRUE(asked.empty());
}

TEST_F(BatchPanelTest, FilterRunsTakeTheEditorsSettingsOrRefuseWithoutAnImage) {
  RecordRuns();
  SelectFolders(folder.Path() + "in", folder.Path() + "out");
  panel->stBatchConvert_Click(panel->stBatchFilters_Gamma);
  panel->butBatchExecuteClick();
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, Text(LANG_ERROR_BATCHFILTERNONSET));
  EXPECT_EQ(asked[0].caption, GetProgramTitle());

  // Once command 3 has run with this size, the filter has settings to take and the same click is
  // no longer refused.
  int32_t width = 8, height = 4;
  ASSERT_NE(window->ExecuteCommand(3, &width, &height), nullptr);
  s_FiltriOption* gamma = gEngine->GetFilterParams(27);
  ASSERT_NE(gamma, nullptr);
  // The pointer leads to the engine's own settings, so this write is what the next run must pick
  // up.
  gamma->Values.Value[0] = 77;
  panel->butBatchExecuteClick();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].options.Code, 12);
  // For a filter run the Width field carries the filter's id rather than a size.
  EXPECT_EQ(runs[0].options.Width, 27);
  EXPECT_EQ(runs[0].options.Values.Value[0], 77);
}

TEST_F(BatchPanelTest, QuestionsAndRefusalsBeforeARun) {
  RecordRuns();
  panel->stBatchConvert_Click(panel->stBatchConvert_BMP);
  // No folder chosen: the missing tree is named and nothing runs (no question about one folder).
  panel->butBatchExecuteClick();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, Text(LANG_BATCH_SOURCEDIRECTORY));
  // With the source set, the complaint moves on to the destination, which shows that the source is
  // checked first.
  SelectFolders(folder.Path() + "in", "");
  panel->butBatchExecuteClick();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, Text(LANG_BATCH_DESTDIRECTORY));
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(reports.empty());

  // One folder for both: only Yes runs.
  SelectFolders("", folder.Path() + "in");
  struct Case {
    int answer;
    size_t runs;
  };
  // Both lists are emptied on each pass, so the counts belong to one answer. Exactly one answer is
  // scripted, and the handler must ask exactly once.
  for (const Case& c : {Case{mrNo, 0}, Case{mrCancel, 0}, Case{mrYes, 1}}) {
    asked.clear();
    runs.clear();
    answers = {c.answer};
    panel->butBatchExecuteClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, Text(LANG_ERROR_BATCHSAMEDIRECTORY));
    EXPECT_EQ(asked[0].buttons, mbYesNoCancel);
    EXPECT_EQ(runs.size(), c.runs) << c.answer;
  }
}

TEST_F(BatchPanelTest, RunsTheEngineBatchAndReportsEveryFile) {
  WritePicture("a.png", qRgb(200, 10, 20));
  WritePicture("b.png", qRgb(10, 200, 20));
  // No recorder is installed here, so the engine really converts the two pictures.
  SelectFolders(folder.Path() + "in", folder.Path() + "out");
  panel->stBatchConvert_Click(panel->stBatchConvert_BMP);
  panel->butBatchExecuteClick();
  ASSERT_EQ(reports.size(), 1u);
  // One line per file, with the load and save results joined by a bar, and the completion line
  // last. The saved name keeps the stem and takes the new extension.
  const std::vector<std::string> expected = {
      Text(LANG_ERROR_BATCHLOAD) + " ( a.png ) -> " + Text(LANG_ERROR_BATCHSUCCEED) + " | " +
          Text(LANG_ERROR_BATCHSAVE) + " ( a.bmp ) -> " + Text(LANG_ERROR_BATCHSUCCEED),
      Text(LANG_ERROR_BATCHLOAD) + " ( b.png ) -> " + Text(LANG_ERROR_BATCHSUCCEED) + " | " +
          Text(LANG_ERROR_BATCHSAVE) + " ( b.bmp ) -> " + Text(LANG_ERROR_BATCHSUCCEED),
      Text(LANG_ERROR_BATCHCOMPLETE)};
  EXPECT_EQ(reports[0], expected);
  const QImage a(QString::fromStdString(folder.Path() + "out/a.bmp"));
  ASSERT_EQ(a.size(), QSize(6, 4));
  // The last pixel of the 6 by 4 picture; the mask drops the alpha byte so that only the colour is
  // compared.
  EXPECT_EQ(a.pixel(5, 3) & 0xFFFFFF, qRgb(200, 10, 20) & 0xFFFFFF);
  EXPECT_TRUE(fs::exists(folder.Path() + "out/b.bmp"));
  // The progress bar's maximum is the number of files.
  EXPECT_EQ(window->frameMainRight->pbMain->Max(), 2);
}

TEST_F(BatchPanelTest, EscBeforeTheFirstFileStopsTheRun) {
  WritePicture("a.png", qRgb(1, 2, 3));
  SelectFolders(folder.Path() + "in", folder.Path() + "out");
  panel->stBatchConvert_Click(panel->stBatchConvert_JPG);
  // Posted rather than sent: the key waits in the queue until the run processes events, which must
  // happen before the first file is handled. Qt deletes a posted event, hence the allocation with
  // new.
  QCoreApplication::postEvent(window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  panel->butBatchExecuteClick();
  ASSERT_EQ(reports.size(), 1u);
  // An interrupted run ends with this line in place of the completion line.
  EXPECT_EQ(reports[0], std::vector<std::string>{Text(LANG_ERROR_BATCHINTERUPTBYUSER)});
  EXPECT_FALSE(fs::exists(folder.Path() + "out/a.jpg"));
}

TEST_F(BatchPanelTest, TreeClicksSelectTheirFolderOnce) {
  SelectFolders(folder.Path() + "in", folder.Path() + "out");
  // Moves the source up to the parent, so the click below has a change to make.
  gThumbBatchSource->SelectPath(folder.Path());
  // The node may be known with or without the final slash, so both spellings are tried.
  QTreeWidgetItem* node = gThumbBatchSource->FindNodeByPath(folder.Path() + "out/");
  if (!node) node = gThumbBatchSource->FindNodeByPath(folder.Path() + "out");
  ASSERT_NE(node, nullptr);
  panel->treeviewSorg->setCurrentItem(node);
  panel->treeviewSorgClick();
  // Comparing as paths evens out doubled slashes but not a missing final one, so GetPath has to
  // end with a slash.
  EXPECT_EQ(fs::path(gThumbBatchSource->GetPath()), fs::path(folder.Path() + "out/"));
  // The tag is the re-entry guard, and a finished click must have lowered it again.
  EXPECT_EQ(GetTag(panel->treeviewSorg), 0);
  // While the guard is up a click does nothing.
  SetTag(panel->treeviewDest, 1);
  QTreeWidgetItem* in = gThumbBatchDest->FindNodeByPath(folder.Path() + "in/");
  if (in) panel->treeviewDest->setCurrentItem(in);
  panel->treeviewDestClick();
  // The tree's current item may have moved, but the chosen path must still be the old one.
  EXPECT_EQ(fs::path(gThumbBatchDest->GetPath()), fs::path(folder.Path() + "out/"));
}

}  // namespace
