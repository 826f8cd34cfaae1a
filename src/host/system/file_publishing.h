// A file written whole in one step: the bytes go to a new temporary file beside the name, created
// exclusively under a name of the program's own (so no link or FIFO planted there is ever opened),
// flushed, and only then put at the name. A failure leaves no file behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace file_publishing {

enum class Placing : uint8_t {
  Replace,        // the new file takes the name, whatever had it
  OnlyWhereFree,  // the name must be free: EEXIST, and nothing written, when anything has it
};

// 0, or the host's error code.
int WriteWhole(const std::string& path, std::span<const uint8_t> bytes, Placing placing);

}  // namespace file_publishing
