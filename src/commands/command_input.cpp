// Inputs are checked by their status before they are opened, so that a folder or a device gives
// its reason in words; standard input is taken as it comes.
#include "commands/command_input.h"

#include <string_view>

#include "commands/command_line.h"
#include "safeguards/whole_files.h"

namespace command_input {
namespace {

bool Fail(int host_error, std::string& error) {
  error = file_system::ErrorText(host_error);
  return false;
}

}  // namespace

// A failed Open leaves owned_ false, so only a file opened here is closed.
Source::~Source() {
  if (owned_) file_system::Close(handle_);
}

bool Source::Open(const std::string& input, std::string& error) {
  if (input == kStandardStream) {
    handle_ = file_system::StandardInput();
    return true;
  }
  file_system::Status status;
  if (int failure = file_system::StatusOf(input, status)) return Fail(failure, error);
  if (!whole_files::IsRegularFile(status, error)) return false;
  if (int failure = file_system::OpenForReading(input, handle_)) return Fail(failure, error);
  owned_ = true;
  // The size dates from the status taken before opening, so the file may have grown by the time it
  // is read.
  size_ = status.size;
  return true;
}

int Source::ReadSome(std::span<uint8_t> bytes, size_t& count) {
  return file_system::ReadSome(handle_, bytes, count);
}

// Standard input has no known size, so the limit stands in for it.
int Source::ReadAll(size_t max_size, std::vector<uint8_t>& bytes) {
  return file_system::ReadAll(handle_, static_cast<size_t>(size_.value_or(max_size)), max_size,
                              bytes);
}

bool ReadWhole(const std::string& input, size_t max_size, std::vector<uint8_t>& bytes,
               std::string& error) {
  Source source;
  if (!source.Open(input, error)) return false;
  // An empty optional compares less than any number, so standard input passes this test and the
  // size is dereferenced only when present.
  if (source.Size() > max_size) {
    error = "too long: " + std::to_string(*source.Size()) + " bytes, at most " +
            std::to_string(max_size);
    return false;
  }
  if (int failure = source.ReadAll(max_size, bytes)) return Fail(failure, error);
  // Catches what the first test cannot: long standard input, or a file grown since Open. Reading
  // stops one byte past the limit, which is enough to tell, so the message cannot give the full
  // length.
  if (bytes.size() > max_size) {
    error = "too long: more than " + std::to_string(max_size) + " bytes";
    return false;
  }
  return true;
}

}  // namespace command_input
