// A seam for the tests of the typed files: makes the next host call of one step of a file
// operation fail with a chosen errno, so that failures no real file system gives on demand (a full
// disk, a failing flush, a failing rename, and refusals that root would not meet) can be checked.
#pragma once

#include <cstdint>

namespace runtime_faults {

// The host calls that the typed files make, each of which can be made to fail.
enum class Step : uint8_t {
  Create,  // Rewrite: creating the temporary file beside the target
  Open,    // Reset: opening the file for reading
  Read,    // Read: one read from the file
  Write,   // Write: one write to the file
  Flush,   // Close after Rewrite: flushing the written file to the disk
  Close,   // Close: closing the descriptor
  Rename,  // Close after Rewrite: renaming the written file over the target
};

// The next call of this step fails with host_error instead of reaching the host. One fault is
// kept per step; arming a step again replaces its fault. A fault stays armed until it is used or
// cleared, also across runtime::Reset, so a test may arm it before the program runs.
void FailNext(Step step, int host_error);
// Disarms every step.
void Clear();

// For the runtime: the error armed for this step, disarming it, or 0 when none is armed.
int Take(Step step);

}  // namespace runtime_faults
