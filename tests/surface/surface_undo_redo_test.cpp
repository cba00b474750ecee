/*
 * Drives CSurfaceUndoRedo through its three ways of adding a state: whole buffers with
 * PushSurface, a slot the caller fills with PushState, and rectangle patches with PushRectPatch.
 * Whole-buffer states are told apart by name or byte value. A patch state shares the buffer of the
 * state before it, so those tests compare that buffer's pixels after Undo and Redo. Reset supplies
 * the first state, except in the last test, which runs without it. Buffers are handed over as raw
 * pointers and not deleted here.
 */
#include "surface/surface_undo_redo.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording_ui.h"
#include "surface/copy_rect.h"
#include "surface/surface_data.h"
#include "surface_fixtures.h"

namespace {

using tvx::test::MakePattern;
using tvx::test::Pixels;

// Blue, green and red get the same value, so byte 0 of a row is enough to tell which push a buffer
// came from.
CSurfaceData* NewBuffer(uint8_t value) {
  auto* s = new CSurfaceData(4, 3, 4, CMemManager::ModeRam);
  s->Fill(value, value, value, 255);
  return s;
}

std::string CurrentName(const CSurfaceUndoRedo& h) { return h.GetCurrentState()->name; }

std::vector<std::string> Names(const CSurfaceUndoRedo& h) {
  std::vector<std::string> out;
  for (auto* e = h.GetStates().GetHead(); e; e = e->next) out.push_back(e->item->name);
  return out;
}

// Saves the rectangle's pixels into a patch, pushes it, then "paints" the rectangle with `value`.
void Stroke(CSurfaceUndoRedo& h, s_ViewRect r, uint8_t value) {
  CSurfaceData* image = *h.GetCurrent();
  s_ViewRect n = r;
  n.Normalise();
  // The old pixels must be copied before the Fill below, since the patch is what Undo puts back.
  // The rectangle goes to PushRectPatch as the caller gave it, so the history has to sort its
  // corners itself.
  auto* patch = new CSurfaceData(n.w, n.h, 4, CMemManager::ModeRam);
  patch->GetCopyRect()->Copy(0, 0, *image, n.x0, n.y0, n.w, n.h);
  h.PushRectPatch(patch, r);
  // Fill takes red first while a pixel stores red at byte 2, so a stroke with value 7 leaves 9, 8,
  // 7 in bytes 0 to 2.
  image->Fill(value, value + 1, value + 2, 255, n);
}

TEST(SurfaceUndoRedo, ThirtyLevelsKeepThirtyOneStatesWithRunningNames) {
  CSurfaceUndoRedo h(30);
  *h.Reset(6, nullptr, nullptr) = NewBuffer(0);
  EXPECT_EQ(h.GetCurrentState()->flags, 6);
  for (int n = 1; n <= 35; ++n) {
    h.PushSurface(NewBuffer(uint8_t(n)));
    // The limit counts undo steps, not states: the count is 2 after the first push, 31 after the
    // thirtieth, and then stays there.
    EXPECT_EQ(h.GetCount(), std::min(n + 1, 31)) << n;
    EXPECT_EQ(h.GetCurrentState()->flags, 1);
  }
  EXPECT_EQ(CurrentName(h), " Surface 35");
  EXPECT_EQ(Names(h).front(), " Surface 5");  // "Init" went with the 31st push
  int undone = 0;
  while (h.Undo() == 1) ++undone;
  EXPECT_EQ(undone, 30);
  EXPECT_EQ(h.IsAtOldest(), 1);
  EXPECT_EQ(CurrentName(h), " Surface 5");
  EXPECT_EQ(h.GetPrevious(), nullptr);
}

TEST(SurfaceUndoRedo, UndoAtTheFirstStateAndRedoAtTheLastChangeNothing) {
  CSurfaceUndoRedo h(30);
  CSurfaceData** slot = h.Reset(6, nullptr, nullptr);
  *slot = NewBuffer(1);
  EXPECT_EQ(h.Undo(), 0);
  EXPECT_EQ(h.Undo(), 0);
  EXPECT_EQ(CurrentName(h), "Init");
  EXPECT_EQ(h.GetCurrent(), slot);
  EXPECT_EQ(h.Redo(), 1);  // stays, reports the newest state
  EXPECT_EQ(h.IsAtNewest(), 1);
  EXPECT_EQ(CurrentName(h), "Init");
}

TEST(SurfaceUndoRedo, PushAfterUndoDropsTheRedoBranch) {
  CSurfaceUndoRedo h(30);
  *h.Reset(6, "Loaded", nullptr) = NewBuffer(0);
  h.PushSurface(NewBuffer(1));
  h.PushSurface(NewBuffer(2));
  ASSERT_EQ(h.Undo(), 1);
  EXPECT_EQ((*h.GetCurrent())->GetRowPtr(0)[0], 1);
  h.PushSurface(NewBuffer(3));
  // The number in a name keeps running after Undo, so the state that replaces Surface 2 is Surface
  // 3.
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Loaded", " Surface 1", " Surface 3"}));
  EXPECT_EQ(h.Redo(), 1);
  EXPECT_EQ((*h.GetCurrent())->GetRowPtr(0)[0], 3);
  ASSERT_EQ(h.Undo(), 1);
  EXPECT_EQ((*h.GetPrevious())->GetRowPtr(0)[0], 0);
}

TEST(SurfaceUndoRedo, PatchesRestoreTheirRectangleExactly) {
  CSurfaceUndoRedo h(30);
  *h.Reset(6, nullptr, nullptr) = MakePattern(7, 5).release();
  // A second full buffer keeps the first state's buffer apart from the one being patched, so going
  // back twice crosses a patch step and then a buffer step.
  h.PushSurface(MakePattern(7, 5).release());
  CSurfaceData* image = *h.GetCurrent();
  const auto before = Pixels(*image);
  Stroke(h, {5, 3, 1, 1, 0, 0}, 200);  // corners given reversed
  // Width and height come from the sorted corners, 5 - 1 = 4 and 3 - 1 = 2, replacing the zeros
  // passed in.
  EXPECT_EQ(h.GetCurrentState()->rect, (s_ViewRect{1, 1, 5, 3, 4, 2}));
  EXPECT_TRUE(h.GetCurrentState()->flags & CSurfaceUndoRedo::kFlagPatch);
  EXPECT_EQ(*h.GetCurrent(), image);  // shared, not copied
  EXPECT_EQ(*h.GetPrevious(), image);
  const auto after = Pixels(*image);
  ASSERT_NE(before, after);

  ASSERT_EQ(h.Undo(), 1);
  EXPECT_EQ(Pixels(*image), before);
  ASSERT_EQ(h.Redo(), 1);
  EXPECT_EQ(Pixels(*image), after);
  // Back past the patch to the first state and forward again.
  ASSERT_EQ(h.Undo(), 1);
  // This step moves to the first state's own buffer; the patched image must keep its pixels from
  // before the stroke while it is not current.
  ASSERT_EQ(h.Undo(), 1);
  EXPECT_EQ(h.Undo(), 0);
  EXPECT_EQ(Pixels(*image), before);
  ASSERT_EQ(h.Redo(), 1);
  ASSERT_EQ(h.Redo(), 1);
  EXPECT_EQ(Pixels(*image), after);
  EXPECT_EQ(h.IsAtNewest(), 1);
}

// When a patch state has become the first state, undo cannot step back; it must not swap the
// patch either, or the stroke would vanish while the history still counts it as done.
TEST(SurfaceUndoRedo, UndoAtAFirstPatchStateLeavesThePixels) {
  for (bool byLimit : {false, true}) {
    SCOPED_TRACE(byLimit ? "oldest dropped by the limit" : "ClearOthers");
    // A limit of 1 leaves room for two states, so the second stroke pushes the first state out and
    // a patch becomes the oldest.
    CSurfaceUndoRedo h(byLimit ? 1 : 30);
    *h.Reset(6, nullptr, nullptr) = MakePattern(6, 6).release();
    CSurfaceData* image = *h.GetCurrent();
    Stroke(h, {0, 0, 3, 3, 3, 3}, 50);
    const auto firstStroke = Pixels(*image);
    // Overlaps the first stroke at pixel (2, 2), so undoing this one has to bring back the first
    // stroke's colour there, not the pattern.
    Stroke(h, {2, 2, 5, 6, 3, 4}, 90);
    const auto secondStroke = Pixels(*image);
    if (!byLimit) {
      ASSERT_EQ(h.Undo(), 1);
      h.ClearOthers();
      ASSERT_EQ(h.GetCount(), 1);
    } else {
      ASSERT_EQ(h.GetCount(), 2);  // the "Init" state was dropped
      ASSERT_EQ(h.Undo(), 1);
    }
    EXPECT_EQ(Pixels(*image), firstStroke);
    EXPECT_EQ(h.Undo(), 0);
    EXPECT_EQ(Pixels(*image), firstStroke);
    EXPECT_EQ(h.Undo(), 0);
    EXPECT_EQ(Pixels(*image), firstStroke);
    EXPECT_EQ(h.Redo(), 1);
    // After ClearOthers there is no second stroke left to redo, yet Redo still returns 1 because
    // the current state is the newest.
    EXPECT_EQ(Pixels(*image), byLimit ? secondStroke : firstStroke);
  }
}

TEST(SurfaceUndoRedo, ClearOthersKeepsOnlyTheCurrentStateAndItsBuffer) {
  CSurfaceUndoRedo h(30);
  *h.Reset(6, nullptr, nullptr) = NewBuffer(0);
  for (int i = 1; i <= 4; ++i) h.PushSurface(NewBuffer(uint8_t(i)));
  ASSERT_EQ(h.Undo(), 1);
  ASSERT_EQ(h.Undo(), 1);
  // The current state has two older and two newer neighbours here, so both directions are cleared.
  h.ClearOthers();
  EXPECT_EQ(h.GetCount(), 1);
  EXPECT_EQ(CurrentName(h), " Surface 2");
  EXPECT_EQ((*h.GetCurrent())->GetRowPtr(0)[0], 2);

  // A current patch state shares its buffer with the state before; that buffer survives.
  Stroke(h, {0, 0, 2, 2, 2, 2}, 7);
  CSurfaceData* image = *h.GetCurrent();
  h.ClearOthers();
  EXPECT_EQ(h.GetCount(), 1);
  EXPECT_EQ(*h.GetCurrent(), image);
  EXPECT_EQ(image->GetRowPtr(0)[2], 7);  // R
}

TEST(SurfaceUndoRedo, AnEmptyStateFallsBackToTheLastBufferWithAWarning) {
  tvx::test::RecordingUi ui;
  CSurfaceUndoRedo h(30);
  *h.Reset(6, nullptr, nullptr) = NewBuffer(4);
  CSurfaceData** empty = h.PushState();
  EXPECT_EQ(h.PushState(), empty);  // an empty state is reused, not stacked
  EXPECT_EQ(h.GetCount(), 2);
  CSurfaceData** slot = h.GetCurrent();
  ASSERT_NE(*slot, nullptr);
  EXPECT_EQ((*slot)->GetRowPtr(0)[0], 4);
  // Exactly one box: GetCurrent warned, and neither PushState call did.
  EXPECT_EQ(ui.boxes, (std::vector<std::string>{"WARNIG:  UNDO/REDO MEMORY ERROR"}));
}

TEST(SurfaceUndoRedo, WithoutResetTheSlotsAreEmptyAndNothingLeaks) {
  CSurfaceUndoRedo h(30);
  // The slot pointer itself is valid even without a state; what it holds is null.
  EXPECT_EQ(*h.GetCurrent(), nullptr);
  EXPECT_EQ(h.Undo(), 0);
  EXPECT_EQ(h.Redo(), 0);
  *h.PushState() = NewBuffer(1);  // current, outside the list
  EXPECT_EQ(h.GetCount(), 0);
  // The patch state enters the list although the buffer it shares belongs to a state that is not
  // in it.
  Stroke(h, {0, 0, 1, 1, 1, 1}, 9);  // shares that buffer
  EXPECT_EQ(h.GetCount(), 1);
  EXPECT_EQ((*h.GetCurrent())->GetRowPtr(0)[2], 9);  // R
}

}  // namespace
