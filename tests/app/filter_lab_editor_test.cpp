// The Filter Lab editor on the real engine: the choice tables, the strip for each chain shape, drops
// sent as Qt drag events with the pictures' own drag data, the step controls, Preview/Apply/Reset,
// Save with its dialogs, the script lists and the options of one step.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/canvas_view.h"
#include "app/dialogs.h"
#include "app/frames.h"
#include "app_fixture.h"
#include "lab_test_support.h"
#include "controls/my_button.h"
#include "controls/my_group_box.h"
#include "controls/my_static_text.h"
#include "controls/my_track_bar_mac.h"
#include "engine/command_manager.h"
#include "engine/command_template.h"
#include "engine/filter_lab.h"
#include "engine/filter_lab_records.h"
#include "engine/project.h"
#include "engine/surface.h"
#include "engine/tavrix_ozm.h"
#include "filters/filtri.h"
#include "formats/jpg.h"
#include "language/language.h"
#include "language/text_ids.h"
#include "panels/filter_lab_editor.h"
#include "surface/surface_data.h"

namespace {

namespace fs = std::filesystem;

// Command ids passed to window->ExecuteCommand. Operands travel as plain pointers, so each caller
// must pass the address of the exact type: two int32_t sizes for a new image, one uint8_t kind for
// an added step, one int32_t position, counted from 1, to fetch a step.
constexpr int32_t kCmdNewImage = 3;
constexpr int32_t kCmdUndo = 35;
constexpr int32_t kCmdReset = 208;
constexpr int32_t kCmdSetInfo = 209;
constexpr int32_t kCmdAdd = 212;
constexpr int32_t kCmdGetCommand = 216;
constexpr int32_t kCmdGetList = 217;
constexpr int32_t kCmdSave = 219;

// Fixture that answers the script information dialog itself and gives helpers to read the editor
// from both sides: Kinds() and Step() ask the engine's chain, SlotTags() and Control() look at the
// widgets. Tests call Show() first, then NewImage(), and only then drop pictures, because the
// editor takes input once an image is open.
class FilterLabEditorTest : public tvx::test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The replacement captures this fixture, so the function it displaces is kept for TearDown.
    // infoAnswer is read at each call, which lets a test change the dialog's answer between two
    // saves.
    previousInfo = SetFilterLabInfoFunction([this](TfrmFilterLabOption& dialog) {
      dialog.editName->setText("Chain");
      dialog.editAuthor->setText("Ann");
      dialog.memoNote->setPlainText("a note");
      return infoAnswer;
    });
  }
  void TearDown() override {
    // Put back before the base class tears down, so that nothing can call the lambda once the
    // fixture it points to is gone.
    SetFilterLabInfoFunction(previousInfo);
    MainWindowTest::TearDown();
  }
  // Icons for the given mask ids, then the window shown (the editor reads them when first shown).
  void Show(std::initializer_list<int> icons = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    const std::string folder = this->folder.Path() + "resource/selection/icon/";
    fs::create_directories(folder);
    for (int id : icons) {
      CSurfaceData* icon = new CSurfaceData(8, 8, 4);
      char name[16];
      // Icon files are named by mask id padded to three digits, so id 2 is looked for as 002.jpg;
      // leaving an id out of the list makes that mask unavailable.
      std::snprintf(name, sizeof(name), "%03d.jpg", id);
      ASSERT_EQ(CFormat_JPG().Save(icon, (folder + name).c_str()), FMT_OK);
      delete icon;
    }
    window->show();
    window->ShowSidePanel(window->gbFilterLab);
  }
  void NewImage() {
    int32_t width = 16, height = 8;
    ASSERT_NE(window->ExecuteCommand(kCmdNewImage, &width, &height), nullptr);
    window->EnableDocumentMenus(true);  // as after File > New: the editor takes input
    CSurfaceData* image = Image();
    // A pattern in which every pixel differs: x shows in the first byte and y in the second. Pixel
    // (3, 2) becomes 30, 40, 103, 255. The largest values are 150, 140 and 115, so nothing wraps
    // in a byte.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x) {
        uint8_t* p = image->GetPixelPtr(x, y);
        p[0] = static_cast<uint8_t>(x * 10);
        p[1] = static_cast<uint8_t>(y * 20);
        p[2] = static_cast<uint8_t>(100 + x);
        p[3] = 255;
      }
    }
  }
  CSurfaceData* Image() { return tvx::test::ImageData(); }
  // Returns the bytes by value, so a result taken before a command stays unchanged for comparison
  // afterwards.
  std::vector<uint8_t> Pixels() { return tvx::test::ImageBytes(); }
  // The drag of `source` sent to `target` as Qt delivers it; true when the target accepted it.
  bool Drop(TFilterLabPicture* source, TFilterLabPicture* target) {
    // Both events keep only a pointer to this data, so it is owned here and must live until the
    // drop has been handled.
    std::unique_ptr<QMimeData> data(source->DragData());
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A widget that refuses the enter event gets no drop from Qt, so the helper stops here as well
    // and reports a refusal.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
  }
  // Numbers run from 1, like the names imgSlot1 to imgSlot7, while Control() and FilterList()
  // count slots from 0: Slot(2) stands above Control(kind, 1).
  TFilterLabPicture* Slot(int number) { return window->imgSlot[static_cast<size_t>(number - 1)]; }
  // The chain's step kinds in order.
  std::vector<int> Kinds() {
    std::vector<int> kinds;
    // The command may return null when there is no chain; that reads as an empty list, just like a
    // chain without steps.
    auto* chain = static_cast<cFilterLabChain*>(window->ExecuteCommand(kCmdGetList));
    for (auto* e = chain ? chain->GetHead() : nullptr; e; e = e->next) kinds.push_back(e->item->type);
    return kinds;
  }
  // One tag for each picture of the strip, 0 for an empty slot and otherwise the kind of the step
  // shown there. Comparing it with Kinds() proves that the strip has followed the engine.
  std::vector<int> SlotTags() {
    std::vector<int> tags;
    for (TFilterLabPicture* slot : window->imgSlot) tags.push_back(static_cast<int>(GetTag(slot)));
    return tags;
  }
  // The pointer leads to the step inside the chain, not to a copy, so tests see later edits
  // through it and can write to it. It is valid only while that step stays in the chain, and the
  // caller must know the kind before casting further.
  cFilterLabCommandTemplate* Step(int32_t position) {
    return static_cast<cFilterLabCommandTemplate*>(window->ExecuteCommand(kCmdGetCommand, &position));
  }
  // Finds a slot's copy of a control in the flat control table, ten places to a kind: 0 filter
  // list, 1 options button, 2 original-image box, 3 mask list, 4 composite list. Control(3, 1),
  // the mask list of the second slot, is at the base place plus 31.
  QWidget* Control(int kind, int slot) {
    return window->FilterLabControls[static_cast<size_t>(kFilterLabStepControlPlace + 10 * kind + slot)];
  }
  QComboBox* FilterList(int slot) { return static_cast<QComboBox*>(Control(0, slot)); }
  // Writes a script with the given steps through the engine; the chain is emptied again.
  void WriteScript(const std::string& path, const char* name, const char* author, std::initializer_list<int> kinds) {
    // Starts from an empty chain, otherwise steps left by an earlier script would be saved into
    // this one.
    window->ExecuteCommand(kCmdReset);
    for (int kind : kinds) {
      // The add command is given the address of a single byte, so the int is narrowed into a local
      // variable first.
      uint8_t type = static_cast<uint8_t>(kind);
      window->ExecuteCommand(kCmdAdd, &type);
    }
    // The name is passed a second time as the third text, so a script written here needs no
    // separate note.
    window->ExecuteCommand(kCmdSetInfo, const_cast<char*>(name), const_cast<char*>(author),
                           const_cast<char*>(name));
    window->ExecuteCommand(kCmdSave, const_cast<char*>(path.c_str()));
    window->ExecuteCommand(kCmdReset);
  }

  // What the replaced information dialog returns: 1 lets the save go on, 2 cancels it.
  int infoAnswer = 1;
  TFilterLabInfoFunction previousInfo;
};

