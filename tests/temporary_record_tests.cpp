// The record of the program's temporary files: a name is noted from its note until its last
// forget, once for each note, and the record keeps nothing else as it shrinks.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "host/system/temporary_record.h"
#include "support/program_run.h"
#include "support/scratch_directory.h"

namespace {

TEST(TemporaryRecord, NotesEachNameUntilItsLastForget) {
  ScratchDirectory directory;
  ScratchStateHome state_home;
  // Names of different lengths, so that a record written over a longer one shows what it kept.
  const std::vector<std::string> names = {"a", "a-much-longer-name"};
  struct Step {
    bool note;  // false: forget
    std::string name;
    std::vector<bool> noted;  // each of names afterwards
  };
  const Step steps[] = {
      {true, "a", {true, false}},
      {true, "a-much-longer-name", {true, true}},
      {true, "a", {true, true}},
      {false, "a-much-longer-name", {true, false}},
      {false, "a", {true, false}},
      {false, "a", {false, false}},
      {true, "a-much-longer-name", {false, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE((step.note ? "note " : "forget ") + step.name);
    if (step.note) {
      temporary_record::Note(step.name);
    } else {
      temporary_record::Forget(step.name);
    }
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(temporary_record::Noted(names[i]), step.noted[i]) << names[i];
    }
  }
}

}  // namespace
