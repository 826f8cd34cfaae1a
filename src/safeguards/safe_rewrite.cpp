// Rewrites that keep what they replace: by a temporary file and a rename where the folder allows
// it, in place where only the target may be written.
#include "safeguards/safe_rewrite.h"

#include <errno.h>

#include <cstdio>
#include <optional>
#include <string_view>

#include "host/system/temporary_record.h"
#include "safeguards/file_calls.h"
#include "safeguards/recovery.h"
#include "safeguards/terminal_text.h"

namespace safe_rewrite {
namespace {

using file_system::kNoFile;
using runtime_faults::Step;

// The longest part of a replaced file's name in the name of its kept copy.
constexpr size_t kLongestStem = 64;

std::string FolderOf(const std::string& path) {
  return path.substr(0, file_system::FolderLength(path));
}

std::string BaseOf(const std::string& path) {
  return path.substr(file_system::FolderLength(path));
}

// A part of a name as a safe part of a file name on any system: no control characters or
// characters that some file systems refuse, cut at a character's start.
std::string SafeNamePart(std::string part) {
  for (char& character : part) {
    const bool refused = std::string_view("<>:\"/\\|?*").find(character) != std::string_view::npos;
    if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F || refused) {
      character = '_';
    }
  }
  if (part.size() > kLongestStem) {
    size_t cut = kLongestStem;
    while (cut > 0 && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80) --cut;
    part.resize(cut);
  }
  return part;
}

// Where the target's extension begins in its name (the name's end when it has none).
size_t ExtensionStart(const std::string& base) {
  const size_t dot = base.rfind('.');
  return dot != std::string::npos && dot > 0 ? dot : base.size();
}

// Every byte of an open file, up to the size given; nothing when it cannot all be read.
std::optional<std::vector<uint8_t>> ReadWhole(file_system::Handle handle, uint64_t size) {
  std::vector<uint8_t> bytes(size);
  size_t filled = 0;
  while (filled < bytes.size()) {
    size_t count = 0;
    if (file_system::ReadSome(handle, std::span(bytes).subspan(filled), count) != 0 || count == 0) {
      return std::nullopt;
    }
    filled += count;
  }
  return bytes;
}

// The old bytes of the file now at the target's name: another run may have put one there, or
// replaced it, since this rewrite began.
struct OldBytes {
  std::optional<std::vector<uint8_t>> bytes;  // nothing when no regular file is there
  int lost = 0;  // the error that kept them from the recovery folder; 0 when kept or the same
};

OldBytes ReadOldBytes(const std::string& target) {
  file_system::WriteTarget now;
  if (file_system::FindWriteTarget(target, now) != 0 || !now.exists ||
      now.status.kind != file_system::Kind::Regular) {
    return {};
  }
  if (now.status.size > kLargestKept) return {std::nullopt, EFBIG};
  file_system::Handle handle = kNoFile;
  if (int error = file_system::OpenForReading(target, handle)) return {std::nullopt, error};
  file_system::Status status;
  OldBytes old{std::nullopt, EIO};
  if (file_system::StatusOf(handle, status) == 0 && status.kind == file_system::Kind::Regular &&
      status.size <= kLargestKept) {
    old.bytes = ReadWhole(handle, status.size);
    if (old.bytes) old.lost = 0;
  }
  file_system::Close(handle);
  return old;
}

// Keeps the target's old bytes in the recovery folder unless they are the new ones. A relief
// keeps the occasion's name; any other file is named after itself, its extension too.
OldBytes KeepOldBytes(const Rewrite& rewrite) {
  OldBytes old = ReadOldBytes(rewrite.target);
  if (!old.bytes || *old.bytes == rewrite.bytes) return old;
  const std::string base = BaseOf(rewrite.target);
  const bool relief = old.bytes->size() == rewrite.bytes.size();
  const recovery::Kept kept =
      recovery::Keep(*old.bytes, ReplacedOccasion(rewrite.target),
                     relief ? ".rds" : SafeNamePart(base.substr(ExtensionStart(base))));
  old.lost = kept.error;
  return old;
}

// The errors of a folder that will not take a new file or a rename, and of a full disk.
bool FolderRefuses(int error) {
  return error == EACCES || error == EPERM;
}

bool NoRoom(int error) {
  return file_system::IsDiskFull(error);
}

void DropTemporary(Rewrite& rewrite) {
  if (rewrite.temporary_handle != kNoFile) file_system::Close(rewrite.temporary_handle);
  rewrite.temporary_handle = kNoFile;
  if (!rewrite.temporary.empty()) file_system::Remove(rewrite.temporary);
  rewrite.temporary.clear();
}

// Turns to the write in place when the error closed the normal way for a replaced file.
Outcome InPlaceOr(Rewrite& rewrite, Outcome failure, bool (*closes_the_way)(int)) {
  DropTemporary(rewrite);
  if (!rewrite.replacing || !closes_the_way(failure.error)) return failure;
  rewrite.closed_way = failure;
  return {};
}

int WriteOver(const std::string& target, std::span<const uint8_t> bytes) {
  file_system::Handle handle = kNoFile;
  if (int error = file_system::OpenForWriting(target, handle)) return error;
  int error = file_calls::WriteAll(handle, bytes);
  if (error == 0) error = file_system::Truncate(handle, bytes.size());
  if (error == 0) error = file_calls::Flush(handle);
  const int closed = file_calls::Close(handle);
  return error != 0 ? error : closed;
}

// Old bytes that could not be kept stop the rewrite: nothing is replaced.
Outcome Lost(Rewrite& rewrite, int error) {
  DropTemporary(rewrite);
  return {error, Step::Rename, true};
}

// Writes the bytes into the target itself once its old bytes are kept; a failure puts the old
// bytes back.
Outcome WriteInPlace(Rewrite& rewrite, const OldBytes& old) {
  if (old.lost != 0) return Lost(rewrite, old.lost);
  if (!old.bytes) return rewrite.closed_way;
  if (int error = WriteOver(rewrite.target, rewrite.bytes)) {
    WriteOver(rewrite.target, *old.bytes);
    return {error, Step::Write};
  }
  return {};
}

// Flushes, closes and renames the temporary file over the target, then flushes the folder. The
// old bytes of whatever has the target's name by then are kept before the rename; a folder that
// refuses the rename gets the write in place.
Outcome CommitByRename(Rewrite& rewrite) {
  if (int error = file_calls::Flush(rewrite.temporary_handle)) {
    const Outcome failure = InPlaceOr(rewrite, {error, Step::Flush}, NoRoom);
    return failure.error != 0 ? failure : WriteInPlace(rewrite, KeepOldBytes(rewrite));
  }
  const int closed = file_calls::Close(rewrite.temporary_handle);
  rewrite.temporary_handle = kNoFile;
  if (closed != 0) return InPlaceOr(rewrite, {closed, Step::Close}, [](int) { return false; });
  const OldBytes old = KeepOldBytes(rewrite);
  if (old.lost != 0) return Lost(rewrite, old.lost);
  if (int error = file_calls::Rename(rewrite.temporary, rewrite.target)) {
    const Outcome failure = InPlaceOr(rewrite, {error, Step::Rename}, FolderRefuses);
    return failure.error != 0 ? failure : WriteInPlace(rewrite, old);
  }
  rewrite.temporary.clear();
  file_system::FlushFolder(FolderOf(rewrite.target));
  return {};
}

// The bytes of a file that no run holds any more, when it is a regular file of at most
// kLargestKept bytes; claimed under the folder's lock, so that a run that has closed its file to
// rename it (which it does under that lock) has renamed it by then. Nothing when a run holds it.
std::optional<std::vector<uint8_t>> Claim(const std::string& path) {
  const file_system::FolderLock lock(FolderOf(path));
  file_system::Handle handle = kNoFile;
  if (file_system::ClaimAbandoned(path, handle) != 0) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes;
  file_system::Status status;
  if (file_system::StatusOf(handle, status) == 0 && status.kind == file_system::Kind::Regular &&
      status.size <= kLargestKept) {
    bytes = ReadWhole(handle, status.size);
  }
  file_system::Close(handle);
  return bytes;
}

// Keeps an abandoned temporary file's relief when it holds whole records, then removes it. Any
// other is removed while it is claimed: a run that has just made a file of that name and takes
// it once the claim ends finds it gone, and makes another.
void Recover(const std::string& path, size_t record_size) {
  std::optional<std::vector<uint8_t>> whole;
  {
    const file_system::FolderLock lock(FolderOf(path));
    file_system::Handle handle = kNoFile;
    if (file_system::ClaimAbandoned(path, handle) != 0) return;
    file_system::Status status;
    if (file_system::StatusOf(handle, status) == 0 && status.kind == file_system::Kind::Regular &&
        status.size > 0 && status.size <= kLargestKept && status.size % record_size == 0) {
      whole = ReadWhole(handle, status.size);
    }
    if (!whole) file_system::Remove(path);
    file_system::Close(handle);
  }
  if (whole && recovery::Keep(*whole, "unfinished-save").error == 0) file_system::Remove(path);
}

// A file named as earlier versions named their temporary files may be an unfinished save of
// theirs or a file of the user's: it goes, whole, to the recovery folder under its own name.
void MoveAway(const std::string& path) {
  const std::optional<std::vector<uint8_t>> bytes = Claim(path);
  if (!bytes) return;
  const recovery::Kept kept = recovery::KeepMoved(*bytes, SafeNamePart(BaseOf(path).substr(1)));
  if (kept.error != 0) return;
  file_system::Remove(path);
  std::fprintf(stderr,
               "vrchovar: %s, named as older versions named their unfinished saves, moved to %s\n",
               TerminalSafe(path).c_str(), TerminalSafe(kept.path).c_str());
}

}  // namespace

