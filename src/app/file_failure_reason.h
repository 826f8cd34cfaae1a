// The second line of a file failure's message: why it failed, in the program's words where the
// kind of failure has a name, in the host's words otherwise.
#pragma once

#include <array>
#include <string>

#include "platform/typed_files.h"
#include "state/language.h"

// A kind of failure that has a name of the program's.
struct NamedFailure {
  IOErrorKind kind;
  ScreenText reason;
};
extern const std::array<NamedFailure, 9> NamedFailures;

std::string FailureReasonLine(const IOErrorCause& cause);