// Checks the lookup tables behind the three choice lists, with the icon of mask 2 left out on
// purpose so that list positions and mask ids no longer agree.
TEST_F(FilterLabEditorTest, TablesAndAMissingIcon) {
  Show({0, 1, 3, 4, 5, 6, 7, 8, 9});
  // Filter ids in list order. Position and id are unrelated (id 30 comes before 29), so code must
  // translate with FindLabFilterPosition and never use one for the other.
  const FilterId filters[] = {0, 27, 28, 30, 29, 19, 10, 13, 614, 104, 107, 700};
  for (int i = 0; i < kFilterLabFilterCount; ++i) {
    SCOPED_TRACE(i);
    const s_FilterLabFilter& choice = window->FilterLabFilters[static_cast<size_t>(i)];
    EXPECT_EQ(choice.filterId, filters[i]);
    EXPECT_EQ(choice.position, i);
    EXPECT_EQ(window->FindLabFilterPosition(filters[i]), i);
    EXPECT_EQ(window->cbFilterLab_Ozm->itemText(i).toStdString(), choice.name);
  }
  EXPECT_EQ(window->FilterLabFilters[0].name, window->GetLangText(LANG_FILTERNAME_NONE));
  CFiltri registry;
  // The defaults offered by the editor must equal those of a fresh filter registry; choosing a
  // filter copies them into the step.
  const s_FiltriValues& registryValues = registry.SelectFilter32(28)->Values;
  EXPECT_TRUE(std::equal(std::begin(registryValues.Value), std::end(registryValues.Value),
                         std::begin(window->FilterLabFilters[2].defaults.Value)));
  EXPECT_EQ(window->FilterLabFilters[2].defaults.ChannelMask, registryValues.ChannelMask);
  EXPECT_EQ(window->FindLabFilterPosition(55), -1);
  // Mask 2 has no icon: it is left out and the later masks move up; their ids stay.
  EXPECT_EQ(window->cbFilterLab_Mask->count(), 9);
  EXPECT_EQ(window->FindLabMaskPosition(1), 1);
  EXPECT_EQ(window->FindLabMaskPosition(2), -1);
  EXPECT_EQ(window->FindLabMaskPosition(3), 2);
  EXPECT_EQ(window->FindLabMaskPosition(9), 8);
  // The mask table is indexed by id and keeps an entry for the missing mask, marked unavailable,
  // while the list and the image list hold only the nine usable ones.
  EXPECT_EQ(window->FilterLabMasks[2].available, 0);
  EXPECT_EQ(window->imglistFilterLabMask.size(), 9u);
  // Composite modes in list order, again not equal to their positions: position 3 is mode 20 and
  // position 4 is mode 21. Mode 3 is not offered and gives -1.
  const int modes[] = {0, 1, 2, 20, 21, 9, 11};
  for (int i = 0; i < kFilterLabCompositeCount; ++i) EXPECT_EQ(window->FindLabCompositePosition(modes[i]), i);
  EXPECT_EQ(window->FindLabCompositePosition(3), -1);
  EXPECT_EQ(window->cbFilterLab_Composite->itemText(3).toStdString(),
            window->GetLangText(LANG_FILTERLAB_SELECT_ENGINE_ADDITIVE));
  // Every slot copy holds the prototype's items.
  EXPECT_EQ(FilterList(6)->count(), kFilterLabFilterCount);
  EXPECT_EQ(static_cast<QComboBox*>(Control(3, 4))->count(), 9);
  // Captions by text id, on the prototypes and their copies.
  EXPECT_EQ(window->butFilterLab_Preview->Caption().toStdString(), window->GetLangText(LANG_FILTERLAB_PREVIEW));
  EXPECT_EQ(window->lblSlotOff->text().toStdString(), window->GetLangText(LANG_FILTERLAB_COMMAND_CLEAR));
  EXPECT_EQ(static_cast<QPushButton*>(Control(1, 6))->text().toStdString(),
            window->GetLangText(LANG_FILTERLAB_SELECT_OPTIONS));
  EXPECT_EQ(static_cast<QCheckBox*>(Control(2, 0))->text().toStdString(),
            window->GetLangText(LANG_FILTERLAB_SELECT_ORIGINALIMAGE));
  for (const char* name : {"imgSlot1", "imgSlot7"}) EXPECT_GT(TfrmMain::SlotNumberOfName(name), 0);
  // Only the exact names with numbers 1 to 7 count. The off picture shares the prefix, so a looser
  // match would take it for a slot.
  for (const char* name : {"imgSlot0", "imgSlot8", "imgSlotOff", "", "imgSlot1x"}) {
    EXPECT_EQ(TfrmMain::SlotNumberOfName(name), -1) << name;
  }
}

