// One entry of the benchmark lists: a filter of the catalogue to time, or a brush kind to time with
// the settings it paints with.
#pragma once

#include <string>

#include "engine/brush_settings.h"
#include "engine/tavrix_ozm.h"

struct CTavrixOzm::s_BenchMark {
  // A filter entry.
  s_BenchMark(FilterId id, const char* entryName) : filterId(id), name(entryName ? entryName : "") {}
  // A brush entry; its filter id is not used.
  explicit s_BenchMark(const char* entryName) : name(entryName ? entryName : "") {}

  int32_t filterId = 0;
  std::string name;
  s_BrushSettings brush;  // a brush slot's start values; filter entries never use them
};
