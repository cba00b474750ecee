// The command bus: the registry and its table, the dispatcher's busy flag and guards, the executors'
// modified flags, recording and discarding, and the project commands sent through it.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/command_manager.h"
#include "engine/command_table.h"
#include "engine/command_template.h"
#include "engine/project_commands.h"
#include "engine/tavrix_ozm.h"
#include "engine/tavrix_undo_redo.h"
#include "engine_fixtures.h"
#include "formats/fixtures.h"
#include "formats/format_codes.h"
#include "surface/global_param.h"
#include "support/recording_ui.h"
#include "surface/surface_undo_redo.h"
#include "surface/surface_data.h"

namespace {

using tvx::test::EngineTest;
using tvx::test::Pixel;

// What the test commands saw and how often they were deleted.
struct Trace {
  // Counts runs by the registry's own instances and by their clones alike, because both are the
  // same class writing to one global trace.
  int executed = 0;
  int deleted = 0;
  // Project and album flags ORed together while Execute runs, so a test can tell that a flag was
  // set before the run and not after it.
  uint32_t modifiedSeen = 0;
  // Starts at -1, as busySeen does, so a pump that did not happen differs from an answer of 0 or
  // 1.
  int32_t innerRejected = -1;
  int32_t busySeen = -1;
};
// Global because the registry and the history create and delete the commands, which leaves a test
// no instance of its own to ask. The fixture's constructor resets it for each test.
Trace g_trace;

// A command for the tests: recorded or not, modifying or not, and what its Execute does.
enum Behaviour { kReturnOne, kReturnZero, kDiscard, kThrow, kReenter };

// The behaviour is a template argument and not a constructor argument, since a factory passes on
// just an id and an engine. Each combination is therefore a type of its own.
template <int Undoable, int Modifying, Behaviour B>
class TestCommand : public CCommandTemplate {
 public:
  TestCommand(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlags(Undoable, Modifying); }
  // Counts the shared instance in a slot as well as clones, so the tests compare against a
  // baseline taken before the sends and not against zero.
  ~TestCommand() override { ++g_trace.deleted; }
  CommandResult Execute(s_CommandParams*) override {
    // Static, so the returned pointer stays readable after the clone that produced it has been
    // deleted, as happens on a discard.
    static int32_t cell;
    ++g_trace.executed;
    g_trace.modifiedSeen = engine->IsProjectModified() | engine->IsAlbumModified();
    // Set before the switch, so every behaviour except kReturnZero that returns at all hands back
    // a non-null pointer to 1.
    cell = 1;
    switch (B) {
      case kReturnZero: cell = 0; break;
      case kDiscard: discarded = 1; break;
      case kThrow: throw std::runtime_error("no storage");
      // Pumps while the dispatcher is still inside this command; with ReenteringUi in place, its
      // PumpMessages then sends further commands into the same engine.
      case kReenter: PumpMessagesCheckEsc(); break;
      default: break;
    }
    return &cell;
  }
};

template <class T>
CommandFactory Factory() {
  return &MakeCommand<T>;
}

// During a pump, a window handler sends a command and asks whether the engine is busy.
class ReenteringUi : public tvx::test::RecordingUi {
 public:
  explicit ReenteringUi(CTavrixOzm* e) : engine_(e) {}
  int PumpMessages() override {
    // The busy query is the one command expected to be answered in the middle of another, so its
    // result can be read without a null check.
    s_CommandParams query;
    query.id = kBusyQueryId;
    g_trace.busySeen = *static_cast<int32_t*>(engine_->ExecuteCommand(&query));
    s_CommandParams inner;
    inner.id = kCmdGetViewProjectFlags;
    // Null alone would not show why the command did not run, as the image and album guards give
    // null too. The rejected field tells a busy refusal apart, and it is kept for the test to
    // check.
    EXPECT_EQ(engine_->ExecuteCommand(&inner), nullptr);
    g_trace.innerRejected = inner.rejected;
    return 0;
  }

 private:
  CTavrixOzm* engine_;
};

class DispatchTest : public EngineTest {
 protected:
  DispatchTest() { g_trace = Trace{}; }