// Follows one chain through appending, inserting and deleting, and checks the engine's steps and
// the strip after the drops. The expected lists build on each other, so the order of the drops
// matters.
TEST_F(FilterLabEditorTest, DropsBuildTheChain) {
  Show();
  NewImage();
  // A mask on the empty strip brings a filter step before it.
  EXPECT_TRUE(Drop(window->imgCommandMask, Slot(3)));
  EXPECT_EQ(Kinds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(SlotTags(), (std::vector<int>{1, 2, 0, 0, 0, 0, 0}));
  // A filter on empty slot 5 is appended as step 3.
  EXPECT_TRUE(Drop(window->imgCommandFiltri, Slot(5)));
  EXPECT_EQ(Kinds(), (std::vector<int>{1, 2, 1}));
  // A composite on held slot 2 goes before step 2.
  EXPECT_TRUE(Drop(window->imgCommandComposite, Slot(2)));
  EXPECT_EQ(Kinds(), (std::vector<int>{1, 4, 2, 1}));
  EXPECT_EQ(SlotTags(), (std::vector<int>{1, 4, 2, 1, 0, 0, 0}));
  // The strip shows each step's controls under its slot.
  EXPECT_FALSE(FilterList(0)->isHidden());
  EXPECT_FALSE(Control(1, 0)->isHidden());
  EXPECT_FALSE(Control(2, 0)->isHidden());
  EXPECT_FALSE(Control(1, 0)->isEnabled());  // filter "none"
  EXPECT_TRUE(Control(0, 1)->isHidden());
  EXPECT_FALSE(Control(4, 1)->isHidden());
  EXPECT_FALSE(Control(3, 2)->isHidden());
  // Controls are stacked under their slot with gaps of two pixels: the filter list below the
  // picture, the options button below the list.
  EXPECT_EQ(FilterList(3)->y(), Slot(4)->y() + Slot(4)->height() + 2);
  EXPECT_EQ(Control(1, 3)->y(), FilterList(3)->y() + FilterList(3)->height() + 2);
  EXPECT_EQ(Control(0, 3)->x(), Slot(4)->x());
  // Slots 5 to 7 hold no step, so all five kinds of control must be hidden there.
  for (int slot = 4; slot < 7; ++slot) {
    for (int kind = 0; kind < 5; ++kind) EXPECT_TRUE(Control(kind, slot)->isHidden());
  }
  // The off picture deletes step 3; step 1 cannot be deleted.
  EXPECT_TRUE(Drop(window->imgSlotOff, Slot(3)));
  EXPECT_EQ(Kinds(), (std::vector<int>{1, 4, 1}));
  // The result of the drop is not checked, because only the chain matters: it must keep its first
  // step whether the picture refuses the drop or ignores it.
  Drop(window->imgSlotOff, Slot(1));
  EXPECT_EQ(Kinds(), (std::vector<int>{1, 4, 1}));
}

TEST_F(FilterLabEditorTest, SevenStepsRefuseMoreAndMovesFollowTheEngineRules) {
  Show();
  NewImage();
  // Slot 7 stays empty until the seventh drop, so each filter is appended as the next step and the
  // chain ends exactly full.
  for (int i = 0; i < 7; ++i) Drop(window->imgCommandFiltri, Slot(7));
  ASSERT_EQ(Kinds().size(), 7u);
  // Both target slots are held, so these drops would insert a step before them; a full chain must
  // refuse instead of pushing its last step out.
  Drop(window->imgCommandMask, Slot(4));
  Drop(window->imgCommandComposite, Slot(7));
  EXPECT_EQ(Kinds(), std::vector<int>(7, 1));

  window->ExecuteCommand(kCmdReset);
  // The reset went straight to the engine, so the strip is rebuilt by hand to match the empty
  // chain before the next drops.
  window->RebuildFilterLabSlots();
  Drop(window->imgCommandFiltri, Slot(1));
  Drop(window->imgCommandMask, Slot(2));
  Drop(window->imgCommandComposite, Slot(3));
  Drop(window->imgCommandFiltri, Slot(4));
  ASSERT_EQ(Kinds(), (std::vector<int>{1, 2, 4, 1}));
  EXPECT_FALSE(Drop(Slot(2), Slot(2)));  // a slot onto itself is refused
  // The moved step is taken out first and then placed at the target's position: 1, 2, 4, 1 without
  // its mask is 1, 4, 1, and the mask becomes step 4.
  EXPECT_TRUE(Drop(Slot(2), Slot(4)));
  EXPECT_EQ(Kinds(), (std::vector<int>{1, 4, 1, 2}));
  EXPECT_EQ(SlotTags(), (std::vector<int>{1, 4, 1, 2, 0, 0, 0}));
  Drop(Slot(1), Slot(3));  // step 1 stays
  Drop(Slot(3), Slot(1));  // nothing moves onto step 1
  EXPECT_EQ(Kinds(), (std::vector<int>{1, 4, 1, 2}));
  // Foreign drag data is refused.
  QMimeData foreign;
  // The text is the name of a real command picture, which shows that a matching text alone does
  // not make drag data acceptable.
  foreign.setText("imgCommandFiltri");
  QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Slot(6), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

// Sets each control's value in code and then calls its handler with that control. The handler
// works out the step from the control it is given, so passing another slot's copy would edit
// another step.
TEST_F(FilterLabEditorTest, StepControlsEditTheirStep) {
  Show();
  NewImage();
  Drop(window->imgCommandFiltri, Slot(1));
  Drop(window->imgCommandMask, Slot(2));
  Drop(window->imgCommandComposite, Slot(3));
  auto* filter = static_cast<cFilterLabCommandFilter*>(Step(1));
  // List position 2 is filter 28, as the table test establishes.
  FilterList(0)->setCurrentIndex(2);
  window->cbFilterLab_OzmChange(FilterList(0));
  EXPECT_EQ(filter->filter, 28);
  EXPECT_TRUE(Control(1, 0)->isEnabled());
  filter->values.Value[0] = 99;
  window->cbFilterLab_OzmChange(FilterList(0));  // choosing a filter again resets its values
  EXPECT_EQ(filter->values.Value[0], window->FilterLabFilters[2].defaults.Value[0]);
  FilterList(0)->setCurrentIndex(0);
  window->cbFilterLab_OzmChange(FilterList(0));
  EXPECT_EQ(filter->filter, 0);
  EXPECT_FALSE(Control(1, 0)->isEnabled());

  auto* masks = static_cast<QComboBox*>(Control(3, 1));
  // Position 7 equals mask id 7 only because all ten icons are present here; with one missing, the
  // later positions would shift.
  masks->setCurrentIndex(7);
  window->cbFilterLab_MaskChange(masks);
  EXPECT_EQ(static_cast<cFilterLabCommandMask*>(Step(2))->combination, 7);
  auto* composites = static_cast<QComboBox*>(Control(4, 2));
  composites->setCurrentIndex(4);
  window->cbFilterLab_CompositeClick(composites);
  EXPECT_EQ(static_cast<cFilterLabCommandComposite*>(Step(3))->mode, 21);
  auto* original = static_cast<QCheckBox*>(Control(2, 0));
  original->setChecked(true);
  window->cbFilterLab_OriginalClick(original);
  EXPECT_EQ(filter->original, 1);
  EXPECT_TRUE(static_cast<QCheckBox*>(Control(2, 0))->isChecked());
  // A control whose slot holds another kind of step writes nothing into it.
  window->cbFilterLab_MaskChange(static_cast<QComboBox*>(Control(3, 0)));
  EXPECT_EQ(filter->filter, 0);
}

// A one-step chain of the negative filter: Apply gives 255 - v exactly, Undo brings the picture back.
TEST_F(FilterLabEditorTest, ApplyRunsTheChainOnTheImageWithUndo) {
  Show();
  NewImage();
  const std::vector<uint8_t> before = Pixels();
  Drop(window->imgCommandFiltri, Slot(1));
  // List position 5 is filter 19, the negative.
  FilterList(0)->setCurrentIndex(5);
  window->cbFilterLab_OzmChange(FilterList(0));
  window->butFilterLab_ApplyClick();
  const std::vector<uint8_t> after = Pixels();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // Every fourth byte is alpha and must stay as it was. The first pixel 0, 0, 100, 255 becomes
    // 255, 255, 155, 255.
    ASSERT_EQ(after[i], i % 4 == 3 ? before[i] : 255 - before[i]) << i;
  }
  // Applying the chain does not use it up: the step remains and can be applied again until Reset.
  EXPECT_EQ(Kinds(), (std::vector<int>{1}));
  window->ExecuteCommand(kCmdUndo);
  EXPECT_EQ(Pixels(), before);
  window->butFilterLab_ResetClick();
  EXPECT_TRUE(Kinds().empty());
  EXPECT_EQ(SlotTags(), std::vector<int>(7, 0));
}

TEST_F(FilterLabEditorTest, SaveCompletesTheNameAndReportsFailures) {
  Show();
  window->butFilterLab_SalvaClick();  // no image: no dialog
  EXPECT_TRUE(dialogs.empty());
  NewImage();
  Drop(window->imgCommandFiltri, Slot(1));
  const struct {
    // The extension is added unless the name already ends in it, in any case. In a.script.bak it
    // stands in the middle, so the name is still completed.
    std::string chosen;
    std::string written;
  } names[] = {{"chain", "chain.script"}, {"Upper.SCRIPT", "Upper.SCRIPT"}, {"a.script.bak", "a.script.bak.script"}};
  for (const auto& name : names) {
    SCOPED_TRACE(name.chosen);
    // The path queued here is the answer to the file dialog that the next save opens.
    files.push_back(folder.Path() + name.chosen);
    window->butFilterLab_SalvaClick();
    EXPECT_TRUE(fs::is_regular_file(folder.Path() + name.written));
  }
  EXPECT_TRUE(asked.empty());
  s_TavrixOptions_FilterLab record;
  // Reads the header back from the written file, which proves that the texts typed in the
  // information dialog reached the script.
  window->ExecuteCommand(221, const_cast<char*>((folder.Path() + "chain.script").c_str()), &record);
  EXPECT_STREQ(record.name, "Chain");
  EXPECT_STREQ(record.author, "Ann");
  // Saved into the user scripts' folder: the list offers it at once.
  fs::create_directories(folder.Path() + "resource/filterlab/user");
  files.push_back(folder.Path() + "resource/filterlab/user/listed");
  window->butFilterLab_SalvaClick();
  auto* scripts = window->frameMainRight->cbFilterLabScript;
  // The list shows the name stored in the script, not the file name: the file is called listed,
  // the entry Chain.
  EXPECT_GE(scripts->findText("Chain"), 0);
  // Cancelled in the information dialog: nothing written.
  infoAnswer = 2;
  files.push_back(folder.Path() + "cancelled");
  window->butFilterLab_SalvaClick();
  EXPECT_FALSE(fs::exists(folder.Path() + "cancelled.script"));
  // A folder that does not exist: one box, the command's error.
  infoAnswer = 1;
  files.push_back(folder.Path() + "missing/x");
  // Cleared so that the count below covers this save alone.
  asked.clear();
  window->butFilterLab_SalvaClick();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.back().caption, "commandSavePrj");
}

