// Fresh directories for tests in the system's temporary directory, removed with all they hold when
// the object goes.
#pragma once

#include <filesystem>
#include <string>

class TemporaryDirectory {
 public:
  // Makes <temporary directory>/<prefix>-XXXXXX; path() stays empty when it cannot be made.
  explicit TemporaryDirectory(const std::string& prefix);
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A temporary directory that is the working directory for the life of the object; a test failure
// when it cannot be made.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return directory_.path(); }

 private:
  std::filesystem::path previous_;
  TemporaryDirectory directory_;
};

// A scratch directory that is the working directory for the life of the object, alone in a
// temporary directory of its own: whatever appears beside it is the program's doing, never
// another process's file in the shared temporary directory. A test failure when it cannot be made.
class LoneScratchDirectory {
 public:
  LoneScratchDirectory();
  ~LoneScratchDirectory();
  LoneScratchDirectory(const LoneScratchDirectory&) = delete;
  LoneScratchDirectory& operator=(const LoneScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The directory it is in, which holds nothing else.
  const std::filesystem::path& parent() const { return parent_.path(); }

 private:
  std::filesystem::path previous_;
  TemporaryDirectory parent_;
  std::filesystem::path path_;
};
