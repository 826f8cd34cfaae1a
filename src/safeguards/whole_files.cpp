// Whole files through the host's file system: Read checks the kind and size before reading, Write
// goes through a temporary file beside the target, flushed before it replaces the target; a Batch
// flushes its temporary files with one flush of their file system before any of them replaces its
// target. The batch's file calls go through the tests' fault seam (file_calls.h).
#include "safeguards/whole_files.h"

#include <algorithm>
#include <utility>

#include "host/system/file_system.h"
#include "safeguards/file_calls.h"

namespace whole_files {
namespace {

bool Fail(int host_error, std::string& error) {
  error = file_system::ErrorText(host_error);
  return false;
}

// Leaves the handle open on failure as on success; closing it is the caller's part.
bool WriteAll(file_system::Handle handle, std::span<const uint8_t> bytes, std::string& error) {
  if (int failure = file_system::WriteAll(handle, bytes)) return Fail(failure, error);
  if (int failure = file_system::Flush(handle)) return Fail(failure, error);
  return true;
}

// Fills the temporary file, closes it and puts it in the target's place.
bool Commit(file_system::Handle handle, std::span<const uint8_t> bytes,
            const std::string& temporary, const std::string& target, std::string& error) {
  if (!WriteAll(handle, bytes, error)) {
    file_system::Close(handle);
    return false;
  }
  // A failed close counts as a failed write, so the target is replaced only once all the bytes
  // have been accepted.
  if (int failure = file_system::Close(handle)) return Fail(failure, error);
  if (int failure = file_system::Replace(temporary, target)) return Fail(failure, error);
  return true;
}

// On return *replaced is null or points at the caller's existing, which must therefore outlive its
// use. A failing StatusOf counts as nothing to replace and is not reported here.
bool RefusesFolder(const std::string& path, const file_system::Status** replaced,
                   file_system::Status& existing, std::string& error) {
  *replaced = file_system::StatusOf(path, existing) == 0 ? &existing : nullptr;
  if (*replaced != nullptr && existing.kind == file_system::Kind::Directory) {
    error = "is a folder";
    return true;
  }
  return false;
}

}  // namespace

bool IsRegularFile(const file_system::Status& status, std::string& error) {
  if (status.kind == file_system::Kind::Directory) {
    error = "is a folder";
    return false;
  }
  if (status.kind != file_system::Kind::Regular) {
    error = "is not a regular file";
    return false;
  }
  return true;
}

bool Read(const std::string& path, size_t max_size, std::vector<uint8_t>& bytes,
          std::string& error) {
  file_system::Status status;
  if (int failure = file_system::StatusOf(path, status)) return Fail(failure, error);
  if (!IsRegularFile(status, error)) return false;
  if (status.size > max_size) {
    error =
        "too long: " + std::to_string(status.size) + " bytes, at most " + std::to_string(max_size);
    return false;
  }
  file_system::Handle handle = file_system::kNoFile;
  if (int failure = file_system::OpenForReading(path, handle)) return Fail(failure, error);
  // The cast cannot cut the size short, because it was found to be at most max_size, itself a
  // size_t.
  const int failure =
      file_system::ReadAll(handle, static_cast<size_t>(status.size), max_size, bytes);
  // Closed before the result is looked at, so that a failed read does not leak the handle.
  file_system::Close(handle);
  if (failure != 0) return Fail(failure, error);
  // The file may have grown since its status was taken, so the limit is applied again to what was
  // really read.
  if (bytes.size() > max_size) {
    error = "too long";
    return false;
  }
  return true;
}

bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  file_system::Status existing;
  const file_system::Status* replaced = nullptr;
  if (RefusesFolder(path, &replaced, existing, error)) return false;
  const std::string target = file_system::ResolvedPath(path);
  file_system::Handle handle = file_system::kNoFile;
  std::string temporary;
  if (int failure = file_system::CreateTemporaryBeside(target, replaced, handle, temporary)) {
    return Fail(failure, error);
  }
  // Commit has closed the handle on each of its failure paths, which leaves only the temporary
  // name to remove.
  if (!Commit(handle, bytes, temporary, target, error)) {
    file_system::Remove(temporary);
    return false;
  }
  return true;
}

