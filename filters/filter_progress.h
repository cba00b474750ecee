// The progress of one worker and the stop request of its run, as a filter's Apply sees them.
#pragma once

#include <atomic>

#include "filters/filter_region.h"

// Told of every progress update of a run that works on the calling thread, which has no other moment
// to pump the window and look for Esc.
class CFilterPump {
 public:
  virtual ~CFilterPump() = default;
  virtual void Progressed() = 0;
};

class CFilterProgress {
 public:
  CFilterProgress() = default;
  explicit CFilterProgress(const std::atomic<bool>* stop) : stop_(stop) {}
  CFilterProgress(const CFilterProgress&) = delete;
  CFilterProgress& operator=(const CFilterProgress&) = delete;

  // Only the owning worker writes; the runner reads for display, so relaxed order is enough.
  void Add(float step) {
    value_.store(value_.load(std::memory_order_relaxed) + step, std::memory_order_relaxed);
    if (pump_) pump_->Progressed();
  }
  void Set(float value) {
    value_.store(value, std::memory_order_relaxed);
    if (pump_) pump_->Progressed();
  }
  void Finish() { Set(100.0f); }
  float Get() const { return value_.load(std::memory_order_relaxed); }

  // True once the run was asked to stop (Esc); Apply then leaves its row loop.
  bool Stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }
  const std::atomic<bool>* StopFlag() const { return stop_; }
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
  // Only for a part that runs on the calling thread (null: none).
  void SetPump(CFilterPump* pump) { pump_ = pump; }

 private:
  std::atomic<float> value_{0.0f};
  const std::atomic<bool>* stop_ = nullptr;
  CFilterPump* pump_ = nullptr;
};

// The row loop of an Apply: calls row(y) for every row of the region, adding 100 / height to the
// progress before each row, stops early when the run is stopped, and always ends at exactly 100.
// Returns false when the run was stopped.
template <class RowFn>
bool ForEachRow(CFilterProgress& progress, const s_FilterRegion& region, RowFn&& row) {
  const int rows = region.Bottom - region.Top;
  if (region.Right > region.Left && rows > 0) {
    const float step = 100.0f / static_cast<float>(rows);
    for (int y = region.Top; y < region.Bottom; ++y) {
      if (progress.Stopped()) {
        progress.Finish();
        return false;
      }
      progress.Add(step);
      row(y);
    }
  }
  progress.Finish();
  return !progress.Stopped();
}
