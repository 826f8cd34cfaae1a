// The commands that need no display, run in this process: render gives the program's own frame,
// export then import gives back every interior height, the OBJ mesh has the renderer's triangles,
// and bad inputs give one clear error and leave nothing behind.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_program.h"
#include "commands/command_line.h"
#include "commands/headless_commands.h"
#include "commands/heightmap.h"
#include "host/frame/png_images.h"
#include "host/frame/png_writer.h"
#include "host/scripted/scripted_host.h"
#include "platform/int16.h"
#include "state/relief.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Hills, a pit below zero and a few sharp spikes, so that every colour band and both signs occur.
Relief SampleRelief() {
  Relief relief;
  // Every point starts as NoHeight and the loops fill rows and columns 2 to 43, so the outermost
  // ring of the grid keeps NoHeight.
  for (ReliefPoint& point : relief.points) point.H = NoHeight;
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      // The hills run from 0 to 49, with ridges 90 higher on rows 9, 18, 27 and 36. Columns from
      // 36 on in rows 2 to 9 are lowered by 60: row 2, column 36 gives 122 % 50 = 22, then 22 - 60
      // = -38.
      const int hill = (row * 7 + column * 3) % 50 + (row % 9 == 0 ? 90 : 0);
      relief(row, column).H = static_cast<int16_t>(hill - (column > 35 && row < 10 ? 60 : 0));
    }
  }
  relief(20, 20).H = 400;
  return relief;
}

// Heights from a fixed sequence over all of the heights a file can hold but NoHeight.
Relief WideRelief() {
  Relief relief = SampleRelief();
  // A fixed start gives the same heights in every run. The state is unsigned, so its overflow
  // wraps as defined.
  uint32_t state = 11;
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      state = state * 1664525u + 1013904223u;
      // The upper 16 bits are used because the low bits of such a sequence repeat quickly. The
      // remainder is 0 to 65534, so the heights run from -32768 to 32766 and 32767 cannot occur.
      relief(row, column).H = static_cast<int16_t>(static_cast<int>(state >> 16) % 65535 - 32768);
    }
  }
  // Both ends are set by hand, since the sequence need not reach them. The range is then as wide
  // as heights can make it.
  relief(2, 2).H = -32768;
  relief(43, 43).H = NoHeight - 1;
  return relief;
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // Binary mode keeps the bytes as given; in text mode Windows would turn each 10 into 13, 10 and
  // spoil the file.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which the callers' comparisons or size
  // checks then reject.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteRelief(const fs::path& path, const Relief& relief) {
  const ReliefImage image = EncodeRelief(relief);
  WriteBytes(path, {image.begin(), image.end()});
}

Relief ReadRelief(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  Relief relief;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The test fails on a
  // wrong size but goes on, so the size is checked again before the fixed-size span is built,
  // which would otherwise reach past the bytes.
  EXPECT_EQ(bytes.size(), ReliefFileSize);
  if (bytes.size() == ReliefFileSize) {
    DecodeRelief(std::span<const uint8_t, ReliefFileSize>(bytes.data(), ReliefFileSize), relief);
  }
  return relief;
}

// Parses and runs a command line as the executable would.
CommandOutcome RunCommand(std::vector<std::string_view> arguments) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.command) return {2, {parsed.error}, {}};
  return RunHeadlessCommand(*parsed.command);
}

// The failure lines of a run, one under the other.
std::string Errors(const CommandOutcome& outcome) {
  std::string lines;
  for (const std::string& error : outcome.errors) lines += error + "\n";
  return lines;
}

// A picture with its palette resolved: three bytes a pixel, red first, row after row, as
// png_images::EncodeRgb takes it.
struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  bool operator==(const Rgb&) const = default;
};

Rgb RgbOf(const CapturedFrame& frame) {
  Rgb rgb{frame.width, frame.height, {}};
  for (uint8_t index : frame.pixels) {
    // A captured frame holds indices and its palette, so the colours are looked up here. Alpha is
    // dropped: 0xFF102030 becomes 16, 32, 48.
    const uint32_t argb = frame.palette[index];
    rgb.pixels.insert(rgb.pixels.end(),
                      {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                       static_cast<uint8_t>(argb)});
  }
  return rgb;
}

// A PNG file's pixels as RGB, through libpng, whatever the file's own format.
Rgb DecodedRgb(const std::vector<uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_RGB;
  Rgb rgb{static_cast<int>(image.width), static_cast<int>(image.height),
          std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, rgb.pixels.data(), 0, nullptr)) return {};
  return rgb;
}

