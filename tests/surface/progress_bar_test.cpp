#include <gtest/gtest.h>

#include "support/recording_ui.h"
#include "surface/progress_bar.h"

namespace {

TEST(ProgressBar, PositionsAreIntegerPercentages) {
  tvx::test::RecordingUi ui;
  CProgressBarFilter p;
  ui.bar.positions.clear();
  const struct { int done, total, position; } cases[] = {{5, 0, 500}, {5, 10, 50}, {1, 3, 33}, {-1, 10, -10},
                                                         {2000000000, 4, 2147483647}};
  for (auto c : cases) {
    p.SetProgress(c.done, c.total);
    if (c.position == 2147483647) {
      EXPECT_EQ(ui.bar.positions.size(), 4u);  // too far out of range to be asked for at all
    } else {
      EXPECT_EQ(ui.bar.positions.back(), c.position) << c.done << "/" << c.total;
    }
  }
}

TEST(ProgressBar, BeginAndEndShowTheBarAndTheHourglass) {
  tvx::test::RecordingUi ui;
  ui.SetCursor(3);
  CProgressBarLoading p;
  p.Begin();
  EXPECT_TRUE(ui.bar.visible);
  EXPECT_EQ(ui.GetCursor(), tvx::os::kCursorHourglass);
  EXPECT_EQ(p.StepAndPump(1, 2), 0);
  ui.escAtPump = 2;
  EXPECT_EQ(p.StepAndPump(2, 2), 1);
  p.End();
  EXPECT_FALSE(ui.bar.visible);
  EXPECT_EQ(ui.GetCursor(), 3);
  EXPECT_EQ(ui.bar.positions.back(), 100);
}

TEST(ProgressBar, WithoutABarNothingIsPumped) {
  tvx::test::RecordingUi ui(false);
  ui.escAtPump = 1;
  CProgressBarFilter p;
  EXPECT_EQ(p.GetBar(), nullptr);
  p.Begin();
  EXPECT_EQ(p.StepAndPump(1, 2), 0);
  p.End();
  EXPECT_EQ(ui.pumps, 0);
}

// Progress objects made under a quiet scope (nested or not) touch neither the bar nor the cursor;
// one made after the scopes end, or under a scope that is off, reports as usual.
TEST(ProgressBar, QuietScopesSilenceTheObjectsMadeUnderThem) {
  tvx::test::RecordingUi ui;
  ui.SetCursor(3);
  auto run = [](CProgressBar& p) {
    p.Begin();
    p.SetProgress(1, 2);
    EXPECT_EQ(p.StepAndPump(2, 2), 0);
    p.End();
  };
  {
    const CQuietProgress outer;
    {
      const CQuietProgress inner;
      CProgressBarLoading p;
      EXPECT_EQ(p.GetBar(), nullptr);
      run(p);
    }
    EXPECT_TRUE(CQuietProgress::Active());
    CProgressBarFilter p;
    ui.SetCursor(4);  // a cursor set while quiet is not put back by End
    run(p);
    EXPECT_EQ(ui.GetCursor(), 4);
  }
  EXPECT_FALSE(CQuietProgress::Active());
  EXPECT_TRUE(ui.bar.calls.empty());
  EXPECT_EQ(ui.pumps, 0);

  const CQuietProgress off(false);
  EXPECT_FALSE(CQuietProgress::Active());
  CProgressBarLoading p;
  p.Begin();
  EXPECT_TRUE(ui.bar.visible);
  EXPECT_EQ(ui.GetCursor(), tvx::os::kCursorHourglass);
  p.End();
  EXPECT_EQ(ui.GetCursor(), 4);
  EXPECT_EQ(ui.bar.calls.front(), "min 0");
}

}  // namespace
