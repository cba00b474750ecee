// Processor count and system memory load.
#pragma once

namespace tvx::os {

// Number of processors the process may run on (at least 1). An override set for tests wins.
int ProcessorCount();

// Forces ProcessorCount() to answer `count`; 0 or a negative value removes the override.
void SetProcessorCountOverride(int count);

// Percentage (0..100) of physical memory in use, from /proc/meminfo:
// (MemTotal - MemAvailable) / MemTotal. An override set for tests wins.
int MemoryLoadPercent();

// Forces MemoryLoadPercent() to answer `percent`; a negative value removes the override.
void SetMemoryLoadOverride(int percent);

}  // namespace tvx::os
