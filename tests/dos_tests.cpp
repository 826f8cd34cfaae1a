// DOS services: the directory search's filter and order, far pointers, and interrupts other than
// the mouse driver's. What the search makes of FIFOs, links and names that differ only in case is
// in posix_file_tests.cpp.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/mousedrv.h"
#include "support/program_run.h"

namespace {

// Calls the DOS layer directly, without running the program. The search tests fill a
// ScratchDirectory with small files and walk it through FindFirst and FindNext, which report
// through the global DosError, so it has to be read before the next search call overwrites it. The
// far pointer and interrupt tests reset the module they check first, since its state is shared.
void MakeFile(const std::string& name) {
  std::ofstream(name) << "relief";
}

// Every name a full scan returns; checks that DosError is 0 with each and 18 at the end.
std::vector<std::string> Scan(std::string_view pattern) {
  std::vector<std::string> names;
  SearchRec record;
  FindFirst(pattern, Archive, record);
  // One test serves both calls: if FindFirst finds nothing, the loop is skipped, the list stays
  // empty and the check for 18 still applies.
  while (DosError == 0) {
    names.push_back(record.Name);
    FindNext(record);
  }
  EXPECT_EQ(DosError, 18);
  return names;
}

TEST(FindFirst, ListsOnlyRegularFilesWithTheExtensionInAnyCaseInNameOrder) {
  ScratchDirectory directory;
  // The near misses each break one rule: a leading dot, another extension, no dot at all, or a
  // longer extension. "two.dots.rds" belongs in the list because the last dot counts.
  for (const char* name : {"zeta.rds", "Alpha.RDS", "beta.Rds", "two.dots.rds", ".hidden.rds",
                           "notes.txt", "rds", "x.rdsx", "xrds"}) {
    MakeFile(name);
  }
  std::filesystem::create_directory("folder.rds");

  const std::vector<std::string> expected = {"Alpha.RDS", "beta.Rds", "two.dots.rds", "zeta.rds"};
  EXPECT_EQ(Scan("*.rds"), expected);
  EXPECT_EQ(Scan("*.RDS"), expected);
  EXPECT_EQ(Scan("*.txt"), std::vector<std::string>{"notes.txt"});
}

TEST(FindFirst, EmptyDirectoryEndsAtOnceWithError18) {
  ScratchDirectory directory;
  EXPECT_TRUE(Scan("*.rds").empty());
}

TEST(FindFirst, EachSearchReadsTheDirectoryAgain) {
  ScratchDirectory directory;
  MakeFile("b.rds");
  SearchRec record;
  FindFirst("*.rds", Archive, record);
  EXPECT_EQ(record.Name, "b.rds");
  EXPECT_EQ(record.Size, 6);
  // Created after the first search began and sorting before its result, so a list kept from that
  // search would lack it.
  MakeFile("a.rds");
  EXPECT_EQ(Scan("*.rds"), (std::vector<std::string>{"a.rds", "b.rds"}));
}

TEST(FarPointer, ResolvesTheBlockThatSegAndOfsName) {
  dos::Reset();
  const std::array<uint8_t, 4> first = {1, 2, 3, 4};
  const std::array<uint8_t, 4> second = {5, 6, 7, 8};
  uint16_t first_segment = Seg(first.data());
  uint16_t second_segment = Seg(second.data());
  EXPECT_NE(first_segment, second_segment);
  EXPECT_EQ(Seg(first.data()), first_segment);
  EXPECT_EQ(FarPointer(first_segment, Ofs(first.data())), first.data());
  EXPECT_EQ(FarPointer(second_segment, Ofs(second.data())), second.data());
  // Offset 2 counts bytes from the start of the block, so {5, 6, 7, 8} gives 7.
  EXPECT_EQ(FarPointer(second_segment, 2)[0], 7);
  EXPECT_EQ(FarPointer(0x40, 0), nullptr);
  EXPECT_EQ(FarPointer(static_cast<uint16_t>(second_segment + 1), 0), nullptr);
}

TEST(Intr, OtherInterruptsLeaveTheRegistersAndTheMouseDriverAlone) {
  mousedrv::Reset();
  // 0x32 and 0x34 are the neighbours of the mouse interrupt 0x33.
  for (uint8_t interrupt : std::array<uint8_t, 5>{0x10, 0x16, 0x21, 0x32, 0x34}) {
    // Ten different values, so a swapped register shows as well as an overwritten one.
    Registers registers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Intr(interrupt, registers);
    const std::array<uint16_t, 10> words = {
        registers.AX, registers.BX, registers.CX, registers.DX, registers.BP,
        registers.SI, registers.DI, registers.DS, registers.ES, registers.Flags};
    EXPECT_EQ(words, (std::array<uint16_t, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << int{interrupt};
  }
  EXPECT_EQ(mousedrv::CallsReceived(), 0u);
}

}  // namespace
