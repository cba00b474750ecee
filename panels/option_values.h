// What the lab panels share about a filter's slider values: the slot a slider descriptor names
// (Value for an integer slider, ValueF for a float one), and the wait cursor of a slow change.
#pragma once

#include <QGuiApplication>
#include <cstdint>

#include "filters/filter_values.h"

namespace tvx::panels {

inline double SliderSlotValue(const s_FiltriValues& values, const s_FiltroSlider& descriptor) {
  if (descriptor.Slot >= 8) return descriptor.Default;
  return descriptor.Type == 0 ? values.Value[descriptor.Slot] : values.ValueF[descriptor.Slot];
}

inline void StoreSliderSlotValue(s_FiltriValues& values, const s_FiltroSlider& descriptor, int32_t value) {
  if (descriptor.Slot >= 8) return;
  if (descriptor.Type == 0) {
    values.Value[descriptor.Slot] = value;
  } else {
    values.ValueF[descriptor.Slot] = static_cast<float>(value);
  }
}

class TWaitCursor {
 public:
  TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace tvx::panels
