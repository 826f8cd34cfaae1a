// Writes every size of Vrchovar's icon from its one design (icon_design.cpp):
//
//   vrchovar_icongen FOLDER
//
// FOLDER/hicolor/NxN/apps/vrchovar.png for N = 16, 24, 32, 48, 64, 128, 256 and 512 (the desktop's
// icon theme, and the same pictures for the page), FOLDER/vrchovar.ico with the sizes up to 256
// (Windows), and FOLDER/window_icon.cpp, the 64 x 64 picture as the window host's array
// (src/host/sdl/window_icon.h).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ico_file.h"
#include "icon_design.h"
#include "png_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr int kWindowIconSize = 64;

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The picture as a C++ source of its bytes, sixteen to a line.
std::vector<uint8_t> WindowIconSource(const RgbaImage& image) {
  std::string source =
      "// Made by the build from the icon's design (buildtools/icongen); not to be edited.\n"
      "#include \"host/sdl/window_icon.h\"\n\n"
      "const uint8_t kWindowIconPixels[kWindowIconSize * kWindowIconSize * 4] = {";
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    source += (i % 16 == 0 ? "\n    " : " ") + std::to_string(image.pixels[i]) + ",";
  }
  source += "\n};\n";
  return {source.begin(), source.end()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vrchovar_icongen FOLDER\n");
    return 2;
  }
  try {
    const fs::path folder = argv[1];
    std::vector<RgbaImage> windows_sizes;
    for (int size : kSizes) {
      RgbaImage image = DrawIcon(size);
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      WriteFile(folder / "hicolor" / name / "apps" / "vrchovar.png", EncodePng(image));
      if (size == kWindowIconSize) WriteFile(folder / "window_icon.cpp", WindowIconSource(image));
      if (size <= 256) windows_sizes.push_back(std::move(image));
    }
    WriteFile(folder / "vrchovar.ico", EncodeIco(windows_sizes));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "icongen: %s\n", error.what());
    return 1;
  }
  return 0;
}
