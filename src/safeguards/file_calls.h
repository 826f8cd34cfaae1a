// The host file calls of the typed files, each of which first takes the fault that the tests
// armed for its step (runtime_faults.h) and otherwise reaches the file system. Each returns 0 or
// a host error code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "host/system/file_system.h"

namespace file_calls {

int CreateTemporary(const std::string& target, const file_system::Status* replaced,
                    file_system::Handle& handle, std::string& temporary);
int OpenForReading(const std::string& path, file_system::Handle& handle);
int ReadSome(file_system::Handle handle, std::span<uint8_t> bytes, size_t& count);
// Writes every byte, a write that moves none being a full disk.
int WriteAll(file_system::Handle handle, std::span<const uint8_t> bytes);
int Flush(file_system::Handle handle);
// The handle is released even when closing fails, as the host does.
int Close(file_system::Handle handle);
int Rename(const std::string& from, const std::string& to);

}  // namespace file_calls
