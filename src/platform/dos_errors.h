// The DOS error codes the platform reports: in DosError after a directory search, in IOResult and
// in the runtime's error reports after a file operation.
#pragma once

namespace dos_errors {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;

}  // namespace dos_errors
