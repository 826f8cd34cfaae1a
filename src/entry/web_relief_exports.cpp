// What the page asks of the program itself while it runs (web/leaving.js): the relief in memory
// when it differs from what was last saved, loaded or started with, so that the page can keep it
// when it is left and ask the browser's leave-page question. Called from the page's event handlers
// while the program waits; nothing here waits.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "safeguards/recovery.h"

namespace {

std::vector<uint8_t>& Image() {
  static std::vector<uint8_t> image;
  return image;
}

}  // namespace

// The size of the changed relief's file image, which vrchovar_relief_image then points to; 0 when
// the relief is as it was last saved, loaded or started with.
extern "C" size_t vrchovar_changed_relief() {
  std::optional<std::vector<uint8_t>> changed = recovery::ChangedImage();
  Image() = changed ? std::move(*changed) : std::vector<uint8_t>{};
  return Image().size();
}

extern "C" const uint8_t* vrchovar_relief_image() {
  return Image().data();
}