  // The parameters live on this stack frame, so rejected is copied to lastRejected before they go.
  // Each Send overwrites it, including a busy query sent in between.
  CommandResult Send(int32_t id, void* p1 = nullptr, void* p2 = nullptr) {
    s_CommandParams p;
    p.id = id;
    p.p1 = p1;
    p.p2 = p2;
    CommandResult r = engine->ExecuteCommand(&p);
    lastRejected = p.rejected;
    return r;
  }
  // Maps a null result to INT32_MIN, so a comparison with an expected status fails cleanly instead
  // of reading through null. Use it just for commands whose result points to at least four
  // readable bytes.
  static int32_t Value(CommandResult r) { return r ? *static_cast<int32_t*>(r) : INT32_MIN; }
  CCommand_CommandManager& Registry() { return *engine->GetCommandManager(); }

  int32_t lastRejected = 0;
};

TEST(CommandTable, EveryIdOnceWithItsGroup) {
  int recorded = 0, modifying = 0, lines = 0, previous = -1;
  for (const s_CommandTableLine& line : CommandTable()) {
    ++lines;
    // Strictly rising ids prove both the order and that no id occurs twice; the start at -1 lets
    // an id of 0 pass.
    EXPECT_GT(line.id, previous);
    previous = line.id;
    EXPECT_EQ(FindCommandLine(line.id), &line);
    EXPECT_EQ(std::string(line.className).rfind("CCommand_", 0), 0u) << line.id;
    recorded += line.group & kRecorded ? 1 : 0;
    modifying += line.group & kModifying ? 1 : 0;
  }
  // The three totals pin the table: adding or removing a line, or changing its group, must be
  // matched here.
  EXPECT_EQ(lines, 214);
  EXPECT_EQ(recorded, 56);
  EXPECT_EQ(modifying, 65);
  for (int id : {-1, 0, 4, 222, 282, 283, 284, INT_MAX}) EXPECT_EQ(FindCommandLine(id), nullptr) << id;
}

TEST_F(DispatchTest, RegistryHoldsEveryBuiltCommandInItsSlot) {
  tvx::test::RecordingUi ui;
  // A second registry beside the engine's own, so the installs further down leave the engine's
  // slots alone.
  CCommand_CommandManager registry(engine.get());
  registry.InitCommands();
  EXPECT_TRUE(ui.boxes.empty());
  int built = 0;
  for (int id = 0; id < kCommandSlots; ++id) {
    CCommandTemplate* c = registry.GetCommand(id);
    const s_CommandTableLine* line = FindCommandLine(id);
    if (!c) {
      // An empty slot is right in two cases: the id has no table line, or its line has no factory.
      EXPECT_TRUE(!line || !line->factory) << id;
      continue;
    }
    ++built;
    ASSERT_NE(line, nullptr) << id;
    EXPECT_EQ(c->GetId(), id);
    EXPECT_STREQ(c->GetName(), line->className);
    EXPECT_EQ(c->IsUndoable(), line->group & kRecorded ? 1 : 0) << id;
    EXPECT_EQ(c->IsRecordable(), c->IsUndoable()) << id;
    EXPECT_EQ(c->IsModifying(), line->group & kModifying ? 1 : 0) << id;
    EXPECT_EQ(c->IsReserved(), 0);
    EXPECT_EQ(c->IsDiscarded(), 0);
    EXPECT_EQ(c->GetEngine(), engine.get());
    // Only recorded ids are cloned, each time afresh.
    std::unique_ptr<CCommandTemplate> clone(registry.CreateCommand(id));
    if (line->group & kRecorded) {
      ASSERT_NE(clone, nullptr) << id;
      EXPECT_NE(clone.get(), c);
    } else {
      EXPECT_EQ(clone, nullptr) << id;
    }
  }
  // The loop above checks slot by slot; comparing totals also catches a line with a factory whose
  // id lies outside the slots.
  int withFactory = 0;
  for (const s_CommandTableLine& line : CommandTable()) withFactory += line.factory != nullptr;
  EXPECT_EQ(built, withFactory);
  for (int id : {-5, 284, 1 << 24}) {
    EXPECT_EQ(registry.GetCommand(id), nullptr);
    EXPECT_EQ(registry.CreateCommand(id), nullptr);
  }

  // A recorded command gets a new instance for every clone, never the shared one.
  registry.Install(15, Factory<TestCommand<1, 1, kReturnOne>>());
  // CreateCommand hands ownership to the caller, hence the unique_ptr; GetCommand returns an
  // instance the registry keeps.
  std::unique_ptr<CCommandTemplate> a(registry.CreateCommand(15)), b(registry.CreateCommand(15));
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(a.get(), registry.GetCommand(15));
  EXPECT_EQ(a->GetId(), 15);

  // A command in a slot of another id is reported, once per slot.
  registry.Install(9, [](int32_t, CTavrixOzm* e) -> CCommandTemplate* { return new CCommand_UnitChange(26, e); });
  // Slot 15 was replaced too, but its command carries id 15. Comparing the whole list shows that
  // slot 9 is the sole one reported.
  registry.CheckCommandInit();
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"comand 9 != 26 : CheckCommandInit"});
}

