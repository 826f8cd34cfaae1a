// The files a command reads: a named regular file or, for "-", standard input. A relief is read
// whole with a limit on its size; a picture is opened to be read in pieces, so that its size
// never decides how much memory a command takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/system/file_system.h"

namespace command_input {

// The whole input when it holds at most max_size bytes; false with the reason in error.
bool ReadWhole(const std::string& input, size_t max_size, std::vector<uint8_t>& bytes,
               std::string& error);

// An input open for reading; closed with it, unless it is standard input.
class Source {
 public:
  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source();

  // Opens the input; false with the reason in error (no file, a folder, not a regular file).
  bool Open(const std::string& input, std::string& error);
  // Up to bytes.size() bytes; count 0 at the end. 0 or the host's error code.
  int ReadSome(std::span<uint8_t> bytes, size_t& count);
  // Every byte to the end, or max_size + 1 bytes of a longer input (file_system::ReadAll).
  int ReadAll(size_t max_size, std::vector<uint8_t>& bytes);
  // The size of a regular file as it was opened; none for standard input.
  std::optional<uint64_t> Size() const { return size_; }

 private:
  file_system::Handle handle_ = file_system::kNoFile;
  std::optional<uint64_t> size_;
  bool owned_ = false;
};

}  // namespace command_input
