// The unit tests in WebAssembly: emscripten's file system starts with a file creation mask that
// takes every permission away, so that files the tests make could not be read back. The mask a
// desktop user has is set before any test runs.
#include <sys/stat.h>

namespace {

const bool kMaskSet = [] {
  umask(022);
  return true;
}();

}  // namespace