TEST_F(DispatchTest, BusyQueryAndGuards) {
  CommandResult busy = Send(kBusyQueryId);
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(Value(busy), 0);
  // The query returns the same cell every time, so the pointer kept in busy can be read again
  // later to see the current state without another send.
  EXPECT_EQ(Send(kBusyQueryId), busy);

  struct Case {
    int32_t id;
    bool runs;  // without an image and without an album
  } cases[] = {{-1, false}, {INT_MIN, false}, {284, false}, {100000, false}, {0, false},
               {7, false},  {26, false},      {15, false},  {35, false},     {241, false},
               {228, false}, {222, false},    {282, false}, {12, true}};
  for (const Case& c : cases) {
    CommandResult r = Send(c.id);
    EXPECT_EQ(r != nullptr, c.runs) << c.id;
    // These nulls come from the guards or from an id without a command, not from the busy check,
    // so rejected stays 0.
    EXPECT_EQ(lastRejected, 0) << c.id;
    // Read through the kept pointer: a refused command must not leave the engine marked busy, or
    // later commands would be refused.
    EXPECT_EQ(Value(busy), 0) << c.id;
  }
  // None of the refused ids may have marked the project, although modifying ones do so before they
  // run.
  EXPECT_EQ(engine->IsProjectModified(), 0u);
  uint16_t flags = 7;
  Send(kCmdSetViewProjectFlags, &flags);  // 11 runs without an image too
  EXPECT_EQ(engine->GetViewProjectFlags(), 7);

  // New and load album pass the album guard; without their classes they give null.
  Registry().Install(226, Factory<TestCommand<0, 1, kReturnOne>>());
  EXPECT_NE(Send(226), nullptr);
  EXPECT_EQ(engine->IsAlbumModified(), 1u);
  EXPECT_EQ(engine->IsProjectModified(), 0u);
  EXPECT_EQ(Send(227), nullptr);
}

TEST_F(DispatchTest, EdgesOfTheAlbumRangeNeedAnImageAndGoToTheAlbumExecutor) {
  for (int32_t id : {222, 282}) Registry().Install(id, Factory<TestCommand<0, 1, kReturnOne>>());
  // No image is open yet, so the installed command must not be reached; the executed count of 0
  // confirms that the null came from the guard.
  EXPECT_EQ(Send(222), nullptr);
  EXPECT_EQ(g_trace.executed, 0);
  OpenPattern(4, 4);
  for (int32_t id : {222, 282}) {
    EXPECT_NE(Send(id), nullptr) << id;
    EXPECT_EQ(engine->IsAlbumModified(), 1u);
    EXPECT_EQ(engine->IsProjectModified(), 0u);
  }
  EXPECT_EQ(g_trace.executed, 2);
}

TEST_F(DispatchTest, ModifiedFlagIsSetBeforeTheRunWhateverTheOutcome) {
  // A failed open still marks the project.
  const std::string missing = folder.Path() + "missing.png";
  EXPECT_EQ(Value(Send(kCmdNewProject, const_cast<char*>(missing.c_str()))), FMT_ERR_OPEN);
  EXPECT_EQ(engine->IsProjectModified(), 1u);

  // Replaces the engine with a fresh one holding a 3 x 3 image. The old engine is destroyed first,
  // so the two do not exist at the same time. Commands installed earlier go with it and must be
  // installed again.
  auto fresh = [&] {
    engine = nullptr;
    engine = std::make_unique<CTavrixOzm>(s_TavrixFont{});
    OpenPattern(3, 3);  // opening marks nothing: the engine's own call, not a command
  };
  fresh();
  EXPECT_EQ(engine->IsProjectModified(), 0u);
  Registry().Install(40, Factory<TestCommand<1, 1, kReturnZero>>());
  EXPECT_EQ(Value(Send(40)), 0);
  // The trace was filled inside Execute, so 1 here means the flag was already up before the
  // command returned its 0.
  EXPECT_EQ(g_trace.modifiedSeen, 1u);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 1);  // a failed recorded command is still recorded

  // Save: a status of 1 clears the flag, any other leaves it.
  Registry().Install(kCmdSavePrj, Factory<TestCommand<0, 0, kReturnZero>>());
  Send(kCmdSavePrj);
  // The flag is still up from command 40; the save returned 0 and so must not clear it.
  EXPECT_EQ(engine->IsProjectModified(), 1u);
  Registry().Install(kCmdSavePrj, Factory<TestCommand<0, 0, kReturnOne>>());
  Send(kCmdSavePrj);
  EXPECT_EQ(engine->IsProjectModified(), 0u);
  Send(kCmdGetViewProjectFlags);  // not modifying
  EXPECT_EQ(engine->IsProjectModified(), 0u);
}

