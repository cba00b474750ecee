/*
 * Checks the process-wide settings in GlobalParam and the helpers around them: the worker count,
 * the debug log, the wait cursor, the message pump and file deletion. The settings outlive a test,
 * so a test that changes the worker count ends with it back at 1. Files go to a temporary folder,
 * and the cursor and pump are watched through a RecordingUi.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/os/clock.h"
#include "platform/os/program_folder.h"
#include "platform/os/system_info.h"
#include "support/recording_ui.h"
#include "support/temp_folder.h"
#include "surface/global_param.h"

namespace {

TEST(GlobalParam, WorkerCountIsCappedAtEight) {
  // Zero and negative requests mean one worker per processor, and the cap of 8 applies to that
  // number too.
  const int procs = std::min(tvx::os::ProcessorCount(), 8);
  const struct { int asked, stored; } cases[] = {{0, procs}, {-3, procs}, {1, 1}, {2, 2}, {8, 8}, {16, 8}};
  for (auto c : cases) {
    SetWorkerThreadCount(c.asked);
    EXPECT_EQ(GlobalParam.WorkerThreadCount, c.stored) << c.asked;
  }
  SetWorkerThreadCount(1);
}

TEST(GlobalParam, InitWritesTheDebugLog) {
  tvx::test::TempFolder dir;
  dir.MakeProgramFolder();
  int d, m, y;
  tvx::os::LocalDate(d, m, y);
  InitGlobalParam();
  EXPECT_EQ(GlobalParam.DebugLogPath, dir.Path() + "solvenarLog.log");
  EXPECT_NE(GlobalParam.BlockCopy, nullptr);
  // Binary mode keeps the line ends as written, so line feed before carriage return is compared
  // byte for byte.
  std::ifstream in(GlobalParam.DebugLogPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), std::to_string(d) + " - " + std::to_string(m) + " - " + std::to_string(y) +
                            "\n\r------------ INIT DEBUG\n\r");
  // A second start replaces the log rather than appending to it.
  InitDebugLog();
  std::ifstream again(GlobalParam.DebugLogPath, std::ios::binary);
  std::stringstream text2;
  text2 << again.rdbuf();
  EXPECT_EQ(text2.str(), text.str());
  InitMainUnitGlobals();
  EXPECT_TRUE(GlobalParam.DebugLogPath.empty());
  EXPECT_EQ(GlobalParam.WorkerThreadCount, 1);
}

TEST(GlobalParam, WaitCursorRestoresTheCursorShownBeforeTheFirstCall) {
  tvx::test::RecordingUi ui;
  ui.SetCursor(5);
  SetWaitCursor(1);
  // The second call must not save the hourglass as the cursor to restore. Calls are not counted: a
  // single SetWaitCursor(0) brings back cursor 5.
  SetWaitCursor(1);
  EXPECT_EQ(ui.GetCursor(), tvx::os::kCursorHourglass);
  SetWaitCursor(0);
  EXPECT_EQ(ui.GetCursor(), 5);
}

TEST(GlobalParam, PumpReportsEscFromTheHooks) {
  tvx::test::RecordingUi ui;
  // Esc arrives during the second pump and is reported by that call alone; the third returns 0
  // again.
  ui.escAtPump = 2;
  EXPECT_EQ(PumpMessagesCheckEsc(), 0);
  EXPECT_EQ(PumpMessagesCheckEsc(), 1);
  EXPECT_EQ(PumpMessagesCheckEsc(), 0);
}

TEST(GlobalParam, DeleteFileIfPresent) {
  tvx::test::TempFolder dir;
  std::ofstream(dir.Path() + "a.txt") << "x";
  EXPECT_EQ(DeleteFileIfPresent(dir.Path() + "a.txt"), 1);
  EXPECT_EQ(DeleteFileIfPresent(dir.Path() + "a.txt"), 0);
  EXPECT_EQ(DeleteFileIfPresent(""), 0);
}

}  // namespace
