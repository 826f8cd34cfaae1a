// The page's store as the file layer's store: each call waits (through Asyncify) for the store's
// answer, a kind of result that is turned into the host error the program's file code knows.
#include "host/web/web_files.h"

#include <emscripten.h>
#include <errno.h>

#include "host/system/file_store.h"

namespace web_files {
namespace {

// The store's answers (vrchovarStore.Result in web/storage.js).
enum StoreResult { kKept = 0, kNoRoom = 1, kNameTaken = 2, kFailed = 3 };

int HostError(int result) {
  switch (result) {
    case kKept:
      return 0;
    case kNoRoom:
      return ENOSPC;
    case kNameTaken:
      return EEXIST;
    default:
      return EIO;
  }
}

// clang-format off
EM_ASYNC_JS(void, RefreshJs, (const char* path), {
  await vrchovarStore.refresh(UTF8ToString(path));
});

EM_ASYNC_JS(void, RefreshFolderJs, (const char* folder), {
  await vrchovarStore.refreshFolder(UTF8ToString(folder));
});

EM_ASYNC_JS(int, ClosingJs, (int handle), {
  return await vrchovarStore.closing(handle);
});

EM_ASYNC_JS(int, ReplacingJs, (const char* from, const char* to), {
  return await vrchovarStore.replacing(UTF8ToString(from), UTF8ToString(to));
});

EM_ASYNC_JS(int, PublishingJs, (const char* from, const char* to), {
  return await vrchovarStore.publishing(UTF8ToString(from), UTF8ToString(to));
});

EM_ASYNC_JS(int, RemovingJs, (const char* path), {
  return await vrchovarStore.removing(UTF8ToString(path));
});
// clang-format on

class PageStore final : public file_store::Store {
 public:
  void Refresh(const std::string& path) override { RefreshJs(path.c_str()); }
  void RefreshFolder(const std::string& folder) override { RefreshFolderJs(folder.c_str()); }
  int Closing(int handle) override { return HostError(ClosingJs(handle)); }
  int Replacing(const std::string& from, const std::string& to) override {
    return HostError(ReplacingJs(from.c_str(), to.c_str()));
  }
  int Publishing(const std::string& from, const std::string& to) override {
    return HostError(PublishingJs(from.c_str(), to.c_str()));
  }
  int Removing(const std::string& path) override { return HostError(RemovingJs(path.c_str())); }
};

}  // namespace

void KeepInBrowserStorage() {
  static PageStore store;
  file_store::Use(&store);
}

}  // namespace web_files
