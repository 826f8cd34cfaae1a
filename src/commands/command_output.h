// Where a command's result goes, written as safely as the editor's saves write: "-" is standard
// output; a FIFO, a terminal or a character device is written into as a stream, never replaced;
// any other output is a file replaced in one step, or refused when it may not be written, when it
// is one of the command's inputs, when it is no regular file, or when it is reached by a link that
// a save would not follow. An existing relief's old bytes are kept in the recovery folder before
// it is replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "safeguards/whole_files.h"

namespace command_output {

// Writes bytes as the output; false with the reason in error, and then the output is as it was
// (a stream may have taken part of them). With a batch, a file output is only staged in it, and is
// in its place once the batch is finished.
bool Write(const std::string& output, std::span<const uint8_t> bytes,
           std::span<const std::string> inputs, std::string& error,
           whole_files::Batch* batch = nullptr, size_t id = 0);

}  // namespace command_output
