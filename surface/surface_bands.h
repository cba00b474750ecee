// Runs independent lines (rows or columns) of a pass on the worker threads while the calling
// thread, the user-interface thread, alone steps the progress bar and pumps for Esc between bands.
#pragma once

#include <functional>

class CProgressBar;

// The configured worker count, limited to 1..8.
int SurfaceWorkerCount();

// Lines per band: one line for a single worker (the bar moves and Esc is seen after every line),
// a few lines per worker otherwise, so that starting the threads stays small against the work.
int DefaultBand(int workers);

// Calls body(first, last) over lines [0, lines) on `workers` threads. With a progress object the
// lines go in bands of `band` lines: before each band the calling thread calls
// StepAndPump(offset + first line of the band x unit, total). An Esc stops before the next band.
// Without a progress object (or without a bar) all lines are split over the workers at once.
// Returns 1 when every line was done, 0 when cancelled.
int RunLineBands(int lines, int workers, CProgressBar* progress, int offset, int total, int band, int unit,
                 const std::function<void(int first, int last)>& body);
inline int RunLineBands(int lines, int workers, CProgressBar* progress, int offset, int total,
                        const std::function<void(int first, int last)>& body) {
  return RunLineBands(lines, workers, progress, offset, total, DefaultBand(workers), 1, body);
}