// Both folders are listed: regular files named *.script in any case whose header reads, in name
// order, each with its own author and note.
TEST_F(FilterLabEditorTest, ScriptFoldersAndLoading) {
  Show();
  NewImage();
  const std::string standard = folder.Path() + "resource/filterlab/standard/";
  const std::string user = folder.Path() + "resource/filterlab/user/";
  // A folder whose name ends in .script must not be listed as a script; creating it also creates
  // the standard folder above it.
  fs::create_directories(standard + "folder.script");
  fs::create_directories(user);
  WriteScript(standard + "a.script", "Alpha", "Ann", {1, 2});
  WriteScript(standard + "B.SCRIPT", "Beta", "", {1, 4, 1});
  WriteScript(user + "c.script", "Gamma", "Cid", {1});
  fs::create_directories(standard + "sub");
  WriteScript(standard + "sub/d.script", "Delta", "Dan", {1, 1});
  std::ofstream(standard + "broken.script") << "not a script";
  std::ofstream(standard + "notes.txt") << "x";
  fs::create_symlink(user + "c.script", user + "link.script");
  window->frameMainRight->LoadFilterLabScripts();
  TframeMainRight* frame = window->frameMainRight;
  ASSERT_EQ(frame->cbFilterLabScript->count(), 5);
  // The order follows the file names, not the titles, and capitals sort first, so B.SCRIPT
  // precedes a.script. The script in the subfolder is included, the standard folder comes before
  // the user's, and Gamma appears twice because the link counts as a file of its own.
  const char* expected[] = {"Beta", "Alpha", "Delta", "Gamma", "Gamma"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame->cbFilterLabScript->itemText(i).toStdString(), expected[i]);
  // Asks for the control's own state relative to its panel, so a panel disabled for other reasons
  // does not affect the answer.
  EXPECT_TRUE(frame->cbFilterLabScript->isEnabledTo(frame->Panel("gbFilterLab")));
  frame->cbFilterLabScript->setCurrentIndex(1);
  frame->cbFilterLabScriptChange();
  EXPECT_EQ(frame->stFilterLab_Auth->Caption().toStdString(), "Ann");
  frame->cbFilterLabScript->setCurrentIndex(0);
  frame->cbFilterLabScriptChange();
  EXPECT_EQ(frame->stFilterLab_Auth->Caption().toStdString(), "");
  EXPECT_EQ(frame->FindScriptItem(5), nullptr);

  frame->butFilterLab_LoadClick();
  EXPECT_EQ(Kinds(), (std::vector<int>{1, 4, 1}));
  EXPECT_EQ(SlotTags(), (std::vector<int>{1, 4, 1, 0, 0, 0, 0}));
  // A loaded step is not fresh, so its options later open at the values from the script instead of
  // the filter's defaults.
  EXPECT_EQ(Step(1)->enabled, 0);

  // With the folders gone, loading must empty the list and disable its controls rather than keep
  // entries for files that no longer exist.
  fs::remove_all(folder.Path() + "resource/filterlab");
  frame->LoadFilterLabScripts();
  EXPECT_EQ(frame->cbFilterLabScript->count(), 0);
  for (QWidget* control : std::initializer_list<QWidget*>{frame->cbFilterLabScript, frame->memoFilterLab_Desc,
                                                         frame->butFilterLab_Load}) {
    EXPECT_FALSE(control->isEnabledTo(frame->Panel("gbFilterLab")));
  }
}

