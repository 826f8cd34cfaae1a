// The runtime's own view of the typed files: what ending the program and starting a run do to the
// files still open. The operations themselves are declared in runtime.h.
#pragma once

namespace typed_files {

// Closes every open file; a rewrite not yet closed is discarded and its temporary file removed.
void CloseAll();
// CloseAll, then I/O checks on and no error pending.
void Reset();

}  // namespace typed_files
