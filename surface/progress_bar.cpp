/*
 * Drives a progress bar and the wait cursor, with a per-thread count of quiet scopes that can
 * silence both. The count is read only when a CProgressBar is constructed, so a scope opened or
 * closed later does not change an existing object.
 */
#include "surface/progress_bar.h"

#include <climits>

#include "surface/global_param.h"

namespace {
thread_local int t_quietScopes = 0;
}  // namespace

CQuietProgress::CQuietProgress(bool on) : on_(on) {
  if (on_) ++t_quietScopes;
}
CQuietProgress::~CQuietProgress() {
  if (on_) --t_quietScopes;
}
bool CQuietProgress::Active() { return t_quietScopes > 0; }

CProgressBar::CProgressBar(tvx::os::ProgressSink* bar)
    : bar_(CQuietProgress::Active() ? nullptr : bar), quiet_(CQuietProgress::Active()) {
  if (bar_) {
    bar_->SetMin(0);
    bar_->SetMax(100);
    bar_->SetPosition(0);
  }
}

void CProgressBar::Begin() {
  if (quiet_) return;
  if (bar_) bar_->SetVisible(true);
  // Saved per object, so nested bars unwind in order: the inner one restores the hourglass, the
  // outer one the original cursor. This happens even without a bar, unless quiet.
  savedCursor_ = static_cast<int16_t>(tvx::os::Ui().GetCursor());
  tvx::os::Ui().SetCursor(tvx::os::kCursorHourglass);
}

void CProgressBar::End() {
  if (quiet_) return;
  if (bar_) bar_->SetVisible(false);
  tvx::os::Ui().SetCursor(savedCursor_);
}

// Needs a non-null bar_, which both callers check first.
void CProgressBar::SetPosition(int done, int total) {
  if (total == 0) total = 1;
  // Widened before multiplying, since 30,000,000 * 100 overflows an int; 7 of 9 gives 77.
  const long long position = static_cast<long long>(done) * 100 / total;
  // Values beyond an int are outside the bar's range anyway.
  if (position >= INT_MIN && position <= INT_MAX) bar_->SetPosition(static_cast<int>(position));
}

void CProgressBar::SetProgress(int done, int total) {
  if (bar_) SetPosition(done, total);
}

int CProgressBar::StepAndPump(int done, int total) {
  if (!bar_) return 0;
  SetPosition(done, total);
  return PumpMessagesCheckEsc();
}

CProgressBarLoading::CProgressBarLoading() : CProgressBar(tvx::os::Ui().MainProgressBar()) {}
CProgressBarFilter::CProgressBarFilter() : CProgressBar(tvx::os::Ui().MainProgressBar()) {}