Batch::~Batch() {
  Discard();
}

// The file system's handle is opened before the first file of its folder is written, so that its
// flush also reports a failed write-back of those files.
bool Batch::Stage(const std::string& path, std::span<const uint8_t> bytes, size_t id,
                  std::string& error) {
  file_system::Status existing;
  const file_system::Status* replaced = nullptr;
  if (RefusesFolder(path, &replaced, existing, error)) return false;
  StagedFile file{id, {}, file_system::ResolvedPath(path), {}, file_system::kNoFile};
  file.folder = file.target.substr(0, file_system::FolderLength(file.target));
  // Only the first file of a folder tries to open its file system. The result is kept for later
  // files even when it is kNoFile, so a failed open is not repeated.
  auto [folder, added] = folders_.try_emplace(file.folder, file_system::kNoFile);
  // A failure here is no error of the file: kNoFile makes Stage flush each file of this folder by
  // itself.
  if (added && file_system::OpenFileSystem(file.folder, folder->second) != 0) {
    folder->second = file_system::kNoFile;
  }
  if (int failure =
          file_calls::CreateTemporary(file.target, replaced, file.handle, file.temporary)) {
    return Fail(failure, error);
  }
  int failure = file_calls::WriteAll(file.handle, bytes);
  // Without a file system handle Finish has nothing to flush for this folder, so the bytes must be
  // made durable now.
  if (failure == 0 && folder->second == file_system::kNoFile) {
    failure = file_calls::Flush(file.handle);
  }
  if (failure != 0) {
    // The file is not in staged_ yet, so Discard would not find it; its handle and temporary are
    // cleaned up here.
    file_calls::Close(file.handle);
    file_system::Remove(file.temporary);
    return Fail(failure, error);
  }
  staged_.push_back(std::move(file));
  return true;
}

std::vector<Batch::Failure> Batch::Finish() {
  std::map<std::string, int> flushed;  // each folder's file system's flush: 0 or its error
  for (auto& [folder, handle] : folders_) {
    // Such a folder gets no entry in flushed, which tells the loop below that its files were
    // already flushed one by one in Stage.
    if (handle == file_system::kNoFile) continue;
    // Runs while the staged files are still open and before any rename. There is one flush for
    // each folder, so files in two folders cost two flushes even on one file system.
    flushed[folder] = file_system::FlushFileSystem(handle);
    file_system::Close(handle);
    handle = file_system::kNoFile;
  }
  std::vector<Failure> failures;
  std::map<std::string, bool> renamed_in;
  for (StagedFile& file : staged_) {
    // The member is set to kNoFile before the close is judged, so no later step can close the
    // handle twice.
    int failure = file_calls::Close(std::exchange(file.handle, file_system::kNoFile));
    // One failed flush fails every file of its folder: with three files staged there, none is
    // renamed and three failures with the same text are returned, while files of other folders go
    // on.
    if (failure == 0 && flushed.contains(file.folder)) failure = flushed[file.folder];
    if (failure == 0) failure = file_calls::Rename(file.temporary, file.target);
    if (failure != 0) {
      file_system::Remove(file.temporary);
      failures.push_back({file.id, file_system::ErrorText(failure)});
    } else {
      // Only a folder that gained a new name needs its entries flushed; one whose files all failed
      // is left out.
      renamed_in[file.folder] = true;
    }
  }
  // The temporaries are renamed or removed by now, so emptying the lists leaves the destructor
  // nothing to undo and the batch can be staged into again.
  staged_.clear();
  folders_.clear();
  for (const auto& [folder, renamed] : renamed_in) file_system::FlushFolder(folder);
  return failures;
}

// Closes each file before removing its temporary, and leaves the targets untouched. After Finish
// both lists are empty and this does nothing.
void Batch::Discard() {
  for (StagedFile& file : staged_) {
    if (file.handle != file_system::kNoFile) file_calls::Close(file.handle);
    file_system::Remove(file.temporary);
  }
  staged_.clear();
  for (auto& [folder, handle] : folders_) {
    if (handle != file_system::kNoFile) file_system::Close(handle);
  }
  folders_.clear();
}

}  // namespace whole_files