TEST_F(DispatchTest, RecordingDiscardingAndDepth) {
  OpenPattern(3, 3);
  Registry().Install(41, Factory<TestCommand<1, 1, kDiscard>>());
  const int deletedBefore = g_trace.deleted;
  // Execute returned a pointer to 1, yet the sender gets null: the result of a discarded command
  // is dropped with its clone.
  EXPECT_EQ(Send(41), nullptr);
  EXPECT_EQ(g_trace.executed, 1);
  EXPECT_EQ(g_trace.deleted, deletedBefore + 1);  // the clone, at once
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 0);
  // Discarding removes the record but not the modified mark, which was set before the run.
  EXPECT_EQ(engine->IsProjectModified(), 1u);

  Registry().Install(42, Factory<TestCommand<1, 1, kReturnOne>>());
  // The history holds 30 records. 31 sends make 31 clones, so one falls out; with the discarded
  // clone of 41 that gives two deletions since the baseline.
  for (int i = 0; i < 31; ++i) EXPECT_EQ(Value(Send(42)), 1);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 30);
  EXPECT_EQ(g_trace.deleted, deletedBefore + 2);  // the oldest clone
  // The history owns a clone, so deleting an old record cannot take the shared instance out of its
  // slot.
  EXPECT_NE(engine->GetPhotoHistory()->GetCurrent(), Registry().GetCommand(42));
}

TEST_F(DispatchTest, AThrowingCommandLeavesTheBusUsable) {
  OpenPattern(3, 3);
  Registry().Install(45, Factory<TestCommand<1, 1, kThrow>>());
  Registry().Install(46, Factory<TestCommand<0, 1, kThrow>>());
  const int deletedBefore = g_trace.deleted;
  for (int32_t id : {45, 46}) {
    s_CommandParams p;
    p.id = id;
    EXPECT_THROW(engine->ExecuteCommand(&p), std::runtime_error) << id;
    // The busy flag must be cleared while the exception unwinds too; otherwise the second id in
    // this loop would be refused instead of throwing.
    EXPECT_EQ(Value(Send(kBusyQueryId)), 0);
  }
  // Command 45 is recorded and ran as a clone, which is deleted on the throw. Command 46 ran as
  // the shared instance, which stays in its slot, so the count rises by one and not two.
  EXPECT_EQ(g_trace.deleted, deletedBefore + 1);  // the unrecorded clone
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 0);
  EXPECT_NE(Send(kCmdGetViewProjectFlags), nullptr);
  EXPECT_EQ(lastRejected, 0);
}

TEST_F(DispatchTest, ACommandFromAPumpedMessageIsRefused) {
  ReenteringUi ui(engine.get());
  OpenPattern(3, 3);
  Registry().Install(47, Factory<TestCommand<0, 0, kReenter>>());
  // The outer command still finishes with its own result, undisturbed by the refusal inside it.
  EXPECT_EQ(Value(Send(47)), 1);
  EXPECT_EQ(g_trace.busySeen, 1);
  EXPECT_EQ(g_trace.innerRejected, 1);
  EXPECT_EQ(Value(Send(kBusyQueryId)), 0);
}

