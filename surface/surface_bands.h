// Runs independent lines (rows or columns) of a pass on the worker threads while the calling
// thread, the user-interface thread, alone steps the progress bar and pumps for Esc between bands.
#pragma once

#include <functional>

class CProgressBar;

// The configured worker count, limited to 1..8.
int SurfaceWorkerCount();

// Calls body(first, last) over lines [0, lines) on `workers` threads. With a progress object the
// lines go in bands: before each band the calling thread calls StepAndPump(offset + first line of
// the band, total); with one worker every line is its own band. An Esc stops before the next band.
// Returns 1 when every line was done, 0 when cancelled.
int RunLineBands(int lines, int workers, CProgressBar* progress, int offset, int total,
                 const std::function<void(int first, int last)>& body);
