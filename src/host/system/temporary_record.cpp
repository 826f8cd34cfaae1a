// The record: one full path a line in <state folder>/vrchovar/temporary-files. It is small (only
// the temporary files of running or killed saves are in it), so each change reads and writes it
// whole.
#include "host/system/temporary_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/system/file_system.h"

namespace temporary_record {
namespace {

constexpr const char* kRecordName = "/temporary-files";
// The record is read from a buffer of this size, to its end however long it is.
constexpr size_t kRecordReadStart = 4096;
constexpr size_t kLongestRecord = std::numeric_limits<size_t>::max() - 1;

// The file's full path, its folder resolved, so that one file has one line however it is named.
std::string FullPath(const std::string& path) {
  const size_t folder_length = file_system::FolderLength(path);
  const std::string folder = path.substr(0, folder_length);
  return file_system::ResolvedPath(folder.empty() ? "." : folder) + "/" +
         path.substr(folder_length);
}

// The program's state folder, then its fallbacks, best first.
std::vector<std::string> Candidates() {
  std::vector<std::string> candidates;
  if (const std::string state = file_system::UserStateFolder(); !state.empty()) {
    candidates.push_back(state + "/vrchovar");
  }
  for (const std::string& folder : file_system::FallbackStateFolders()) {
    candidates.push_back(folder);
  }
  return candidates;
}

// Makes the place when missing; whether it can hold the record. A fallback must be the user's
// private folder.
bool Usable(const std::string& place, bool state_folder) {
  return state_folder ? file_system::CreateFolders(place) == 0
                      : file_system::MakePrivateFolder(place) == 0;
}

// The places that hold a record already: the state folder, and a fallback only when it exists and
// is the user's private folder.
std::vector<std::string> Places() {
  std::vector<std::string> places;
  const std::vector<std::string> candidates = Candidates();
  const bool has_state = !file_system::UserStateFolder().empty();
  for (size_t i = 0; i < candidates.size(); ++i) {
    file_system::Status status;
    if (i == 0 && has_state) {
      places.push_back(candidates[i]);
    } else if (file_system::StatusOf(candidates[i], status) == 0 && Usable(candidates[i], false)) {
      places.push_back(candidates[i]);
    }
  }
  return places;
}

// The record's bytes; none when it cannot be opened. A read that fails ends them, as the end of
// the file would.
std::vector<uint8_t> ReadBytes(const std::string& record) {
  std::vector<uint8_t> bytes;
  file_system::Handle handle = file_system::kNoFile;
  if (file_system::OpenForReading(record, handle) != 0) return bytes;
  file_system::ReadAll(handle, kRecordReadStart, kLongestRecord, bytes);
  file_system::Close(handle);
  return bytes;
}

// Each line without its '\n'; a last line without one counts too.
std::vector<std::string> ReadLines(const std::string& record) {
  const std::vector<uint8_t> bytes = ReadBytes(record);
  std::vector<std::string> lines;
  for (auto start = bytes.begin(); start != bytes.end();) {
    const auto end = std::find(start, bytes.end(), '\n');
    lines.emplace_back(start, end);
    start = end == bytes.end() ? end : end + 1;
  }
  return lines;
}

// Written over its old bytes and then cut to its new length (WriteInPlace), never emptied first:
// a file that is emptied and written again is flushed to the disk when it is closed on some file
// systems (ext4's guard for programs that replace a file so), which cost a wait for the disk at
// every temporary file a batch of outputs makes and renames.
bool WriteLines(const std::string& record, const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\n');
  }
  return file_system::WriteInPlace(record, bytes) == 0;
}

}  // namespace

void Note(const std::string& path) {
  const std::string full = FullPath(path);
  // Each place is made only when the ones before it cannot hold the record, so that a fallback
  // appears only when it is needed.
  const std::vector<std::string> candidates = Candidates();
  const bool has_state = !file_system::UserStateFolder().empty();
  for (size_t i = 0; i < candidates.size(); ++i) {
    const std::string& place = candidates[i];
    if (!Usable(place, i == 0 && has_state)) continue;
    const file_system::FolderLock lock(place);
    std::vector<std::string> lines = ReadLines(place + kRecordName);
    lines.push_back(full);
    if (WriteLines(place + kRecordName, lines)) return;
  }
}

void Forget(const std::string& path) {
  const std::string full = FullPath(path);
  for (const std::string& place : Places()) {
    const file_system::FolderLock lock(place);
    // One line goes: a name noted twice (by two runs that tried it at once) is still the other's.
    std::vector<std::string> lines = ReadLines(place + kRecordName);
    const auto line = std::find(lines.begin(), lines.end(), full);
    if (line == lines.end()) continue;
    lines.erase(line);
    WriteLines(place + kRecordName, lines);
    return;
  }
}

bool Noted(const std::string& path) {
  const std::string full = FullPath(path);
  for (const std::string& place : Places()) {
    const file_system::FolderLock lock(place);
    const std::vector<std::string> lines = ReadLines(place + kRecordName);
    if (std::find(lines.begin(), lines.end(), full) != lines.end()) return true;
  }
  return false;
}

}  // namespace temporary_record
