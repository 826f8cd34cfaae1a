// For the ends of a run on Windows that skip the end of main() (the end of the session): the lines
// written to standard error so far reach all their places before the process goes.
#pragma once

// Waits until every line written so far has been passed on; standard error is closed afterwards.
void FinishStandardError();
