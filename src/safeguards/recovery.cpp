// The recovery folder: each file is written beside its final name under a temporary one, flushed,
// and then published under a name no other file has, so that the folder only ever holds complete
// files. Before each new file the oldest of the program's files go, so that there are never more
// than kKeptFiles. Files of other names in the folder are left alone.
#include "safeguards/recovery.h"

#include <errno.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include "host/system/file_system.h"
#include "safeguards/terminal_text.h"

namespace recovery {
namespace {

constexpr std::string_view kExtension = ".rds";
constexpr size_t kStampLength = 19;  // 2026-12-24T10-15-02
constexpr int kMostInOneSecond = 1000;
constexpr uint32_t kPrivate = 0600;

struct Watched {
  std::mutex lock;
  ImageSource image;
  ImageSource content;
  std::vector<uint8_t> safe;  // the content last safe or kept
};

Watched& State() {
  static Watched state;
  return state;
}

uint64_t (*run_clock)() = nullptr;

// The host's wall clock in a run, the system's outside one (typed files used on their own); UTC.
std::string Stamp() {
  using namespace std::chrono;
  const sys_seconds now = run_clock != nullptr
                              ? sys_seconds{duration_cast<seconds>(microseconds(run_clock()))}
                              : floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02uT%02d-%02d-%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return stamp;
}

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// The order of the program's files, oldest first: the time, then the number that makes a name
// unique within its second. Nothing for a name that is not one of the program's.
std::optional<std::pair<std::string, int>> AgeOf(const std::string& name) {
  constexpr std::string_view kShape = "0000-00-00T00-00-00";
  if (name.size() <= kStampLength + kExtension.size() || !name.ends_with(kExtension)) return {};
  for (size_t i = 0; i < kStampLength; ++i) {
    if (kShape[i] == '0' ? !IsDigit(name[i]) : name[i] != kShape[i]) return {};
  }
  int number = 0;
  size_t next = kStampLength;
  if (name[next] == '.') {
    while (++next < name.size() && IsDigit(name[next])) number = number * 10 + (name[next] - '0');
  }
  if (name[next] != '-') return {};
  return std::pair{name.substr(0, kStampLength), number};
}

// Removes the oldest of the program's files until there is room for one more.
void MakeRoom(const std::string& folder) {
  std::vector<std::string> names;
  if (file_system::ListDirectory(folder, names) != 0) return;
  std::vector<std::pair<std::pair<std::string, int>, std::string>> kept;
  for (std::string& name : names) {
    if (auto age = AgeOf(name)) kept.emplace_back(*age, std::move(name));
  }
  if (kept.size() < kKeptFiles) return;
  std::sort(kept.begin(), kept.end());
  const size_t excess = kept.size() - kKeptFiles + 1;
  for (size_t i = 0; i < excess; ++i) file_system::Remove(folder + "/" + kept[i].second);
}

// Writes the bytes into a new temporary file in the folder; its name goes to temporary.
int WriteTemporary(const std::string& folder, std::span<const uint8_t> bytes,
                   std::string& temporary) {
  file_system::Status private_file;
  private_file.permissions = kPrivate;
  file_system::Handle handle = file_system::kNoFile;
  if (int error =
          file_system::CreateTemporaryBeside(folder + "/", &private_file, handle, temporary)) {
    return error;
  }
  int error = file_system::WriteAll(handle, bytes);
  if (error == 0) error = file_system::Flush(handle);
  const int closed = file_system::Close(handle);
  if (error == 0) error = closed;
  if (error != 0) file_system::Remove(temporary);
  return error;
}

// Gives the temporary file the first free name of this second; the name goes to kept.
int Publish(const std::string& folder, const std::string& temporary, std::string_view occasion,
            std::string& kept) {
  const std::string stamp = Stamp();
  int error = EEXIST;
  for (int number = 0; number < kMostInOneSecond && error == EEXIST; ++number) {
    const std::string unique = number == 0 ? stamp : stamp + "." + std::to_string(number);
    kept = folder + "/" + unique + "-" + std::string(occasion) + std::string(kExtension);
    error = file_system::PublishAs(temporary, kept);
  }
  if (error != 0) file_system::Remove(temporary);
  return error;
}

int KeepIn(const std::string& folder, std::span<const uint8_t> bytes, std::string_view occasion,
           std::string& kept) {
  if (folder.empty()) return ENOENT;
  if (int error = file_system::CreateFolders(folder)) return error;
  MakeRoom(folder);
  std::string temporary;
  if (int error = WriteTemporary(folder, bytes, temporary)) return error;
  if (int error = Publish(folder, temporary, occasion, kept)) return error;
  file_system::FlushFolder(folder);
  return 0;
}

void KeepIfChangedLocked(Watched& state, std::string_view occasion) {
  if (!state.content) return;
  std::vector<uint8_t> content = state.content();
  if (content == state.safe) return;
  if (Keep(state.image(), occasion)) state.safe = std::move(content);
}

}  // namespace

void Watch(ImageSource image, ImageSource content) {
  Watched& state = State();
  std::lock_guard guard(state.lock);
  state.image = std::move(image);
  state.content = std::move(content);
  state.safe = state.content();
}

void MarkSafe() {
  Watched& state = State();
  std::lock_guard guard(state.lock);
  if (state.content) state.safe = state.content();
}

void KeepIfChanged(std::string_view occasion) {
  Watched& state = State();
  std::lock_guard guard(state.lock);
  KeepIfChangedLocked(state, occasion);
}

void KeepBeforeForcedEnd() {
  KeepIfChanged("quit");
}

void UseClock(uint64_t (*time_of_day_micros)()) {
  run_clock = time_of_day_micros;
}

void StopWatching() {
  Watched& state = State();
  std::lock_guard guard(state.lock);
  state.image = nullptr;
  state.content = nullptr;
  state.safe.clear();
}

bool Keep(std::span<const uint8_t> bytes, std::string_view occasion) {
  const std::string folder = Folder();
  std::string kept;
  if (int error = KeepIn(folder, bytes, occasion, kept)) {
    std::fprintf(
        stderr, "vrchovar: could not keep a relief for recovery in %s: %s\n",
        folder.empty() ? "the state folder (no home folder is set)" : TerminalSafe(folder).c_str(),
        file_system::ErrorText(error).c_str());
    return false;
  }
  std::fprintf(stderr, "vrchovar: relief kept for recovery in %s\n", TerminalSafe(kept).c_str());
  return true;
}

std::string Folder() {
  const std::string state = file_system::UserStateFolder();
  return state.empty() ? state : state + "/vrchovar/recovery";
}

}  // namespace recovery
