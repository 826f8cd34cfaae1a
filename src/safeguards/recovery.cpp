// The recovery folder: each file is written beside its final name under a temporary one, flushed,
// and then published under a name no other file has, so that the folder only ever holds complete
// files. Before each new file the oldest of the program's files (by the time each was written) go,
// so that there are never more than kKeptFiles; the folder's lock makes the count and the new file
// one step for every run. Files of other names in the folder are left alone.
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
constexpr std::string_view kFolderName = "recovery";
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

// Whether the name is one the program gives its files: the time, a number that makes it unique
// within its second, and the occasion.
bool IsKeptName(const std::string& name) {
  constexpr std::string_view kShape = "0000-00-00T00-00-00";
  if (name.size() <= kStampLength + 1) return false;
  for (size_t i = 0; i < kStampLength; ++i) {
    if (kShape[i] == '0' ? !IsDigit(name[i]) : name[i] != kShape[i]) return false;
  }
  size_t next = kStampLength;
  if (name[next] == '.') {
    while (++next < name.size() && IsDigit(name[next])) {
    }
  }
  return next < name.size() && name[next] == '-';
}

// Removes the oldest of the program's files until there is room for one more. Their age is the
// time each was written, which no name can forge; files of one moment go in the order of names.
void MakeRoom(const std::string& folder) {
  std::vector<std::string> names;
  if (file_system::ListDirectory(folder, names) != 0) return;
  std::vector<std::pair<int64_t, std::string>> kept;
  for (std::string& name : names) {
    file_system::Status status;
    if (!IsKeptName(name) ||
        file_system::StatusOf(file_system::InFolder(folder, name), status) != 0)
      continue;
    kept.emplace_back(status.modified_ns, std::move(name));
  }
  if (kept.size() < kKeptFiles) return;
  std::sort(kept.begin(), kept.end());
  const size_t excess = kept.size() - kKeptFiles + 1;
  for (size_t i = 0; i < excess; ++i)
    file_system::Remove(file_system::InFolder(folder, kept[i].second));
}

// Writes the bytes into a new temporary file in the folder; its name goes to temporary.
int WriteTemporary(const std::string& folder, std::span<const uint8_t> bytes,
                   std::string& temporary) {
  file_system::Status private_file;
  private_file.permissions = kPrivate;
  file_system::Handle handle = file_system::kNoFile;
  if (int error = file_system::CreateTemporaryBeside(file_system::InFolder(folder, ""),
                                                     &private_file, handle, temporary)) {
    return error;
  }
  int error = file_system::WriteAll(handle, bytes);
  if (error == 0) error = file_system::Flush(handle);
  const int closed = file_system::Close(handle);
  if (error == 0) error = closed;
  if (error != 0) file_system::Remove(temporary);
  return error;
}

// A kept file's name: the lead (nothing for the program's own files, which the count of the
// newest takes in), the time, the occasion and the extension.
struct Naming {
  std::string_view lead;
  std::string_view occasion;
  std::string_view extension;
};

// Gives the temporary file the first free name of this second; the name goes to kept.
int Publish(const std::string& folder, const std::string& temporary, const Naming& naming,
            std::string& kept) {
  const std::string stamp = std::string(naming.lead) + Stamp();
  int error = EEXIST;
  for (int number = 0; number < kMostInOneSecond && error == EEXIST; ++number) {
    const std::string unique = number == 0 ? stamp : stamp + "." + std::to_string(number);
    kept = file_system::InFolder(
        folder, unique + "-" + std::string(naming.occasion) + std::string(naming.extension));
    error = file_system::PublishAs(temporary, kept);
  }
  if (error != 0) file_system::Remove(temporary);
  return error;
}

int KeepIn(const std::string& folder, std::span<const uint8_t> bytes, const Naming& naming,
           std::string& kept) {
  if (int error = file_system::CreateFolders(folder)) return error;
  const file_system::FolderLock lock(folder);
  MakeRoom(folder);
  std::string temporary;
  if (int error = WriteTemporary(folder, bytes, temporary)) return error;
  if (int error = Publish(folder, temporary, naming, kept)) return error;
  file_system::FlushFolder(folder);
  return 0;
}

