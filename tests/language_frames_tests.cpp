// Whole frames of the screens that carry the program's texts, in both languages, pinned by their
// hashes: the start-up screen, the help, the save dialog and a failed save's message. The Czech
// frames are the program's own; the English ones keep their layout with the texts of the port's
// English column. A frame that misses its hash is written as a PNG, and the test can print the
// table with the hashes drawn now for a change that is meant.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "state/language.h"
#include "support/file_dialog_run.h"
#include "support/pixel_hash.h"
#include "support/program_run.h"

namespace {

using namespace file_dialog;

// The steps up to the screen, with the mouse parked away from the texts.
using Script = std::function<void(ScriptedHost&)>;

struct Screen {
  const char* name;
  Script to_screen;
  Script away;  // what leaves the screen for the main loop
};

const Screen kScreens[] = {
    {"StartUpScreen", [](ScriptedHost& host) { host.Wait(300); },
     [](ScriptedHost& host) { host.Key(Key::Space); }},
    {"Help",
     [](ScriptedHost& host) {
       StartInEditMode(host);
       host.Text("h").Wait(1000);
     },
     [](ScriptedHost& host) { host.Key(Key::Space); }},
    {"SaveDialog",
     [](ScriptedHost& host) {
       StartInEditMode(host);
       OpenSaveDialog(host);
     },
     [](ScriptedHost& host) { host.Key(Key::Escape).Wait(kSettleMs); }},
    // A directory stands where the typed name would be written.
    {"FailedSave",
     [](ScriptedHost& host) {
       StartInEditMode(host);
       OpenSaveDialog(host);
       Click(host, kNew);
       host.Text("ab").Key(Key::Enter).Wait(kSettleMs);
     },
     [](ScriptedHost& host) { host.Key(Key::Space).Wait(300); }},
};

struct Case {
  const char* screen;
  Language language;
  uint64_t hash;
};

const Screen& ScreenNamed(const std::string& name) {
  for (const Screen& screen : kScreens) {
    if (name == screen.name) return screen;
  }
  throw std::invalid_argument(name);
}

const char* CodeOf(Language language) {
  return language == Language::Czech ? "Czech" : "English";
}

// The frame of the screen in this language; one that misses the hash is written as a PNG.
uint64_t ShownFrameHash(const Case& test) {
  ScratchDirectory directory;
  std::filesystem::create_directory("ab.rds");
  const Screen& screen = ScreenNamed(test.screen);
  ScriptedHost host;
  CapturedFrame shown;
  screen.to_screen(host);
  host.Check([&] { shown = host.LastFrame(); });
  screen.away(host);
  host.Wait(300).Key(Key::Escape);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(host, test.language), 0);
  ::testing::internal::GetCapturedStderr();
  TextLanguage = Language::Czech;  // as the tests that draw outside a run expect
  EXPECT_TRUE(host.ScriptEnded());
  const uint64_t hash = HashOf(shown.pixels);
  if (hash != test.hash) {
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() /
        (std::string("language-") + test.screen + "-" + CodeOf(test.language) + ".png");
    if (shown.WritePng(png.string())) std::printf("frame drawn: %s\n", png.string().c_str());
  }
  return hash;
}

constexpr char kPrintHashesVariable[] = "VRCHOVAR_PRINT_GOLDEN_HASHES";

}  // namespace

TEST(LanguageFrames, EveryScreenWithTextsKeepsItsPinnedFrameInBothLanguages) {
  const Case cases[] = {
      {"StartUpScreen", Language::Czech, 0x9a42aa176583a4b7},
      {"StartUpScreen", Language::English, 0x65df586a23748ae0},
      {"Help", Language::Czech, 0x72cfe031aa18d52b},
      {"Help", Language::English, 0x5a22e1afc463936e},
      {"SaveDialog", Language::Czech, 0x98c20cddb494fdfe},
      {"SaveDialog", Language::English, 0x14e45cbd642501ec},
      {"FailedSave", Language::Czech, 0xfd41d4146a412690},
      {"FailedSave", Language::English, 0xea5858914391e06a},
  };
  const bool print = std::getenv(kPrintHashesVariable) != nullptr;
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.screen) + " in " + CodeOf(test.language));
    const uint64_t hash = ShownFrameHash(test);
    if (print) {
      std::printf("{\"%s\", Language::%s, 0x%016" PRIx64 "},\n", test.screen, CodeOf(test.language),
                  hash);
    }
    EXPECT_EQ(hash, test.hash);
  }
}
