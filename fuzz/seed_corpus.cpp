// Writes the seed corpora of the fuzz targets, made by the program itself: relief images of the
// start relief, of generated and turned landscapes and of odd heights, and short input scripts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/host_keys.h"
#include "platform/runtime.h"
#include "state/globals.h"
#include "state/relief.h"
#include "tools/relief_rotation.h"
#include "tools/terrain_generator.h"

namespace {

void WriteSeed(const std::filesystem::path& folder, const std::string& name,
               const std::vector<uint8_t>& bytes) {
  // A folder that already exists is left as it is, and a file of the same name is overwritten.
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ImageWithView(const Relief& relief, std::vector<uint8_t> view) {
  // The relief target copies the first image-sized bytes as the image and reads the rest as words,
  // origin x, origin y and scale for each screen, so the view has to follow the image directly.
  ReliefImage image = EncodeRelief(relief);
  std::vector<uint8_t> bytes(image.begin(), image.end());
  bytes.insert(bytes.end(), view.begin(), view.end());
  return bytes;
}

void WriteReliefSeeds(const std::filesystem::path& folder) {
  // The order of the steps matters: each seed is TheRelief as it stands at that moment, so the
  // turned seed starts from the generated landscape and the extremes are set in the turned one.
  ResetProgramState();
  InitRelief();
  // Origin (599, 250) and scale 3 on both screens.
  const std::vector<uint8_t> usual = {0x57, 0x02, 0xFA, 0x00, 3, 0, 0xDF, 0x03, 0xFA, 0x00, 3, 0};
  // Words are stored low byte first: 0x57, 0x02 is 599, and the second screen's 0xDF, 0x03 is 991.
  WriteSeed(folder, "flat", ImageWithView(TheRelief, usual));
  RandSeed = 1;
  GenerateRelief(TheRelief);
  WriteSeed(folder, "generated", ImageWithView(TheRelief, usual));
  RotateRelief(TheRelief, 'L');
  // Origin (32767, -32768) and scale 32767 for the first screen; the second finds the input empty
  // and gets zeros.
  WriteSeed(folder, "turned", ImageWithView(TheRelief, {0xFF, 0x7F, 0x00, 0x80, 0xFF, 0x7F}));
  // One point without a height, then the lowest 16-bit height and the highest one below NoHeight.
  TheRelief(2, 2).H = NoHeight;
  TheRelief(43, 43).H = -32768;
  TheRelief(20, 20).H = 32766;
  WriteSeed(folder, "extremes", ImageWithView(TheRelief, {0x00, 0x80, 0xFF, 0x7F, 0x64, 0x00}));
}

// Script bytes, read as fuzz_input.cpp reads them.
std::vector<uint8_t> KeyStep(Key key) {
  // The leading 0 selects the key case of AddScriptStep and the last 0 means no modifiers.
  return {0, static_cast<uint8_t>(key), 0};
}
std::vector<uint8_t> TextStep(char character) {
  // The character has to be below 0x80 to arrive unchanged, as AddScriptStep replaces higher
  // bytes.
  return {2, static_cast<uint8_t>(character)};
}
std::vector<uint8_t> MoveStep(int x, int y) {
  // The 30 added here is what AddScriptStep subtracts: 599 becomes 629, stored as 0x75, 0x02, and
  // is read back as 599. This holds for x from -30 to 1069 and y from -30 to 819.
  auto word_x = static_cast<uint16_t>(x + 30);
  auto word_y = static_cast<uint16_t>(y + 30);
  return {3, static_cast<uint8_t>(word_x), static_cast<uint8_t>(word_x >> 8),
          static_cast<uint8_t>(word_y), static_cast<uint8_t>(word_y >> 8)};
}
std::vector<uint8_t> ButtonStep(bool down) {
  // The middle 0 picks button value 0; an even last byte presses and an odd one releases.
  return {5, 0, static_cast<uint8_t>(down ? 0 : 1)};
}

std::vector<uint8_t> Script(std::initializer_list<std::vector<uint8_t>> steps) {
  std::vector<uint8_t> bytes;
  // Nothing separates the steps. The reader knows a step's length from its first byte, so a step
  // of the wrong length would shift the meaning of what follows.
  for (const auto& step : steps) bytes.insert(bytes.end(), step.begin(), step.end());
  return bytes;
}

void WriteScriptSeeds(const std::filesystem::path& folder) {
  WriteSeed(folder, "keys",
            Script({KeyStep(Key::Enter), TextStep('g'), TextStep('r'), TextStep(','), TextStep('+'),
                    KeyStep(Key::Up), TextStep('h'), TextStep('x'), KeyStep(Key::Enter),
                    KeyStep(Key::Escape)}));
  // The button stays down while the pointer climbs 20 pixels in two moves.
  WriteSeed(folder, "drag",
            Script({MoveStep(599, 250), ButtonStep(true), MoveStep(599, 240), MoveStep(599, 230),
                    ButtonStep(false)}));
  WriteSeed(folder, "save",
            Script({TextStep('s'), MoveStep(620, 397), ButtonStep(true), ButtonStep(false),
                    TextStep('a'), TextStep('b'), KeyStep(Key::Enter), TextStep('l'),
                    MoveStep(500, 305), ButtonStep(true), ButtonStep(false)}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_corpus FOLDER\n");
    return 2;
  }
  std::filesystem::path root = argv[1];
  WriteReliefSeeds(root / "relief_image");
  // The whole-program target decodes these bytes as steps; the keyboard target reads the same
  // bytes in its own layout, as bursts of keys.
  WriteScriptSeeds(root / "keyboard");
  WriteScriptSeeds(root / "whole_program");
  return 0;
}
