// Whole-program tests of the editing keys: r generates a landscape, "," and "." turn the relief,
// in Edit mode and in View mode alike; each redraws once and leaves the view as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "host/host_keys.h"
#include "host/scripted/scripted_host.h"
#include "platform/graph.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/named_case.h"
#include "support/program_run.h"
#include "tools/relief_rotation.h"

namespace {

// Runs the whole program on a scripted host, once for each editing key in each mode, and compares
// the relief and the view just before the key with those after it. The script is queued first and
// played by RunProgram; its checks run in the middle of the program and save what they see in the
// fixture. The expected relief is then worked out from the saved one according to the key's
// Effect.
enum class Effect : uint8_t { Generate, TurnLeft, TurnRight, Nothing };

struct EditingKey : NamedCase {
  std::function<void(ScriptedHost&)> type;
  Effect effect;
};

// Alt+Z is read as 0 and then 44, and 44 is also the character code of the comma.
const EditingKey kEditingKeys[] = {
    {"r", [](ScriptedHost& host) { host.Text("r"); }, Effect::Generate},
    {"Comma", [](ScriptedHost& host) { host.Text(","); }, Effect::TurnLeft},
    {"FullStop", [](ScriptedHost& host) { host.Text("."); }, Effect::TurnRight},
    {"UpperCaseR", [](ScriptedHost& host) { host.Text("R"); }, Effect::Nothing},
    // Its second code is the code of ",": the program's own behaviour.
    {"AltZ", [](ScriptedHost& host) { host.Key(Key::Z, {.alt = true}); }, Effect::TurnLeft},
};

// Distinct heights, each above any that the generator makes, inside the ring of NoHeight.
void Pattern(Relief& relief) {
  for (int c = 2; c <= 43; ++c) {
    // Heights run from 202 to 4343, and the row and column can be read from each: 243 is row 2,
    // column 43. A vertex turned to the wrong place therefore cannot match.
    for (int r = 2; r <= 43; ++r) relief(r, c).H = static_cast<int16_t>(r * 100 + c);
  }
}

struct ViewAtKey {
  int16_t originX = 0, originY = 0, scale = 0;
};

ViewAtKey CurrentView() {
  return {OriginX, OriginY, Scale};
}

class EditingKeyRun : public ::testing::TestWithParam<std::tuple<EditingKey, bool>> {
 protected:
  // The observer holds a pointer to this fixture, so it must go before the fixture does, even when
  // an assertion ends the test early.
  ~EditingKeyRun() override { SetGraphObserver({}); }

  ScratchDirectory scratch;
  ScriptedHost host;
  Relief before;
  Relief after;
  ViewAtKey view_before;
  ViewAtKey view_after;
  int redraws = 0;
};

TEST_P(EditingKeyRun, ActsOnTheReliefAndRedrawsOnceWithTheViewUnchanged) {
  const auto& [key, viewMode] = GetParam();
  host.Text(" ");
  if (viewMode) host.Key(Key::Enter);
  host.Check([this] {
    Pattern(TheRelief);
    before = TheRelief;
    view_before = CurrentView();
    // Installed only now, so that the drawing done before the key is not counted.
    SetGraphObserver([this](const GraphCall& call) {
      if (call.kind == GraphCall::Kind::ClearDevice) ++redraws;
    });
  });
  key.type(host);
  // The wait gives the program time to handle the key and redraw before the results are saved.
  host.Wait(300).Check([this] {
    after = TheRelief;
    view_after = CurrentView();
  });
  host.Key(Key::Escape);
  ASSERT_EQ(RunProgram(host), 0);
  EXPECT_EQ(ViewMode, viewMode);

  // For a generated landscape this stays the old relief, which the ring must still match; a key
  // without effect must leave every height alone.
  Relief expected = before;
  if (key.effect == Effect::TurnLeft) RotateRelief(expected, 'L');
  if (key.effect == Effect::TurnRight) RotateRelief(expected, 'R');
  int changed = 0;
  for (int r = 1; r <= GridSize; ++r) {
    for (int c = 1; c <= GridSize; ++c) {
      const bool interior = r >= 2 && r <= 43 && c >= 2 && c <= 43;
      if (key.effect == Effect::Generate && interior) {
        changed += after(r, c).H != before(r, c).H;
        ASSERT_TRUE(after(r, c).H >= 0 && after(r, c).H <= 160) << "row " << r << ", column " << c;
      } else {
        // Only heights are compared, because RotateRelief zeroes X and Y while the program's
        // redraw writes them again.
        ASSERT_EQ(after(r, c).H, expected(r, c).H) << "row " << r << ", column " << c;
      }
    }
  }
  if (key.effect == Effect::Generate) {
    // All 42 x 42 interior vertices must change; the pattern starts at 202, above the limit of 160
    // checked here.
    EXPECT_EQ(changed, 1764);
  }
  EXPECT_EQ(redraws, key.effect == Effect::Nothing ? 0 : 1);
  EXPECT_EQ(view_after.originX, view_before.originX);
  EXPECT_EQ(view_after.originY, view_before.originY);
  EXPECT_EQ(view_after.scale, view_before.scale);
}

INSTANTIATE_TEST_SUITE_P(, EditingKeyRun,
                         ::testing::Combine(::testing::ValuesIn(kEditingKeys), ::testing::Bool()),
                         [](const auto& test) {
                           // Test names may not contain punctuation, hence the spelled-out key
                           // names.
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "InViewMode" : "InEditMode");
                         });

}  // namespace
