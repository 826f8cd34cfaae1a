// The PNG writer of the unit tests in WebAssembly, where there is no libpng: no file can be
// written, as the writer answers for a file it cannot write.
#include "host/frame/png_writer.h"

#include <errno.h>

bool WritePalettedPng(const std::string&, const Frame&) {
  return false;
}

int WriteNewPalettedPng(const std::string&, const Frame&) {
  return EIO;
}