TEST_F(DispatchTest, ProjectRows) {
  // 3: opaque white of the size, dpi 300, modified.
  int32_t w = 800, h = 600;
  EXPECT_EQ(Value(Send(kCmdNewProjectBlank, &w, &h)), 1);
  EXPECT_EQ(engine->IsProjectModified(), 1u);
  EXPECT_EQ(engine->GetWidth(), 800);
  EXPECT_EQ(engine->GetHeight(), 600);
  EXPECT_EQ(engine->GetDpi(), 300);
  // The last pixel, at width - 1 and height - 1, shows that the fill reaches the far corner.
  EXPECT_EQ(Pixel(*Image()->GetData(), 799, 599), 0xFFFFFFFFu);
  int32_t huge = 70000;
  EXPECT_EQ(Value(Send(kCmdNewProjectBlank, &huge, &h)), kSurfaceNoMemory);
  // The 800 x 600 image from before is gone as well: a blank project that fails for lack of memory
  // leaves no image open.
  EXPECT_EQ(engine->HasImage(), 0);
  EXPECT_EQ(Send(kCmdNewProjectBlank, &w, nullptr), nullptr);

  // 2: from a pixel block, then from a file.
  const uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  s_PixelBlock block{pixels, 2, 2};
  EXPECT_EQ(Value(Send(kCmdNewProject, nullptr, &block)), 1);
  // Pixel (1, 1) starts at byte (1 * 2 + 1) * 4 = 12, holding 13, 14, 15, 16. Read as a
  // little-endian word that is 0x100F0E0D.
  EXPECT_EQ(Pixel(*Image()->GetData(), 1, 1), 0x100F0E0Du);
  const std::string png = folder.Path() + "saved.png";
  EXPECT_EQ(Value(Send(kCmdSaveImage, const_cast<char*>(png.c_str()))), 1);
  EXPECT_EQ(Value(Send(kCmdNewProject, const_cast<char*>(png.c_str()))), 1);
  // The same word after saving and reopening shows that the PNG round trip keeps the colour bytes
  // even under the low alpha of 0x10.
  EXPECT_EQ(Pixel(*Image()->GetData(), 1, 1), 0x100F0E0Du);
  const std::string odd = folder.Path() + "saved.xyz";
  EXPECT_EQ(Value(Send(kCmdSaveImage, const_cast<char*>(odd.c_str()))), FMT_ERR_DISABLED);
  EXPECT_EQ(Send(kCmdSaveImage), nullptr);

  // 11 and 12: the view flags, through the cell's low half.
  uint16_t flags = 0x1234;
  // The setter returns null even when it succeeds, so its effect is checked through the getter.
  EXPECT_EQ(Send(kCmdSetViewProjectFlags, &flags), nullptr);
  EXPECT_EQ(Value(Send(kCmdGetViewProjectFlags)), 0x1234);

  // 26: the measure unit.
  uint8_t unit = kUnitCm;
  EXPECT_EQ(Send(kCmdUnitChange, &unit), nullptr);
  EXPECT_EQ(engine->GetMeasureUnit(), kUnitCm);

  // A new project puts the view flags back to 0.
  EXPECT_EQ(Value(Send(kCmdNewProjectBlank, &w, &h)), 1);
  EXPECT_EQ(Value(Send(kCmdGetViewProjectFlags)), 0);
}

// The contract of recorded pixel commands: one that pushed no pixel state is discarded.
class FlipIfAsked : public CCommandTemplate {
 public:
  FlipIfAsked(int32_t id, CTavrixOzm* e) : CCommandTemplate(id, e) { SetFlags(1, 1); }
  CommandResult Execute(s_CommandParams* params) override {
    // Kept in the command because Undo and Redo run later without parameters and need the layer
    // that was changed.
    undoLayer = engine->GetProject().imageLayer;
    // The mark must be taken before the flip, since DiscardUnlessPushed compares the layer's pixel
    // history against it.
    const s_PixelMark before = MarkPixelState(undoLayer);
    if (params->p1) engine->FlipImage();
    DiscardUnlessPushed(undoLayer, before);
    // Null in both cases, so the test has to look at the history count to tell a recorded run from
    // a discarded one.
    return nullptr;
  }
  void Undo() override { undoLayer->imageSurface->GetHistory()->Undo(); }
  void Redo() override { undoLayer->imageSurface->GetHistory()->Redo(); }
};

TEST_F(DispatchTest, APixelCommandThatPushedNothingIsNotRecorded) {
  OpenPattern(4, 3);
  Registry().Install(40, Factory<FlipIfAsked>());
  int yes = 1;
  Send(40, &yes);
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 1);
  Send(40);  // pushed nothing
  EXPECT_EQ(engine->GetPhotoHistory()->Count(), 1);
  // Redo is expected to bring back this very buffer, not an equal one computed again, which is why
  // the pointers are compared at the end.
  CSurfaceData* flipped = Image()->GetData();
  engine->UndoPhoto();
  EXPECT_EQ(Pixel(*Image()->GetData(), 0, 0), tvx::test::PatternPixel(0, 0));
  engine->RedoPhoto();
  EXPECT_EQ(Image()->GetData(), flipped);
}

}  // namespace