// Prepares two filter steps and works on the second, since the first cannot be deleted and the
// tests need a step that can.
class FilterLabOptionsTest : public FilterLabEditorTest {
 protected:
  void SetUp() override {
    FilterLabEditorTest::SetUp();
    Show();
    NewImage();
    frame = window->frameMainRight;
    Drop(window->imgCommandFiltri, Slot(1));
    Drop(window->imgCommandFiltri, Slot(2));
    FilterList(1)->setCurrentIndex(2);  // brightness and contrast: two sliders in slots 0 and 1
    window->cbFilterLab_OzmChange(FilterList(1));
    step = static_cast<cFilterLabCommandFilter*>(Step(2));
  }
  TMyGroupBox* OptionsPanel() { return frame->Panel("gbFilterLabOptions"); }
  TframeMainRight* frame = nullptr;
  // Points into the chain, so it must not be used after a reset, a load or the deletion of step 2.
  cFilterLabCommandFilter* step = nullptr;
};

TEST_F(FilterLabOptionsTest, AFreshStepOpensAtItsFilterDefaultsAndTakesChanges) {
  // The 55 must be gone after opening: the step is still fresh, so it is overwritten by the
  // default 0 and the fresh mark is cleared.
  step->values.Value[0] = 55;  // a fresh step takes the filter's defaults
  window->butFilterLab_OptionClick(Control(1, 1));
  EXPECT_TRUE(OptionsPanel()->isVisible());
  EXPECT_EQ(frame->LabCommand, step);
  EXPECT_EQ(frame->tbFilterLabOption[0]->Position(), 0);
  EXPECT_FALSE(frame->tbFilterLabOption[1]->isHidden());
  EXPECT_TRUE(frame->tbFilterLabOption[2]->isHidden());
  EXPECT_EQ(step->values.Value[0], 0);
  EXPECT_EQ(step->enabled, 0);
  frame->tbFilterLabOption[1]->SetPosition(-40);
  frame->tbFilterLabOption_Change(frame->tbFilterLabOption[1]);
  EXPECT_EQ(step->values.Value[1], -40);
  // The channel button changes only the mask; the value set just before must survive it.
  frame->toolbarFilterLabChannel_Click(frame->toolbutFilterLabChannel[2]);
  EXPECT_EQ(step->values.ChannelMask, kChannelGreen);
  EXPECT_EQ(step->values.Value[1], -40);
}