// Tries each place in turn; the reasons of the places that failed go to failures.
Kept KeepSomewhere(std::span<const uint8_t> bytes, const Naming& naming, std::string& failures) {
  Kept kept;
  kept.error = ENOENT;
  const std::string primary = Folder();
  if (primary.empty()) failures = "the state folder (no home folder is set)";
  for (const std::string& folder : Places()) {
    // The place less its separator and kFolderName.
    const std::string base = folder.substr(0, folder.size() - kFolderName.size() - 1);
    kept.error = folder == primary ? 0 : file_system::MakePrivateFolder(base);
    if (kept.error == 0) kept.error = KeepIn(folder, bytes, naming, kept.path);
    if (kept.error == 0) return kept;
    if (!failures.empty()) failures += ", ";
    failures += TerminalSafe(folder) + ": " + file_system::ErrorText(kept.error);
  }
  kept.path.clear();
  return kept;
}

Kept KeepQuietly(std::span<const uint8_t> bytes, std::string_view occasion,
                 std::string_view extension) {
  std::string failures;
  return KeepSomewhere(bytes, {"", occasion, extension}, failures);
}

void Report(const Kept& kept, const std::string& failures) {
  if (kept.error != 0) {
    std::fprintf(stderr, "vrchovar: could not keep a relief for recovery anywhere: %s\n",
                 failures.c_str());
  } else {
    std::fprintf(stderr, "vrchovar: relief kept for recovery in %s\n",
                 TerminalSafe(kept.path).c_str());
  }
}

// The work in memory, kept by keep when it changed since it was last safe.
Kept KeepChanged(Watched& state, std::string_view occasion,
                 Kept (*keep)(std::span<const uint8_t>, std::string_view, std::string_view)) {
  const Kept nothing_to_keep{false, 0, {}};
  if (!state.content) return nothing_to_keep;
  std::vector<uint8_t> content = state.content();
  if (content == state.safe) return nothing_to_keep;
  const Kept kept = keep(state.image(), occasion, kExtension);
  if (kept.error == 0) state.safe = std::move(content);
  return kept;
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

Kept KeepIfChanged(std::string_view occasion) {
  Watched& state = State();
  std::lock_guard guard(state.lock);
  return KeepChanged(state, occasion, Keep);
}

void KeepBeforeForcedEnd() {
  KeepIfChanged("quit");
}

Kept KeepQuietlyBeforeEnd() {
  Watched& state = State();
  std::lock_guard guard(state.lock);
  return KeepChanged(state, "quit", KeepQuietly);
}

std::optional<std::vector<uint8_t>> ChangedImage() {
  Watched& state = State();
  std::lock_guard guard(state.lock);
  if (!state.content || state.content() == state.safe) return std::nullopt;
  return state.image();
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

Kept Keep(std::span<const uint8_t> bytes, std::string_view occasion, std::string_view extension) {
  std::string failures;
  const Kept kept = KeepSomewhere(bytes, {"", occasion, extension}, failures);
  Report(kept, failures);
  return kept;
}

Kept KeepMoved(std::span<const uint8_t> bytes, std::string_view name) {
  std::string failures;
  return KeepSomewhere(bytes, {"moved-", name, ""}, failures);
}

std::string Folder() {
  const std::string program = file_system::ProgramStateFolder();
  return program.empty() ? program : file_system::InFolder(program, kFolderName);
}

std::vector<std::string> Places() {
  std::vector<std::string> places;
  if (const std::string primary = Folder(); !primary.empty()) places.push_back(primary);
  for (const std::string& fallback : file_system::FallbackStateFolders()) {
    places.push_back(file_system::InFolder(fallback, kFolderName));
  }
  return places;
}

}  // namespace recovery
