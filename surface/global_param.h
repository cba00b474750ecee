// Process-wide parameters and the helpers every long operation shares: worker-thread count, wait
// cursor, memory load, file deletion, the Esc-aware message pump and the debug log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct tag_TVX_SHARED_tavrixGlobalParam {
  uint8_t WorkerThreadCount = 1;       // threads for filters and the album renderer, 1..8
  uint8_t Flag = 1;                    // kept at 1, read by nobody
  uint8_t RawPreInterpolationThreads = 1;
  void* (*BlockCopy)(void*, const void*, size_t) = nullptr;
  std::string DebugLogPath;
};

extern tag_TVX_SHARED_tavrixGlobalParam GlobalParam;

constexpr int kMaxWorkerThreads = 8;
constexpr const char* kDebugLogName = "solvenarLog.log";

void InitMainUnitGlobals();
void FiniMainUnitGlobals();
void InitGlobalParam();
void FreeGlobalParam();

// Stores the worker count; 0 (or less) means the processor count. The stored value is 1..8.
void SetWorkerThreadCount(int count);

// 1: remember the cursor (unless it already is the hourglass) and show the hourglass;
// anything else: put the remembered cursor back.
void SetWaitCursor(uint8_t on);

int GetMemoryLoad();                            // 0..100
int DeleteFileIfPresent(const std::string& path);  // 1 when a file was deleted
int PumpMessagesCheckEsc();                     // 1 when Esc was pressed among the pending events
void InitDebugLog();
// The "OUT OF MEMORY" box (caption "WARNING") that storage failures show.
void ShowOutOfMemory();
