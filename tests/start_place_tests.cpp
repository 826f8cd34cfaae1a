// Starting the editor on a folder or a relief file: where it runs and what it loads, and a relief
// named on the command line opening straight in the editor, loaded as the load dialog loads it,
// its failure shown as the dialog shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "commands/relief_picture.h"
#include "host/scripted/scripted_host.h"
#include "host/system/start_place.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/file_message_check.h"
#include "support/pixel_hash.h"
#include "support/program_run.h"
#include "support/test_reliefs.h"

namespace {

namespace fs = std::filesystem;

// Fills the file with the bytes 0 to 6 over and over, in binary mode so that its length is exactly
// the size asked for. The folder must exist already.
void WriteFile(const fs::path& path, size_t size) {
  std::ofstream out(path, std::ios::binary);
  for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i % 7));
}

TEST(StartPlace, IsTheFolderOrTheReliefFilesFolderAndName) {
  ScratchDirectory scratch;
  fs::create_directories("maps/old");
  WriteFile("maps/hills.rds", ReliefFileSize);
  WriteFile("maps/UPPER.RDS", ReliefFileSize);
  WriteFile("maps/notes.txt", 10);
  // This file has the size of a relief, so its refusal below comes from its name, which is nothing
  // but the extension.
  WriteFile("maps/.rds", ReliefFileSize);
  WriteFile("here.rds", ReliefFileSize);
  struct Case {
    std::string argument;
    bool found;
    std::string folder;
    std::string relief;
    std::string error;
  };
  // A folder comes back as it was written, with its closing slash if it had one, while a file is
  // split: "maps//hills.rds" gives "maps" and "hills.rds", and a bare "here.rds" gives the folder
  // ".". A refused argument leaves both fields empty.
  const Case cases[] = {
      {"maps", true, "maps", "", ""},
      {"maps/old/", true, "maps/old/", "", ""},
      {"maps/hills.rds", true, "maps", "hills.rds", ""},
      {"maps/UPPER.RDS", true, "maps", "UPPER.RDS", ""},
      {"maps//hills.rds", true, "maps", "hills.rds", ""},
      {"here.rds", true, ".", "here.rds", ""},
      {"maps/notes.txt", false, "", "", "neither a folder nor a relief file (.rds)"},
      {"maps/.rds", false, "", "", "neither a folder nor a relief file (.rds)"},
      {"maps/none.rds", false, "", "", "no such folder or file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    StartPlace place;
    std::string error;
    EXPECT_EQ(FindStartPlace(c.argument, place, error), c.found);
    EXPECT_EQ(place.folder, c.folder);
    EXPECT_EQ(place.relief, c.relief);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Rows at their own heights, so that a relief drawn from the wrong file or before the load shows.
Relief RowsRelief() {
  Relief relief = FlatRelief();
  for (int row = FirstInterior; row <= LastInterior; ++row) {
    for (int column = FirstInterior; column <= LastInterior; ++column) {
      // Row 5, column 10 gets 0 and row 6 gets 2, so a relief shifted by a row or with rows and
      // columns swapped differs from this one.
      relief(row, column).H = static_cast<int16_t>(row * 2 - column);
    }
  }
  return relief;
}

TEST(StartPlace, AReliefNamedOnTheCommandLineOpensStraightInTheEditor) {
  ScratchDirectory scratch;
  const Relief relief = RowsRelief();
  const ReliefImage image = EncodeRelief(relief);
  // The unnamed stream closes at the end of this statement, so the whole file is on disk before
  // the program starts.
  std::ofstream("named.rds", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  ScriptedHost::Options options;
  options.pointing_device = false;  // no cursor over the frame
  ScriptedHost host(options);
  // These steps are only queued here and play while RunVrchovar runs, so what the check captures
  // by reference must outlive that call.
  host.Wait(300).Check([&] {
    EXPECT_EQ(FileName, "named.rds");
    for (int row = 1; row <= GridSize; ++row) {
      EXPECT_EQ(TheRelief(row, 10).H, relief(row, 10).H) << "row " << row;
    }
  });
  host.Key(Key::Escape);
  EXPECT_EQ(RunVrchovar(host, "named.rds"), 0);

  // No key was pressed: the first frame shown is already the Edit screen with the relief.
  ASSERT_FALSE(host.Frames().empty());
  const CapturedFrame& first = host.Frames().front();
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 480);
  // This hash covers the palette indices alone. The colours are compared further down.
  EXPECT_EQ(HashOf(first.pixels), 0x426c8277fb790e77ull)
      << "the first frame is not the relief in the editor";
  const Picture drawn = DrawReliefPicture(relief, ReliefView{});
  std::vector<uint32_t> shown;
  // Both pictures are turned from indices into colours before they are compared, each through its
  // own palette, and the mask drops the top byte: 0xFF102030 counts as 0x102030.
  for (uint8_t index : first.pixels) shown.push_back(first.palette[index] & 0xFFFFFF);
  std::vector<uint32_t> pictured;
  for (uint8_t index : drawn.indices) pictured.push_back(drawn.palette[index] & 0xFFFFFF);
  EXPECT_EQ(shown, pictured) << "the first frame is not the program's picture of the relief";
}

TEST(StartPlace, AnUnloadableReliefGivesTheUsualMessageOverTheFlatRelief) {
  ScratchDirectory scratch;
  // One byte short of a whole relief, the smallest shortfall there can be.
  WriteFile("short.rds", ReliefFileSize - 1);
  ScriptedHost host;
  host.Wait(300).Check([&] {
    EXPECT_EQ(host.LastFrame().width, 640) << "not the editor";
    ExpectMessageOnScreen(host.LastFrame(), "Soubor nelze nacist (chyba 100)",
                          "soubor je kratsi nez relief");
  });
  host.Text(" ").Wait(300).Check([&] {
    for (int row = 1; row <= GridSize; ++row) {
      const bool ring = row == 1 || row == GridSize;
      // No height from the short file may remain. Its bytes for row 2, column 10 start at offset
      // 264 + 54 + 4 = 322 and are 0 and 1, which would not read as height 0.
      EXPECT_EQ(TheRelief(row, 10).H, ring ? NoHeight : 0) << "row " << row;
    }
  });
  host.Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  // A failed load is shown and reported on standard error, yet the program still ends with exit
  // code 0.
  EXPECT_EQ(RunVrchovar(host, "short.rds"), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("load failed"), std::string::npos);
}

}  // namespace
