// Rewrites that keep what they replace: by a temporary file and a rename where the folder allows
// it, in place where only the target may be written.
#include "safeguards/safe_rewrite.h"

#include <errno.h>

#include <cstdio>
#include <optional>
#include <string_view>

#include "safeguards/file_calls.h"
#include "safeguards/recovery.h"

namespace safe_rewrite {
namespace {

using file_system::kNoFile;
using runtime_faults::Step;

// A file larger than this is not read for keeping: it is not one of the program's.
constexpr uint64_t kLargestKept = 1 << 20;
// The longest part of a replaced file's name in the name of its kept copy.
constexpr size_t kLongestStem = 64;
constexpr size_t kTemporarySuffixLength = 6;

std::string FolderOf(const std::string& path) {
  return path.substr(0, file_system::FolderLength(path));
}

std::string BaseOf(const std::string& path) {
  return path.substr(file_system::FolderLength(path));
}

// The target's name without its extension, as a safe part of a file name on any system: no
// control characters or characters that some file systems refuse, cut at a character's start.
std::string StemOf(const std::string& target) {
  std::string stem = BaseOf(target);
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  for (char& character : stem) {
    const bool refused = std::string_view("<>:\"/\\|?*").find(character) != std::string_view::npos;
    if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F || refused) {
      character = '_';
    }
  }
  if (stem.size() > kLongestStem) {
    size_t cut = kLongestStem;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  return stem;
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

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  file_system::Handle handle = kNoFile;
  if (file_system::OpenForReading(path, handle) != 0) return std::nullopt;
  file_system::Status status;
  std::optional<std::vector<uint8_t>> bytes;
  if (file_system::StatusOf(handle, status) == 0 && status.kind == file_system::Kind::Regular &&
      status.size <= kLargestKept) {
    bytes = ReadWhole(handle, status.size);
  }
  file_system::Close(handle);
  return bytes;
}

// Keeps the target's old bytes in the recovery folder unless they are the new ones, and only when
// they are of the new bytes' size: the folder holds nothing but the program's own files. The old
// bytes come back, or nothing when they were not kept.
std::optional<std::vector<uint8_t>> KeepOldBytes(const Rewrite& rewrite) {
  std::optional<std::vector<uint8_t>> old = ReadFile(rewrite.target);
  if (!old) {
    std::fprintf(stderr,
                 "vrchovar: the replaced file could not be read, so its old bytes were "
                 "not kept for recovery\n");
    return old;
  }
  if (*old == rewrite.bytes) return old;
  if (old->size() != rewrite.bytes.size()) return std::nullopt;
  if (!recovery::Keep(*old, "overwritten-" + StemOf(rewrite.target))) return std::nullopt;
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

// Writes the bytes into the target itself once its old bytes are kept; a failure puts the old
// bytes back.
Outcome WriteInPlace(const Rewrite& rewrite, const std::optional<std::vector<uint8_t>>& old) {
  if (!old) return rewrite.closed_way;
  if (int error = WriteOver(rewrite.target, rewrite.bytes)) {
    WriteOver(rewrite.target, *old);
    return {error, Step::Write};
  }
  return {};
}

// Flushes, closes and renames the temporary file over the target, then flushes the folder. The
// old bytes are kept before the rename; a folder that refuses the rename gets the write in place.
Outcome CommitByRename(Rewrite& rewrite) {
  if (int error = file_calls::Flush(rewrite.temporary_handle)) {
    const Outcome failure = InPlaceOr(rewrite, {error, Step::Flush}, NoRoom);
    return failure.error != 0 ? failure : WriteInPlace(rewrite, KeepOldBytes(rewrite));
  }
  const int closed = file_calls::Close(rewrite.temporary_handle);
  rewrite.temporary_handle = kNoFile;
  if (closed != 0) return InPlaceOr(rewrite, {closed, Step::Close}, [](int) { return false; });
  const std::optional<std::vector<uint8_t>> old =
      rewrite.replacing ? KeepOldBytes(rewrite) : std::nullopt;
  if (int error = file_calls::Rename(rewrite.temporary, rewrite.target)) {
    const Outcome failure = InPlaceOr(rewrite, {error, Step::Rename}, FolderRefuses);
    return failure.error != 0 ? failure : WriteInPlace(rewrite, old);
  }
  rewrite.temporary.clear();
  file_system::FlushFolder(FolderOf(rewrite.target));
  return {};
}

bool IsTemporaryName(const std::string& name) {
  return name.size() == file_system::kTemporaryPrefix.size() + kTemporarySuffixLength &&
         name.starts_with(file_system::kTemporaryPrefix);
}

// Keeps an abandoned temporary file's relief when it holds whole records, then removes it.
void Recover(const std::string& path, size_t record_size) {
  file_system::Handle handle = kNoFile;
  if (file_system::ClaimAbandoned(path, handle) != 0) return;
  file_system::Status status;
  bool whole = file_system::StatusOf(handle, status) == 0 &&
               status.kind == file_system::Kind::Regular && status.size > 0 &&
               status.size <= kLargestKept && status.size % record_size == 0;
  std::optional<std::vector<uint8_t>> bytes;
  if (whole) bytes = ReadWhole(handle, status.size);
  if (!bytes || recovery::Keep(*bytes, "unfinished-save")) file_system::Remove(path);
  file_system::Close(handle);
}

}  // namespace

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
    if (IsTemporaryName(name)) Recover(folder + name, record_size);
  }
}

}  // namespace safe_rewrite