std::string ReplacedOccasion(const std::string& target) {
  const std::string base = BaseOf(target);
  return "overwritten-" + SafeNamePart(base.substr(0, ExtensionStart(base)));
}

Outcome Begin(Rewrite& rewrite, const std::string& target, const file_system::Status* replaced) {
  rewrite = Rewrite{};
  rewrite.target = target;
  rewrite.replacing = replaced != nullptr;
  if (replaced != nullptr) rewrite.replaced = *replaced;
  // A rename would give the target's name a new file and leave its other names with the old one.
  if (rewrite.replacing && rewrite.replaced.links > 1) {
    rewrite.closed_way = {EMLINK, Step::Create};
    return {};
  }
  if (int error = file_calls::CreateTemporary(target, replaced, rewrite.temporary_handle,
                                              rewrite.temporary)) {
    rewrite.temporary.clear();
    rewrite.temporary_handle = kNoFile;
    return InPlaceOr(rewrite, {error, Step::Create},
                     [](int code) { return FolderRefuses(code) || NoRoom(code); });
  }
  return {};
}

Outcome Append(Rewrite& rewrite, std::span<const uint8_t> bytes) {
  rewrite.bytes.insert(rewrite.bytes.end(), bytes.begin(), bytes.end());
  if (rewrite.temporary_handle == kNoFile) return {};
  if (int error = file_calls::WriteAll(rewrite.temporary_handle, bytes)) {
    return InPlaceOr(rewrite, {error, Step::Write}, NoRoom);
  }
  return {};
}

Outcome Commit(Rewrite& rewrite) {
  const file_system::FolderLock lock(FolderOf(rewrite.target));
  if (rewrite.temporary_handle != kNoFile) return CommitByRename(rewrite);
  return WriteInPlace(rewrite, KeepOldBytes(rewrite));
}

void Abandon(Rewrite& rewrite) {
  DropTemporary(rewrite);
}

void SweepAbandoned(const std::string& folder, size_t record_size) {
  std::vector<std::string> names;
  if (file_system::ListDirectory(folder.empty() ? "." : folder, names) != 0) return;
  for (const std::string& name : names) {
    const std::string path = folder + name;
    if (file_system::IsTemporaryName(name)) {
      if (temporary_record::Noted(path)) Recover(path, record_size);
    } else if (file_system::IsOldTemporaryName(name)) {
      MoveAway(path);
    }
  }
}

}  // namespace safe_rewrite
