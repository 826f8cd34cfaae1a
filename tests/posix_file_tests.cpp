// The directory search with what only POSIX hosts have: FIFOs, symbolic links and names that differ
// only in case.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "support/program_run.h"

namespace {

TEST(FindFirst, ListsCaseTwinsAndLinksToFilesAndLeavesOutFifosAndOtherLinks) {
  ScratchDirectory directory;
  for (const char* name : {"zeta.rds", "alpha.rds", "Alpha.RDS"}) std::ofstream(name) << "relief";
  std::filesystem::create_directory("folder.rds");
  ASSERT_EQ(mkfifo("pipe.rds", 0644), 0);
  std::filesystem::create_symlink("zeta.rds", "link.rds");
  std::filesystem::create_symlink("gone.rds", "dangling.rds");
  std::filesystem::create_symlink("folder.rds", "linkdir.rds");

  std::vector<std::string> names;
  SearchRec record;
  for (FindFirst("*.rds", Archive, record); DosError == 0; FindNext(record)) {
    names.push_back(record.Name);
  }
  EXPECT_EQ(DosError, 18);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha.RDS", "alpha.rds", "link.rds", "zeta.rds"}));
}

}  // namespace