// The bit depth and colour type of the header, which follows the 8-byte signature and the chunk's
// length, name and width and height.
std::pair<int, int> DepthAndColourType(const std::vector<uint8_t>& file) {
  if (file.size() < 26) return {0, 0};
  return {file[24], file[25]};
}

TEST(HeadlessRender, GivesTheProgramsFrameForTheSameReliefAndView) {
  ScratchDirectory scratch;
  const Relief relief = SampleRelief();
  WriteRelief("hills.rds", relief);

  // The program itself on the relief file: its first frame, in View mode, and in View mode in
  // triangles.
  ScriptedHost::Options options;
  options.pointing_device = false;  // no cursor over the pictures
  ScriptedHost host(options);
  std::vector<Rgb> frames;
  auto keep = [&] { frames.push_back(RgbOf(host.LastFrame())); };
  host.Wait(300).Check(keep).Key(Key::Enter).Wait(300).Check(keep).Text("g").Wait(300);
  host.Check(keep).Text("+").Wait(300).Check(keep).Key(Key::Escape);
  ASSERT_EQ(RunVrchovar(host, "hills.rds"), 0);
  ASSERT_EQ(frames.size(), 4u);

  struct Case {
    std::vector<std::string_view> options;
    size_t frame;
  };
  const Case cases[] = {{{}, 0},
                        {{"--view"}, 1},
                        {{"--view", "--triangles"}, 2},
                        // "+" zooms twice (the program's own behaviour); the origin stays.
                        {{"--view", "--triangles", "--scale", "5", "--origin"}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    std::vector<std::string_view> arguments = {"render"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    std::string origin;
    if (c.frame == 3) {
      const int16_t y = Wrap16(250 - static_cast<long long>(relief(43, 43).H) * 3);
      origin = "983," + std::to_string(y);
      arguments.push_back(origin);
    }
    arguments.insert(arguments.end(), {"hills.rds", "out.png"});
    const CommandOutcome outcome = RunCommand(arguments);
    ASSERT_EQ(outcome.exit_code, 0) << Errors(outcome);
    const std::vector<uint8_t> file = ReadBytes("out.png");
    EXPECT_TRUE(DecodedRgb(file) == frames[c.frame]) << "the picture differs from the frame";
    // A palette PNG; the Edit screen's 16 colours at 4 bits a pixel.
    EXPECT_EQ(DepthAndColourType(file).second, PNG_COLOR_TYPE_PALETTE);
    if (c.frame == 0) {
      EXPECT_EQ(DepthAndColourType(file).first, 4);
    }
  }
}

TEST(HeadlessExport, ThenImportWithTheExportedRangeGivesBackEveryInteriorHeight) {
  ScratchDirectory scratch;
  for (const Relief& relief : {SampleRelief(), WideRelief()}) {
    WriteRelief("in.rds", relief);
    const Heightmap map = HeightmapOf(relief);
    ASSERT_EQ(RunCommand({"export", "in.rds", "map.png"}).exit_code, 0);

    png_images::GreyImage image;
    std::string error;
    ASSERT_TRUE(png_images::DecodeGrey16(ReadBytes("map.png"), image, error)) << error;
    EXPECT_EQ(image.width, 42);
    EXPECT_EQ(image.height, 42);
    EXPECT_EQ(image.samples, map.samples);
    std::set<std::string> texts;
    for (const auto& chunk : image.texts) texts.insert(chunk.key + "=" + chunk.text);
    EXPECT_TRUE(texts.contains("Height lowest=" + std::to_string(map.range.lowest)));
    EXPECT_TRUE(texts.contains("Height highest=" + std::to_string(map.range.highest)));

    const std::string range =
        std::to_string(map.range.lowest) + "," + std::to_string(map.range.highest);
    // With the range given, and with the range the PNG names.
    for (const std::vector<std::string_view>& import :
         {std::vector<std::string_view>{"import", "--range", range, "map.png", "back.rds"},
          std::vector<std::string_view>{"import", "map.png", "back.rds"}}) {
      const CommandOutcome outcome = RunCommand(import);
      ASSERT_EQ(outcome.exit_code, 0) << Errors(outcome);
      const Relief back = ReadRelief("back.rds");
      for (int row = 1; row <= GridSize; ++row) {
        for (int column = 1; column <= GridSize; ++column) {
          const bool ring = row == 1 || column == 1 || row == GridSize || column == GridSize;
          ASSERT_EQ(back(row, column).H, ring ? NoHeight : relief(row, column).H)
              << "row " << row << ", column " << column;
        }
      }
    }
  }
}

TEST(HeadlessImport, AveragesAnyPictureOverTheInteriorOntoTheRange) {
  ScratchDirectory scratch;
  // 84 x 84 RGB: the left half black, the right half white, so each interior point covers
  // 2 x 2 pixels of one colour; the middle column of points is not split.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 84; ++y) {
    // Point column c covers pixels 2(c - 2) and 2(c - 2) + 1. Column 22 takes 40 and 41, the last
    // black ones, and column 23 takes 42 and 43, the first white ones. The checks at 22 and 23
    // would catch a shift by one point.
    for (int x = 0; x < 84; ++x) rgb.insert(rgb.end(), 3, x < 42 ? 0 : 255);
  }
  WriteBytes("halves.png", png_images::EncodeRgb(84, 84, rgb));
  // Black maps to the low end and white to the high end, so the two halves come out as exactly -10
  // and 50.
  ASSERT_EQ(RunCommand({"import", "--range=-10,50", "halves.png", "a.rds"}).exit_code, 0);
  const Relief relief = ReadRelief("a.rds");
  EXPECT_EQ(relief(2, 2).H, -10);
  EXPECT_EQ(relief(43, 22).H, -10);
  EXPECT_EQ(relief(10, 23).H, 50);
  EXPECT_EQ(relief(43, 43).H, 50);
  EXPECT_EQ(relief(1, 20).H, NoHeight);
  // The same halves as a paletted picture, as the screenshots are stored.
  std::vector<uint8_t> indices;
  for (int y = 0; y < 84; ++y) {
    for (int x = 0; x < 84; ++x) indices.push_back(x < 42 ? 0 : 15);
  }
  Palette palette{};
  // Index 15 stands for white here, so an import that used the indices as grey levels would give
  // heights near -10 on the right and the files would differ.
  palette[15] = 0xFFFFFFFF;
  ASSERT_TRUE(WritePalettedPng("paletted.png", Frame(84, 84, indices.data(), &palette)));
  ASSERT_EQ(RunCommand({"import", "--range", "-10,50", "paletted.png", "p.rds"}).exit_code, 0);
  EXPECT_EQ(ReadBytes("p.rds"), ReadBytes("a.rds"));
  // Without a range in the file or on the command line: the default.
  ASSERT_EQ(RunCommand({"import", "halves.png", "b.rds"}).exit_code, 0);
  EXPECT_EQ(ReadRelief("b.rds")(43, 43).H, kDefaultImportRange.highest);
  EXPECT_EQ(ReadRelief("b.rds")(2, 2).H, kDefaultImportRange.lowest);
}

TEST(HeadlessExport, WritesTheInteriorAsAnObjMeshOfTheRenderersTriangles) {
  ScratchDirectory scratch;
  const Relief relief = SampleRelief();
  WriteRelief("in.rds", relief);
  ASSERT_EQ(RunCommand({"export", "in.rds", "mesh.obj"}).exit_code, 0);
  std::ifstream in("mesh.obj");
  std::string line;
  std::vector<int> heights;
  int triangles = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "v") {
      double x = 0;
      double y = 0;
      double z = 0;
      ASSERT_TRUE(words >> x >> y >> z) << line;
      // The mesh has its height on the second axis, y; x and z place the point in the plan.
      heights.push_back(static_cast<int>(y));
    } else if (kind == "f") {
      int corners[3] = {};
      ASSERT_TRUE(words >> corners[0] >> corners[1] >> corners[2]) << line;
      // OBJ counts vertices from 1, and 42 x 42 points make 1764 of them.
      for (int corner : corners) ASSERT_TRUE(corner >= 1 && corner <= 1764) << line;
      ++triangles;
    } else {
      // Any other kind of line fails the test; blank lines and comments may pass.
      ASSERT_TRUE(kind.empty() || kind.starts_with("#")) << line;
    }
  }
  ASSERT_EQ(heights.size(), 1764u);
  // The 42 x 42 points enclose 41 x 41 squares of two triangles each: 1681 x 2 = 3362.
  EXPECT_EQ(triangles, 3362);
  // Vertices are expected in grid order, from the first interior point to the last.
  EXPECT_EQ(heights.front(), relief(2, 2).H);
  EXPECT_EQ(heights.back(), relief(43, 43).H);
}

