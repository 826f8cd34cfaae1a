// The second line of a file failure's message: why it failed, in the program's words where the
// kind of failure has a name, in the host's words otherwise.
#pragma once

#include <string>

#include "platform/typed_files.h"

std::string FailureReasonLine(const IOErrorCause& cause);
