// Processor count and system memory load.
#pragma once

#include <cstdint>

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

// Bytes of physical memory (MemTotal of /proc/meminfo, else the system's page count; 0 when unknown).
// An override set for tests wins.
uint64_t PhysicalMemoryBytes();

// Forces PhysicalMemoryBytes() to answer `bytes`; 0 removes the override.
void SetPhysicalMemoryOverride(uint64_t bytes);

}  // namespace tvx::os
