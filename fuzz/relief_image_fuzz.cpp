// Any bytes as a relief file: decoded, drawn in both modes and both drawing styles at a scale and
// origin taken from the input, and encoded again, which must give back the bytes that were read.
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "render/relief_renderer.h"
#include "state/relief.h"

namespace {

void DrawOnScreen(int16_t driver, int16_t mode, FuzzInput& input, Relief& relief) {
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) std::abort();
  auto origin_x = static_cast<int16_t>(input.Word());
  auto origin_y = static_cast<int16_t>(input.Word());
  auto scale = static_cast<int16_t>(input.Word());
  DrawRelief(origin_x, origin_y, scale, false, relief);
  DrawRelief(origin_x, origin_y, scale, true, relief);
  CloseGraph();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReliefImage image{};
  std::memcpy(image.data(), data, std::min(size, image.size()));
  FuzzInput input(data + std::min(size, image.size()), size - std::min(size, image.size()));

  Relief relief;
  DecodeRelief(image, relief);
  if (EncodeRelief(relief) != image) std::abort();

  ScriptedHost host(ScriptedHost::Options{.frames_kept = 0});
  pc::PowerOn(host);
  DrawOnScreen(Detect, VGAHi, input, relief);
  DrawOnScreen(InstallUserDriver("svga256", nullptr), 4, input, relief);
  pc::PowerOff();
  return 0;
}
