/*
 * Fills the process-wide GlobalParam and forwards cursor, message and memory requests to the
 * platform layer. InitGlobalParam does the full setup: until it runs BlockCopy is null, and it
 * also picks the worker count and starts a new log.
 */
#include "surface/global_param.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/os/clock.h"
#include "platform/os/program_folder.h"
#include "platform/os/system_info.h"
#include "platform/os/ui_hooks.h"

tag_TVX_SHARED_tavrixGlobalParam GlobalParam;

namespace {
int g_savedCursor = tvx::os::kCursorDefault;
}

// Leaves BlockCopy alone; run after InitGlobalParam it would set the worker count back to 1 and
// forget the log path.
void InitMainUnitGlobals() {
  GlobalParam.WorkerThreadCount = 1;
  GlobalParam.Flag = 1;
  GlobalParam.RawPreInterpolationThreads = 1;
  GlobalParam.DebugLogPath.clear();
}

void FiniMainUnitGlobals() { GlobalParam.DebugLogPath.clear(); }

void InitGlobalParam() {
  GlobalParam.BlockCopy = [](void* d, const void* s, size_t n) { return std::memcpy(d, s, n); };
  GlobalParam.Flag = 1;
  GlobalParam.RawPreInterpolationThreads = 1;
  SetWorkerThreadCount(0);
  InitDebugLog();
}

void FreeGlobalParam() {}

void SetWorkerThreadCount(int count) {
  if (count <= 0) count = tvx::os::ProcessorCount();
  // Sixteen processors give 8 workers; the clamp also keeps the cast to uint8_t lossless.
  count = std::clamp(count, 1, kMaxWorkerThreads);
  GlobalParam.WorkerThreadCount = static_cast<uint8_t>(count);
}

void SetWaitCursor(uint8_t on) {
  auto& ui = tvx::os::Ui();
  if (on == 1) {
    int current = ui.GetCursor();
    // Calls are not counted: a second "on" keeps the first saved cursor, and the first "off"
    // already restores it.
    if (current != tvx::os::kCursorHourglass) g_savedCursor = current;
    ui.SetCursor(tvx::os::kCursorHourglass);
  } else {
    ui.SetCursor(g_savedCursor == tvx::os::kCursorHourglass ? tvx::os::kCursorDefault : g_savedCursor);
  }
}

int GetMemoryLoad() { return tvx::os::MemoryLoadPercent(); }

int DeleteFileIfPresent(const std::string& path) {
  if (path.empty()) return 0;
  // A failed deletion and a missing file both answer 0.
  return ::unlink(path.c_str()) == 0 ? 1 : 0;
}

int PumpMessagesCheckEsc() { return tvx::os::Ui().PumpMessages() == 1 ? 1 : 0; }

void ShowOutOfMemory() { tvx::os::Ui().MessageBox("OUT OF MEMORY", "WARNING"); }

void InitDebugLog() {
  std::string path = tvx::os::ProgramFolder() + kDebugLogName;
  int day = 0, month = 0, year = 0;
  tvx::os::LocalDate(day, month, year);
  // Stored before the file is opened, so the path is set even when opening fails; "wb" empties an
  // earlier log.
  GlobalParam.DebugLogPath = path;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "%d - %d - %d\n\r------------ INIT DEBUG\n\r", day, month, year);
  std::fclose(f);
}
