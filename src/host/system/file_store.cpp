// The store in use: one per process, given by the host at its start.
#include "host/system/file_store.h"

namespace file_store {
namespace {

Store* current = nullptr;

}  // namespace

void Use(Store* store) {
  current = store;
}

Store* Current() {
  return current;
}

}  // namespace file_store
