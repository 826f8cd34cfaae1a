// A rewrite of a file that never loses what it replaces. Normally the new bytes go to a temporary
// file beside the target, which is flushed and renamed over it; the folder is flushed after. The
// old bytes of a replaced file are kept in the recovery folder first. Where that way is closed but
// the target itself may be written (the folder refuses new files or the rename, there is no room
// for a second copy, the target has other names that a rename would split), the bytes are written
// into the target in place, once its old bytes are kept; a failure there puts them back. Keeping
// the old bytes and putting the new ones in place happen under the folder's lock, so that of two
// runs saving one name at once the earlier one's bytes are kept when the later one replaces them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/system/file_system.h"
#include "safeguards/runtime_faults.h"

namespace safe_rewrite {

// The largest file whose old bytes a rewrite keeps; a larger one is not replaced.
inline constexpr uint64_t kLargestKept = 16 << 20;

// A host error and the step of the typed files at which it came; error 0 for none. When the old
// bytes of the replaced file could not be kept, nothing is replaced and the error is the one that
// stopped the keeping.
struct Outcome {
  int error = 0;
  runtime_faults::Step step = runtime_faults::Step::Create;
  bool old_bytes_lost = false;
};

struct Rewrite {
  std::string target;
  bool replacing = false;  // the target exists and is replaced
  file_system::Status replaced;
  file_system::Handle temporary_handle = file_system::kNoFile;  // none once written in place
  std::string temporary;
  std::vector<uint8_t> bytes;  // everything written so far
  Outcome closed_way;          // why the temporary file could not serve, when in place
};

// Starts the rewrite of an existing regular file that may be written (replacing) or of a new one.
Outcome Begin(Rewrite& rewrite, const std::string& target, const file_system::Status* replaced);
Outcome Append(Rewrite& rewrite, std::span<const uint8_t> bytes);
// Puts the bytes written in the target's place.
Outcome Commit(Rewrite& rewrite);
// Drops the rewrite; the target is as it was.
void Abandon(Rewrite& rewrite);

// The occasion under which a replaced file's old bytes are kept: "overwritten-" and the target's
// name without folder or extension, made safe for a file name.
std::string ReplacedOccasion(const std::string& target);

// Temporary files that the program made and a run never finished (it was killed), in the folder
// (given with its separator, "" for the current one): one that holds whole records of this size
// is kept in the recovery folder, and all are removed. Files of a run still writing them, and
// files of that form that the program's record does not name, are left alone. Files named as
// earlier versions named theirs are moved to the recovery folder, never deleted.
void SweepAbandoned(const std::string& folder, size_t record_size);

}  // namespace safe_rewrite
