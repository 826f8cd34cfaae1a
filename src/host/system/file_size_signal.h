// A write past the limit on the size of the user's files (ulimit -f) ends the process with a
// signal by default; the program takes it as the failed write it is instead.
#pragma once

// From now on such a write fails with EFBIG. Call at the start, before any file is written.
void IgnoreFileSizeSignal();
