// Text for standard error: control characters and broken UTF-8 as escapes, other text as it is.
#include <gtest/gtest.h>

#include <string>

#include "host/system/file_system.h"
#include "safeguards/terminal_text.h"

namespace {

TEST(TerminalSafe, EscapesWhatCouldDriveATerminalAndKeepsTheRest) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"hills.rds", "hills.rds"},
      {"", ""},
      {"\x1b[2J\x1b]0;owned\x07.rds", "\\x1b[2J\\x1b]0;owned\\x07.rds"},
      {"a\nvrchovar: forged line", "a\\x0avrchovar: forged line"},
      {"tab\there\r", "tab\\x09here\\x0d"},
      {"del\x7f", "del\\x7f"},
      {"hory \xc4\x8d\xc3\xa1st.rds", "hory \xc4\x8d\xc3\xa1st.rds"},  // UTF-8 letters stay
      {"\xe2\x82\xac \xf0\x9f\x8f\x94", "\xe2\x82\xac \xf0\x9f\x8f\x94"},
      {"csi\xc2\x9b"
       "2J",
       "csi\\xc2\\x9b2J"},  // the C1 control as UTF-8
      {"raw\x9b"
       "2J",
       "raw\\x9b2J"},                      // and as a stray byte
      {"cut\xc4", "cut\\xc4"},             // a sequence cut short
      {"long\xc0\xaf", "long\\xc0\\xaf"},  // an overlong "/"
      {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalSafe(c.text), c.shown) << c.shown;
}

// A backslash is doubled, so that it cannot pass for an escape, except where it separates folders
// (Windows), where paths keep the form the system writes them in.
TEST(TerminalSafe, DoublesABackslashUnlessItSeparatesFolders) {
  const bool separates = file_system::PathSeparator() == '\\';
  EXPECT_EQ(TerminalSafe("back\\slash"), separates ? "back\\slash" : "back\\\\slash");
  const std::string path = file_system::InFolder(file_system::InFolder("C:", "state"), "kept.rds");
  EXPECT_EQ(TerminalSafe(path), path);
}

}  // namespace
