// Whole files in one step, for the commands that run without a window: a file read at once with a
// limit on its size, and a file written as the program's saves are, beside its place first and
// then put there in one step, so that a failure leaves nothing behind and the old file untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace whole_files {

// Reads the named regular file when it holds at most max_size bytes; otherwise false with the
// reason in error (no file, a folder, too long, unreadable).
bool Read(const std::string& path, size_t max_size, std::vector<uint8_t>& bytes,
          std::string& error);

// Writes bytes as the named file; false with the reason in error, and then no file is left there
// that was not there before.
bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

}  // namespace whole_files
