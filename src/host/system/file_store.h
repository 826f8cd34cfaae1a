// A second keeper of some of the host's files: the page keeps the program's folders in the
// browser's storage, one record per file, beside the in-memory file system the program works on.
// The POSIX file layer tells the store of each change to a file before it makes it (all but those
// of the record of the program's temporary files, file_system::WriteInPlace) and asks it to bring a
// file or a folder up to date before it reads one; a change the store cannot keep fails with the
// store's error, the file left as it was. There is no store unless a host gives one (the
// desktop has none).
#pragma once

#include <string>

namespace file_store {

class Store {
 public:
  virtual ~Store() = default;
  // Brings the named file, or the files of the folder, up to what the store holds now: another
  // keeper of the same store (another page) may have changed them.
  virtual void Refresh(const std::string& path) = 0;
  virtual void RefreshFolder(const std::string& folder) = 0;
  // Each returns 0 once the store has kept the change, or a host error (ENOSPC when it has no
  // room, EEXIST when a name to publish is taken there).
  // The open file is about to be closed: the store keeps its bytes if it was written.
  virtual int Closing(int handle) = 0;
  // from is about to be renamed over to.
  virtual int Replacing(const std::string& from, const std::string& to) = 0;
  // from is about to get the name to, which no file may have yet.
  virtual int Publishing(const std::string& from, const std::string& to) = 0;
  virtual int Removing(const std::string& path) = 0;
};

// The store from now on; nullptr for none.
void Use(Store* store);
// The store in use, or nullptr.
Store* Current();

}  // namespace file_store
