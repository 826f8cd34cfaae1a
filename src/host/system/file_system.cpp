// What the file layer builds on its system calls the same way on every system.
#include "host/system/file_system.h"

#include <errno.h>

#include <algorithm>
#include <random>

namespace file_system {
namespace {

constexpr size_t kRandomLength = 12;
constexpr size_t kOldSuffixLength = 6;
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool IsLetterOrDigit(char character) {
  return kLetters.find(character) != std::string_view::npos;
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kRandomLength + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return false;
  }
  const std::string_view random = name.substr(kTemporaryPrefix.size(), kRandomLength);
  return std::all_of(random.begin(), random.end(), IsLetterOrDigit);
}

bool IsOldTemporaryName(std::string_view name) {
  constexpr std::string_view kOldPrefix = ".vrchovar-";
  return name.size() == kOldPrefix.size() + kOldSuffixLength && name.starts_with(kOldPrefix);
}

std::string NewTemporaryName(const std::string& folder) {
  // Seeded anew each time, so that no two processes (a fork among them) pick the same names.
  std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
  // Appended piece by piece: GCC 12's release build takes a sum of strings here for an
  // overlapping copy (-Wrestrict).
  std::string name = folder;
  name.append(kTemporaryPrefix);
  for (size_t i = 0; i < kRandomLength; ++i) name += kLetters[pick(generator)];
  name.append(kTemporarySuffix);
  return name;
}

int ReadAll(Handle handle, size_t expected_size, size_t max_size, std::vector<uint8_t>& bytes) {
  bytes.resize(std::min(expected_size, max_size) + 1);
  size_t filled = 0;
  int error = 0;
  for (;;) {
    size_t count = 0;
    error = ReadSome(handle, std::span(bytes).subspan(filled), count);
    if (error != 0 || count == 0) break;
    filled += count;
    if (filled > max_size) break;
    if (filled == bytes.size()) bytes.resize(std::min(bytes.size() * 2, max_size + 1));
  }
  bytes.resize(filled);
  return error;
}

int WriteAll(Handle handle, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    size_t count = 0;
    if (int error = WriteSome(handle, bytes, count)) return error;
    if (count == 0) return ENOSPC;
    bytes = bytes.subspan(count);
  }
  return 0;
}

}  // namespace file_system
