// The POSIX file layer with a store beside it (the page's storage): the store hears of each change
// while the files are still as they were, a change it refuses is not made, and reads are brought
// up to date by it first; of the record of temporary files it hears nothing.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "host/system/file_store.h"
#include "host/system/file_system.h"
#include "host/system/temporary_record.h"
#include "support/program_run.h"
#include "support/scratch_directory.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "(none)";
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Notes what it hears, with the contents of the files named at that moment, and answers with
// refusal (0: kept).
class NotingStore final : public file_store::Store {
 public:
  void Refresh(const std::string& path) override {
    heard.push_back("refresh " + path);
    if (on_refresh) on_refresh();
  }
  void RefreshFolder(const std::string& folder) override {
    heard.push_back("refresh folder " + folder);
    if (on_refresh) on_refresh();
  }
  int Closing(int handle) override {
    // As the page's store: a file open only for reading has nothing to keep.
    if ((fcntl(handle, F_GETFL) & O_ACCMODE) == O_RDONLY) return 0;
    heard.push_back("closing, new is " + Contents("new"));
    return refusal;
  }
  int Replacing(const std::string& from, const std::string& to) override {
    heard.push_back("replacing " + to + " (" + Contents(to) + ") by " + from);
    return refusal;
  }
  int Publishing(const std::string& from, const std::string& to) override {
    heard.push_back("publishing " + from + " as " + to + " (" + Contents(to) + ")");
    return refusal;
  }
  int Removing(const std::string& path) override {
    heard.push_back("removing " + path + " (" + Contents(path) + ")");
    return refusal;
  }

  std::vector<std::string> heard;
  int refusal = 0;
  std::function<void()> on_refresh;
};

class FileStore : public ::testing::Test {
 protected:
  FileStore() { file_store::Use(&store_); }
  ~FileStore() override { file_store::Use(nullptr); }

  NotingStore store_;
};

struct Change {
  const char* name;
  std::function<int()> make;
  const char* heard;
  std::string old_after;  // the files after the change the store kept
  std::string new_after;
};

int WriteAndClose() {
  file_system::Handle handle = file_system::kNoFile;
  if (int error = file_system::OpenForWriting("new", handle)) return error;
  size_t count = 0;
  file_system::WriteSome(handle, std::span(reinterpret_cast<const uint8_t*>("NEW"), 3), count);
  return file_system::Close(handle);
}

const Change kChanges[] = {
    {"Replace", [] { return file_system::Replace("new", "old"); },
     "replacing old (old bytes) by new", "new bytes", "(none)"},
    {"Remove", [] { return file_system::Remove("old"); }, "removing old (old bytes)", "(none)",
     "new bytes"},
    {"PublishAs", [] { return file_system::PublishAs("new", "fresh"); },
     "publishing new as fresh ((none))", "old bytes", "(none)"},
    {"Close", WriteAndClose, "closing, new is NEW bytes", "old bytes", "NEW bytes"},
};

TEST_F(FileStore, HearsOfEachChangeWhileTheFilesAreAsTheyWere) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    ScratchDirectory directory;
    WriteFile("old", "old bytes");
    WriteFile("new", "new bytes");
    store_.heard.clear();
    EXPECT_EQ(change.make(), 0);
    // First: a publish by a hard link then also removes the old name.
    ASSERT_FALSE(store_.heard.empty());
    EXPECT_EQ(store_.heard.front(), change.heard);
    EXPECT_EQ(Contents("old"), change.old_after);
    EXPECT_EQ(Contents("new"), change.new_after);
  }
}

TEST_F(FileStore, AChangeItRefusesIsNotMadeAndFailsWithItsError) {
  store_.refusal = ENOSPC;
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    ScratchDirectory directory;
    WriteFile("old", "old bytes");
    WriteFile("new", "new bytes");
    EXPECT_EQ(change.make(), ENOSPC);
    EXPECT_EQ(Contents("old"), "old bytes");
    // A refused close still closes the file, with the bytes written into it so far.
    EXPECT_EQ(Contents("new"), std::string(change.name) == "Close" ? "NEW bytes" : "new bytes");
    EXPECT_EQ(Contents("fresh"), "(none)");
  }
}

TEST_F(FileStore, AStatusOrAListingSeesWhatTheStoreBroughtInFirst) {
  ScratchDirectory directory;
  store_.on_refresh = [] { WriteFile("brought.rds", "from another page"); };
  file_system::Status status;
  EXPECT_EQ(file_system::StatusOf("brought.rds", status), 0);
  EXPECT_EQ(status.size, std::string("from another page").size());
  std::remove("brought.rds");
  std::vector<std::string> names;
  EXPECT_EQ(file_system::ListDirectory(".", names), 0);
  EXPECT_NE(std::find(names.begin(), names.end(), "brought.rds"), names.end());
  EXPECT_EQ(store_.heard, (std::vector<std::string>{"refresh brought.rds", "refresh folder ."}));
}

// The record of the program's temporary files speaks of files that only this machine has: no store
// keeps it.
TEST_F(FileStore, HearsNothingOfTheRecordOfTemporaryFiles) {
  ScratchDirectory directory;
  ScratchStateHome state_home;
  temporary_record::Note("noted");
  EXPECT_EQ(store_.heard, std::vector<std::string>{});
  EXPECT_TRUE(temporary_record::Noted("noted"));
}

}  // namespace
