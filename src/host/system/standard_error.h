// Where the lines that the program writes to standard error are kept. A window program on Windows
// has no standard error, so there they go to a log file in the program's state folder.
#pragma once

// Points standard error at the host's place for it; called once, first thing in main().
void KeepStandardError();