struct BadInput {
  std::string name;
  std::vector<std::string_view> arguments;
  std::string error;  // part of the one line
};

TEST(HeadlessCommands, BadInputsGiveTheirErrorAndLeaveNothingBehind) {
  ScratchDirectory scratch;
  WriteRelief("good.rds", SampleRelief());
  WriteBytes("short.rds", std::vector<uint8_t>(100, 1));
  WriteBytes("long.rds", std::vector<uint8_t>(ReliefFileSize + 1, 1));
  WriteBytes("text.png", {'h', 'e', 'l', 'l', 'o', '\n', 0, 0, 0, 0});
  ASSERT_EQ(RunCommand({"export", "good.rds", "whole.png"}).exit_code, 0);
  std::vector<uint8_t> half = ReadBytes("whole.png");
  half.resize(half.size() / 2);
  WriteBytes("half.png", half);
  fs::create_directory("folder");
  fs::create_directory("shelf.png");
  WriteBytes("kept.rds", {'o', 'l', 'd'});

  const BadInput cases[] = {
      {"short relief", {"render", "short.rds", "out.png"}, "100 bytes, a relief has 11616"},
      {"long relief", {"export", "long.rds", "out.obj"}, "too long: 11617 bytes"},
      {"missing relief", {"thumbnail", "none.rds", "out.png", "64"}, "No such file"},
      {"folder as relief", {"render", "folder", "out.png"}, "is a folder"},
      {"text as PNG", {"import", "text.png", "out.rds"}, "not a PNG file"},
      {"cut-off PNG", {"import", "half.png", "kept.rds"}, "damaged PNG"},
      {"folder as output", {"render", "good.rds", "shelf.png"}, "is a folder"},
      {"output in a missing folder", {"export", "good.rds", "none/out.png"}, "No such file"},
  };
  const std::set<fs::path> before = {fs::directory_iterator("."), fs::directory_iterator()};
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandOutcome outcome = RunCommand(c.arguments);
    EXPECT_EQ(outcome.exit_code, 1);
    ASSERT_EQ(outcome.errors.size(), 1u) << Errors(outcome);
    EXPECT_NE(outcome.errors[0].find(c.error), std::string::npos) << Errors(outcome);
    EXPECT_EQ(outcome.errors[0].find('\n'), std::string::npos) << "more than one line";
    const std::set<fs::path> after = {fs::directory_iterator("."), fs::directory_iterator()};
    EXPECT_EQ(after, before) << "a file was left behind or removed";
  }
  EXPECT_EQ(ReadBytes("kept.rds"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_TRUE(fs::is_empty("folder"));
  EXPECT_TRUE(fs::is_empty("shelf.png"));
}

// The thumbnail's pixels as RGBA, read by libpng's own simple reader.
std::vector<uint8_t> RgbaOf(const std::vector<uint8_t>& png, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

TEST(HeadlessThumbnail, IsTheWholeReliefOnATransparentBackground) {
  ScratchDirectory scratch;
  WriteRelief("hills.rds", SampleRelief());
  for (const int size : {256, 40}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(RunCommand({"thumbnail", "hills.rds", "t.png", std::to_string(size)}).exit_code, 0);
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> rgba = RgbaOf(ReadBytes("t.png"), width, height);
    ASSERT_FALSE(rgba.empty());
    EXPECT_EQ(std::max(width, height), size);
    const auto opacity = [&](int x, int y) {
      return rgba[static_cast<size_t>(y * width + x) * 4 + 3];
    };
    // The relief's oblique shape leaves the top left and bottom right corners empty, and every
    // row and column of the picture holds some of it, fully opaque somewhere.
    EXPECT_EQ(opacity(0, 0), 0);
    EXPECT_EQ(opacity(width - 1, height - 1), 0);
    std::vector<bool> row_covered(static_cast<size_t>(height));
    std::vector<bool> column_covered(static_cast<size_t>(width));
    bool opaque = false;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (opacity(x, y) == 0) continue;
        row_covered[static_cast<size_t>(y)] = true;
        column_covered[static_cast<size_t>(x)] = true;
        opaque = opaque || opacity(x, y) == 255;
      }
    }
    EXPECT_TRUE(opaque);
    EXPECT_EQ(std::count(row_covered.begin(), row_covered.end(), false), 0);
    EXPECT_EQ(std::count(column_covered.begin(), column_covered.end(), false), 0);
  }
}

}  // namespace
