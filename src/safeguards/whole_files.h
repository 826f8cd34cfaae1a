// Whole files in one step, for the commands that run without a window: a file read at once with a
// limit on its size, and a file written as the program's saves are, beside its place first and
// then put there in one step, so that a failure leaves nothing behind and the old file untouched;
// and a batch of such files, made durable together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "host/system/file_system.h"

namespace whole_files {

// Whether a file of this status may be read or replaced whole: false for a folder ("is a folder")
// and for anything else that is not a regular file ("is not a regular file"), the reason in error.
bool IsRegularFile(const file_system::Status& status, std::string& error);

// Reads the named regular file when it holds at most max_size bytes; otherwise false with the
// reason in error (no file, a folder, too long, unreadable).
bool Read(const std::string& path, size_t max_size, std::vector<uint8_t>& bytes,
          std::string& error);

// Writes bytes as the named file; false with the reason in error, and then no file is left there
// that was not there before.
bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// Files written as Write writes them, but made durable together: each is written whole beside its
// place first (Stage), then one flush of the file system makes them all durable where the host
// has one (each file is flushed as it is written where it has none), and only then is each put in
// its place and each folder's new names flushed once (Finish). A file that fails is reported and
// leaves no file behind; the others are still written.
class Batch {
 public:
  // As many files as are held open at once, which the caller finishes before staging more.
  static constexpr size_t kMostStaged = 256;

  struct Failure {
    size_t id = 0;  // the caller's number for the file, given to Stage
    std::string error;
  };

  Batch() = default;
  // Removes the temporary files of whatever was staged and not finished.
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // Writes bytes in full to a new temporary file beside path; false with the reason in error, and
  // then nothing is left of it.
  bool Stage(const std::string& path, std::span<const uint8_t> bytes, size_t id,
             std::string& error);
  // Makes every staged file durable and puts it in its place; the ones that fail, in the order
  // they were staged. Nothing is staged afterwards.
  std::vector<Failure> Finish();
  size_t Staged() const { return staged_.size(); }

 private:
  struct StagedFile {
    size_t id = 0;
    std::string temporary;
    std::string target;
    std::string folder;
    file_system::Handle handle = file_system::kNoFile;
  };
  void Discard();

  std::vector<StagedFile> staged_;
  // Each target's folder, with its handle for a flush of its file system (kNoFile where there is
  // none).
  std::map<std::string, file_system::Handle> folders_;
};

}  // namespace whole_files