// A step that is not fresh (taken before, or loaded) opens at its own values and keeps them.
TEST_F(FilterLabOptionsTest, AStepNotFreshOpensAtItsOwnValues) {
  step->enabled = 0;
  step->values.Value[0] = 33;
  step->values.Value[1] = -12;
  window->butFilterLab_OptionClick(Control(1, 1));
  EXPECT_EQ(frame->tbFilterLabOption[0]->Position(), 33);
  EXPECT_EQ(frame->tbFilterLabOption[1]->Position(), -12);
  EXPECT_EQ(step->values.Value[0], 33);
  EXPECT_EQ(step->values.Value[1], -12);
}

// Reset, delete, load and a new filter free or replace what the options point into: the panel
// closes and a later change writes nothing.
TEST_F(FilterLabOptionsTest, ChainChangesCloseTheOptions) {
  const struct {
    const char* name;
    std::function<void()> action;
  } cases[] = {
      {"reset (main)", [this] { window->butFilterLab_ResetClick(); }},
      {"reset (frame)", [this] { frame->butFilterLab_ResetClick(); }},
      {"delete", [this] { Drop(window->imgSlotOff, Slot(2)); }},
      {"new filter", [this] { window->cbFilterLab_OzmChange(FilterList(1)); }},
      {"engine reset", [this] { window->ExecuteCommand(kCmdReset); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the two steps only if the previous case removed some. Choosing a new filter keeps
    // both, so the engine reset after it starts from the same chain.
    if (Kinds().size() < 2) {
      window->ExecuteCommand(kCmdReset);
      window->RebuildFilterLabSlots();
      Drop(window->imgCommandFiltri, Slot(1));
      Drop(window->imgCommandFiltri, Slot(2));
      FilterList(1)->setCurrentIndex(2);
      window->cbFilterLab_OzmChange(FilterList(1));
    }
    window->butFilterLab_OptionClick(Control(1, 1));
    ASSERT_TRUE(OptionsPanel()->isVisible());
    c.action();
    // Drives the slider and the channel button after the panel should have closed, as a late event
    // would. The 77 is a marker that must not turn up in any remaining filter step.
    frame->tbFilterLabOption[0]->SetPosition(77);
    frame->tbFilterLabOption_Change(frame->tbFilterLabOption[0]);
    frame->toolbarFilterLabChannel_Click(frame->toolbutFilterLabChannel[1]);
    EXPECT_FALSE(OptionsPanel()->isVisible());
    EXPECT_EQ(frame->LabCommand, nullptr);
    EXPECT_EQ(frame->LabOption, nullptr);
    auto* chain = static_cast<cFilterLabChain*>(window->ExecuteCommand(kCmdGetList));
    for (auto* e = chain ? chain->GetHead() : nullptr; e; e = e->next) {
      if (e->item->type == kFilterLabFilter) {
        EXPECT_NE(static_cast<cFilterLabCommandFilter*>(e->item)->values.Value[0], 77);
      }
    }
  }
}

// Ids of the commands run, in order. It is global because the engine creates the command objects
// itself, and it has to be cleared before each measured call.
std::vector<int32_t> g_ran;

// Replaces a command by one that only notes its id. It returns the address of a static value, so
// the caller gets a non-null result that outlives the call.
class RecordingCommand : public CCommandTemplate {
 public:
  using CCommandTemplate::CCommandTemplate;
  CommandResult Execute(s_CommandParams*) override {
    g_ran.push_back(GetId());
    static int32_t ok = 1;
    return &ok;
  }
};

// After a zoom or scroll the shown filter preview is rendered again: the options panel's filter
// (command 17), or the Filter Lab's chain (66 on and off around the view, 207, then 210).
TEST_F(FilterLabEditorTest, RefreshPreviewRendersTheShownPreviewAgain) {
  Show();
  NewImage();
  for (int32_t id : {17, 66, 207, 210}) {
    gEngine->GetCommandManager()->Install(
        id, [](int32_t cid, CTavrixOzm* e) -> CCommandTemplate* { return new RecordingCommand(cid, e); });
  }
  g_ran.clear();
  // No preview is shown yet, so nothing may run and the result is 0.
  EXPECT_EQ(window->RefreshPreview(), 0);
  EXPECT_TRUE(g_ran.empty());

  window->frameMainRight->ShowFilterOptions(27);
  window->frameMainRight->gbFiltriOptions->show();
  window->SetToolMode(130, 0);
  // Opening the options and changing the tool mode may run commands of their own; clearing here
  // leaves only those of RefreshPreview.
  g_ran.clear();
  EXPECT_EQ(window->RefreshPreview(), 1);
  EXPECT_EQ(g_ran, (std::vector<int32_t>{17}));
  EXPECT_EQ(window->GetToolMode(), 0);
  // Hidden again so that the next check reaches the Filter Lab's preview and not this panel's.
  window->frameMainRight->gbFiltriOptions->hide();

  window->WorkspaceButton(wsFilterLab)->setChecked(true);
  g_ran.clear();
  EXPECT_EQ(window->RefreshPreview(), 1);
  EXPECT_EQ(g_ran, (std::vector<int32_t>{66, 66, 207, 210}));

  window->WorkspaceButton(wsHelperLab)->setChecked(true);
  g_ran.clear();
  EXPECT_EQ(window->RefreshPreview(), 0);
  EXPECT_TRUE(g_ran.empty());
}

TEST_F(FilterLabEditorTest, AlbumOptionsWithoutAnAlbumShowNothing) {
  Show();
  TframeMainRight* frame = window->frameMainRight;
  // The address serves only as a non-null pointer that belongs to no album filter. The later calls
  // must then cope with having neither an option record nor a step.
  int marker = 0;
  frame->ShowAlbumFilterOptions(&marker);
  EXPECT_EQ(frame->LabOption, nullptr);
  EXPECT_EQ(frame->LabCommand, nullptr);
  frame->tbFilterLabOption[0]->SetPosition(5);
  frame->tbFilterLabOption_Change(frame->tbFilterLabOption[0]);
  frame->TakeAllLabOptions();
  EXPECT_TRUE(frame->tbFilterLabOption[0]->isHidden());
}

// The standard scripts the program folder gets are listed and load into their chains.
TEST_F(FilterLabEditorTest, StandardScriptsLoad) {
  const std::string standard = folder.Path() + "resource/filterlab/standard/";
  // The scripts must be in place before Show(), because the list is filled without a separate call
  // to load it.
  fs::create_directories(standard);
  for (const auto& entry : fs::directory_iterator(TVX_STANDARD_SCRIPTS_DIR)) {
    fs::copy_file(entry.path(), standard + entry.path().filename().string());
  }
  Show();
  NewImage();
  TframeMainRight* frame = window->frameMainRight;
  ASSERT_EQ(frame->cbFilterLabScript->count(), 4);
  const struct {
    const char* name;
    std::vector<int> kinds;
  } expected[] = {{"Dreamy overlay", {1, 1, 4}},
                  {"Negative band", {1, 1, 2, 4}},
                  {"Old photo glow", {1, 2, 4}},
                  {"Soft night", {1, 1, 2, 4}}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(frame->cbFilterLabScript->itemText(i).toStdString(), expected[i].name);
    frame->cbFilterLabScript->setCurrentIndex(i);
    frame->cbFilterLabScriptChange();
    EXPECT_EQ(frame->stFilterLab_Auth->Caption().toStdString(), "Tavrix");
    EXPECT_FALSE(frame->memoFilterLab_Desc->toPlainText().isEmpty());
    // Each load replaces the whole chain; if steps were added instead, the kinds would match only
    // for the first script.
    frame->butFilterLab_LoadClick();
    EXPECT_EQ(Kinds(), expected[i].kinds);
  }
  // The last script loaded is still in the chain. Its kinds 1, 1, 2, 4 make step 2 a filter and
  // step 3 a mask, which the casts rely on.
  EXPECT_EQ(static_cast<cFilterLabCommandFilter*>(Step(2))->filter, 10);  // soft night
  EXPECT_EQ(static_cast<cFilterLabCommandMask*>(Step(3))->combination, 7);
}

// On a real display (run by app_smoke_screenshot under xvfb-run): open a photo, build a two-step chain
// by drops, Apply shows the negative on the screen, Undo brings the photo back.
TEST_F(FilterLabEditorTest, ScreenshotOfAChainBuiltByDrops) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a display (run by app_smoke_screenshot)";
  QImage photo(800, 600, QImage::Format_RGB32);
  photo.fill(QColor(0xD0, 0x30, 0x20));
  const std::string path = folder.Path() + "photo.png";
  ASSERT_TRUE(photo.save(QString::fromStdString(path), "PNG"));
  Show();
  window->timerTimerTimer();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  files = {path};
  window->mnuFileLoadClick(nullptr);
  ASSERT_EQ(window->GetDocumentName(), path);
  window->WorkspaceButton(wsFilterLab)->setChecked(true);

  ASSERT_TRUE(Drop(window->imgCommandFiltri, Slot(1)));
  // The first step keeps the filter "none" and the second becomes the negative, so the result is a
  // single inversion.
  ASSERT_TRUE(Drop(window->imgCommandFiltri, Slot(2)));
  FilterList(1)->setCurrentIndex(window->FindLabFilterPosition(19));
  window->cbFilterLab_OzmChange(FilterList(1));
  window->butFilterLab_ApplyClick();
  window->RefreshView(1);
  QTest::qWait(200);
  auto centre = [this] {
    const QImage screen = window->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const s_ViewRect& shown = window->GetViewRect();
    // Finds the middle of the shown image on the screen: the view's offset is subtracted and half
    // its size added. With x0 at -100 and a width of 800 that is 500 in the widget. The grabbed
    // picture counts device pixels, hence the scaling by its ratio.
    const QPoint at = window->imgMain->mapToGlobal(QPoint(-shown.x0 + shown.w / 2, -shown.y0 + shown.h / 2));
    const qreal ratio = screen.devicePixelRatio();
    return QColor(screen.pixel(static_cast<int>(at.x() * ratio), static_cast<int>(at.y() * ratio)));
  };
  // Checks the image data exactly, with bytes in the order blue, green, red: 0xD0 is 208, so red
  // becomes 47.
  const uint8_t* pixel = Image()->GetPixelPtr(400, 300);
  EXPECT_EQ(pixel[2], 255 - 0xD0);
  EXPECT_EQ(pixel[1], 255 - 0x30);
  EXPECT_EQ(pixel[0], 255 - 0x20);
  QColor seen = centre();
  // The screen may differ slightly from the data, so 40 levels are allowed. Red is 47 in the
  // negative and 208 in the photo, too far apart for the tolerance to confuse them.
  EXPECT_NEAR(seen.red(), 255 - 0xD0, 40);
  EXPECT_NEAR(seen.green(), 255 - 0x30, 40);

  window->ExecuteCommand(kCmdUndo);
  window->RefreshView(1);
  QTest::qWait(200);
  EXPECT_EQ(Image()->GetPixelPtr(400, 300)[2], 0xD0);
  seen = centre();
  EXPECT_NEAR(seen.red(), 0xD0, 40);
  EXPECT_NEAR(seen.green(), 0x30, 40);
}

}  // namespace
