// The runtime's typed files: Assign, Reset, Rewrite, Read, Write and Close with the I/O check, and
// what starting and ending a run do to the files still open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/system/file_system.h"
#include "safeguards/io_error_kind.h"

// A typed file whose records are blocks of record_size bytes.
struct TypedFile {
  std::string name;
  size_t record_size = 0;
  int number = 0;  // the runtime's number for the file while it is open, 0 while closed
  file_system::Handle descriptor = file_system::kNoFile;  // the host's file of a reading
  bool writing = false;
};

void Assign(TypedFile& file, std::string_view name);
// Opens an existing file for reading.
void Reset(TypedFile& file, size_t record_size);
// Starts a new file that replaces the named one only when Close has written it completely, and
// then keeps the replaced file's old bytes in the recovery folder (recovery.h). Temporary files
// of earlier saves that never finished, in the target's folder, are recovered first.
void Rewrite(TypedFile& file, size_t record_size);
void Read(TypedFile& file, std::span<uint8_t> record);
void Write(TypedFile& file, std::span<const uint8_t> record);
void Close(TypedFile& file);

// Recovers the temporary files of saves that never finished in the current folder and in the
// recovery folders: those that hold whole records of this size go to the recovery folder, and
// none stays.
void RecoverUnfinishedSaves(size_t record_size);

// With I/O checks on (the default) a failing file operation is a runtime error; with them off it
// only records the DOS error code, which IOResult returns and clears.
void SetIOChecks(bool enabled);
int16_t IOResult();
// The host's words for the last file error, for a line on standard error.
std::string LastIOErrorReason();
// Why the last file error happened: its kind, and the host's or the runtime's words for it.
struct IOErrorCause {
  IOErrorKind kind = IOErrorKind::None;
  std::string words;
};
IOErrorCause LastIOErrorCause();
// The DOS code that a write of a new file reports for this host error.
int16_t DosCodeOfWrite(int host_error);

namespace typed_files {

// Closes every open file; a rewrite not yet closed is discarded and its temporary file removed.
void CloseAll();
// CloseAll, then I/O checks on and no error pending.
void Reset();

}  // namespace typed_files
