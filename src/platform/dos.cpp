// DOS services: software interrupts (33h reaches the mouse driver) and the directory search.
#include "platform/dos.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/system/file_system.h"
#include "platform/dos_errors.h"
#include "platform/mousedrv.h"

int16_t DosError = 0;

namespace {

uint8_t LowerCase(char character) {
  auto byte = static_cast<uint8_t>(character);
  return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + ('a' - 'A')) : byte;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerCase(x) == LowerCase(y);
         });
}

// "*.ext" matches names that end in ".ext" with something before it; any other pattern matches
// only the name it spells. Case never matters.
bool Matches(std::string_view pattern, std::string_view name) {
  if (!pattern.starts_with('*')) return EqualIgnoringCase(pattern, name);
  std::string_view suffix = pattern.substr(1);
  return name.size() > suffix.size() &&
         EqualIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

// A regular file, or a link to one; the status never opens the file, so FIFOs and devices are
// safe.
bool IsRegularFile(const std::string& name, file_system::Status& status) {
  return file_system::StatusOf(name, status) == 0 && status.kind == file_system::Kind::Regular;
}

// The current directory's names that the pattern matches, without dot-files, in byte order. A
// directory that fails to read ends the listing where it failed.
bool ListDirectory(std::string_view pattern, std::vector<std::string>& names) {
  std::vector<std::string> all;
  if (file_system::ListDirectory(".", all) != 0) return false;
  for (std::string& name : all) {
    file_system::Status status;
    if (name.starts_with('.') || !Matches(pattern, name) || !IsRegularFile(name, status)) continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return true;
}

void Deliver(SearchRec& record) {
  if (record.next >= record.entries.size()) {
    DosError = dos_errors::kNoMoreFiles;
    return;
  }
  record.Name = record.entries[record.next++];
  record.Attr = Archive;
  file_system::Status status;
  record.Size = IsRegularFile(record.Name, status)
                    ? static_cast<int32_t>(std::min<uint64_t>(status.size, INT32_MAX))
                    : 0;
  DosError = 0;
}

}  // namespace

void Intr(uint8_t interrupt_number, Registers& registers) {
  if (interrupt_number == MouseInterrupt) mousedrv::HandleInterrupt(registers);
}

void FindFirst(std::string_view pattern, uint8_t, SearchRec& record) {
  record.entries.clear();
  record.next = 0;
  if (!ListDirectory(pattern, record.entries)) {
    DosError = dos_errors::kPathNotFound;
    return;
  }
  Deliver(record);
}

void FindNext(SearchRec& record) {
  Deliver(record);
}

namespace dos {

void Reset() {
  DosError = 0;
}

}  // namespace dos
