// The standard streams of the process, made safe before anything else opens a descriptor: a
// program started with one of them closed would otherwise give that number to the display's
// connection and write its error lines into it, and one whose standard error is a pipe nobody
// reads any more would be ended by SIGPIPE at its first error line.
#pragma once

namespace sdl_host {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, and makes a write to a pipe
// without a reader, or past the file size limit, fail instead of ending the process. Call first
// thing in main.
void MakeStandardStreamsSafe();

}  // namespace sdl_host
