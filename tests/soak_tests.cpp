// A soak of the whole program on the scripted host: a long stream of random keys (every key with
// random modifiers), typed text, pointer moves and button changes all over both screens and over
// the file chooser, run as a series of program runs in one directory of good, short, long and odd
// relief files. After every run: exit code 0, every file the program wrote is a whole relief image
// of a dialog's moment in that directory and nowhere else, no temporary file is left, and every
// other file is byte for byte as it was. Every rotation seen in the drawing leaves the ring at
// NoHeight, and every failure message has its line on standard error.
//
// VRCHOVAR_SOAK_EVENTS sets the number of events (20,000 by default) and VRCHOVAR_SOAK_SEED the
// seed (random by default; printed when the soak fails).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "safeguards/recovery.h"
#include "state/globals.h"
#include "state/relief.h"
#include "support/file_dialog_run.h"
#include "support/program_run.h"
#include "support/scratch_directory.h"
#include "tools/relief_rotation.h"
#include "tools/terrain_generator.h"

namespace {

using file_dialog::ReadBytes;
using file_dialog::WriteBytes;
using Bytes = std::vector<uint8_t>;

// Events of one program run at most; an Esc that reaches the main loop ends a run sooner.
constexpr size_t kEventsPerRun = 400;

uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*end != '\0') {
    ADD_FAILURE() << name << " is not a number: " << text;
    return fallback;
  }
  return value;
}

// One scripted event, with the pause before it.
struct SoakEvent {
  enum class Kind : uint8_t { Key, Text, Move, Press, Release } kind = Kind::Key;
  Key key = Key::A;
  Modifiers modifiers;
  std::string text;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  uint64_t wait_ms = 0;
};

void AddEvent(ScriptedHost& host, const SoakEvent& event) {
  host.Wait(event.wait_ms);
  switch (event.kind) {
    case SoakEvent::Kind::Key:
      host.Key(event.key, event.modifiers);
      break;
    case SoakEvent::Kind::Text:
      host.Text(event.text);
      break;
    case SoakEvent::Kind::Move:
      host.MoveMouse(event.x, event.y);
      break;
    case SoakEvent::Kind::Press:
      host.Press(event.button);
      break;
    case SoakEvent::Kind::Release:
      host.Release(event.button);
      break;
  }
}

class EventSource {
 public:
  explicit EventSource(std::mt19937& random) : random_(random) {}

  // Appends one event, or a click of three, to the list.
  void Add(std::vector<SoakEvent>& events) {
    const size_t first = events.size();
    const int roll = Uniform(0, 99);
    if (roll < 30) {
      events.push_back(AnyKey());
    } else if (roll < 48) {
      events.push_back(Typed());
    } else if (roll < 62) {
      events.push_back(Move(Uniform(-40, 1080), Uniform(-40, 800)));
    } else if (roll < 74) {
      const auto [x, y] = ChooserPoint();
      events.push_back(Move(x, y));
    } else if (roll < 84) {
      const auto [x, y] = ChooserPoint();
      Click(events, x, y);
    } else if (roll < 92) {
      events.push_back(Button(SoakEvent::Kind::Press));
    } else {
      events.push_back(Button(SoakEvent::Kind::Release));
    }
    events[first].wait_ms = Pause();
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  int Uniform(int low, size_t high) { return Uniform(low, static_cast<int>(high)); }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }

  // Mostly a few milliseconds, sometimes long enough for a dialog to open or close.
  uint64_t Pause() {
    const int roll = Uniform(0, 99);
    if (roll < 70) return 0;
    if (roll < 92) return static_cast<uint64_t>(Uniform(1, 40));
    return static_cast<uint64_t>(Uniform(200, 700));
  }

  SoakEvent AnyKey() {
    SoakEvent event;
    event.kind = SoakEvent::Kind::Key;
    event.key = static_cast<Key>(Uniform(0, kKeyCount - 1));
    event.modifiers = {Chance(25), Chance(15), Chance(15), Chance(10), Chance(20)};
    return event;
  }

  // The commands (save and load twice as often), the characters of a new name, and text that
  // the PC character set lacks or that is no UTF-8 at all.
  SoakEvent Typed() {
    static constexpr std::string_view kCharacters = "ssllh,.gr+-KMHP\rx7Q ";
    static constexpr std::array<std::string_view, 5> kForeign = {
        "e\xcc\x81", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xff\xfe"};
    static constexpr std::string_view kNameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    SoakEvent event;
    event.kind = SoakEvent::Kind::Text;
    const int roll = Uniform(0, 99);
    if (roll < 20) {
      const int length = Uniform(1, 10);
      for (int i = 0; i < length; ++i) event.text += Pick(kNameCharacters);
    } else if (roll < 28) {
      event.text = kForeign[static_cast<size_t>(Uniform(0, kForeign.size() - 1))];
    } else {
      event.text = Pick(kCharacters);
    }
    return event;
  }

  char Pick(std::string_view characters) {
    return characters[static_cast<size_t>(Uniform(0, characters.size() - 1))];
  }

  static SoakEvent Move(int x, int y) {
    SoakEvent event;
    event.kind = SoakEvent::Kind::Move;
    event.x = x;
    event.y = y;
    return event;
  }

  // The list lines and the buttons of the chooser, or anywhere around them.
  std::pair<int, int> ChooserPoint() {
    using namespace file_dialog;
    static constexpr std::array<Point, 4> kButtons = {kPageUp, kPageDown, kBack, kNew};
    const int roll = Uniform(0, 9);
    if (roll < 4) {
      const Point line = LinePoint(Uniform(1, 10));
      return {line.x + Uniform(0, 90), line.y};
    }
    if (roll < 7) {
      const Point button = kButtons[static_cast<size_t>(Uniform(0, 3))];
      return {button.x, button.y};
    }
    return {Uniform(480, 645), Uniform(295, 415)};
  }

  void Click(std::vector<SoakEvent>& events, int x, int y) {
    events.push_back(Move(x, y));
    SoakEvent press;
    press.kind = SoakEvent::Kind::Press;
    events.push_back(press);
    SoakEvent release = press;
    release.kind = SoakEvent::Kind::Release;
    release.wait_ms = static_cast<uint64_t>(Uniform(0, 30));
    events.push_back(release);
  }

  SoakEvent Button(SoakEvent::Kind kind) {
    SoakEvent event;
    event.kind = kind;
    const int roll = Uniform(0, 9);
    event.button = roll < 8   ? MouseButton::Left
                   : roll < 9 ? MouseButton::Right
                              : MouseButton::Middle;
    return event;
  }

  std::mt19937& random_;
};

std::vector<SoakEvent> MakeEvents(std::mt19937& random, size_t count) {
  std::vector<SoakEvent> events;
  EventSource source(random);
  while (events.size() < count) source.Add(events);
  events.resize(count);
  return events;
}

// The files of the soak's directory, made once from the seed.
std::map<std::string, Bytes> MakeFixtures(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  auto random_bytes = [&](size_t size) {
    Bytes bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random));
    return bytes;
  };
  Relief generated = FlatRelief();
  RandSeed = static_cast<uint32_t>(random());
  GenerateRelief(generated);
  // Random bytes, with a ring of heights other than NoHeight whatever the bytes were.
  Bytes odd = random_bytes(ReliefFileSize);
  for (int row = 1; row <= GridSize; ++row) {
    for (int column = 1; column <= GridSize; ++column) {
      if (row != 1 && row != GridSize && column != 1 && column != GridSize) continue;
      const size_t offset = static_cast<size_t>((row - 1) * 264 + (column - 1) * 6 + 4);
      odd[offset] = static_cast<uint8_t>(row + column);
      odd[offset + 1] = 0x80;
    }
  }
  return {{"good.rds", file_dialog::ImageBytes(generated)},
          {"short.rds", random_bytes(100)},
          {"long.rds", random_bytes(12000)},
          {"odd.rds", odd},
          {"notes.txt", random_bytes(500)}};
}

bool EndsWithReliefExtension(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".rds";
}

// The names in a directory.
std::set<std::string> NamesIn(const std::filesystem::path& directory) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

bool RingIsNoHeight(const Relief& relief) {
  for (int i = 1; i <= GridSize; ++i) {
    if (relief(1, i).H != NoHeight || relief(GridSize, i).H != NoHeight ||
        relief(i, 1).H != NoHeight || relief(i, GridSize).H != NoHeight) {
      return false;
    }
  }
  return true;
}

bool SameInterior(const Relief& a, const Relief& b) {
  for (int row = 2; row < GridSize; ++row) {
    for (int column = 2; column < GridSize; ++column) {
      if (a(row, column).H != b(row, column).H) return false;
    }
  }
  return true;
}

Relief Turned(const Relief& relief, char direction) {
  Relief turned = relief;
  RotateRelief(turned, direction);
  return turned;
}

struct Figures {
  size_t events = 0;
  int runs = 0;
  int pages_built = 0;
  int save_dialogs = 0;
  int names_entered = 0;
  int files_written = 0;
  int loads = 0;
  int save_failures = 0;
  int load_failures = 0;
  int helps = 0;
  int mode_switches = 0;
  int rotations = 0;
  int rotations_of_a_foreign_ring = 0;
};

// Watches the drawing of one run. Each drawing of the relief starts with ClearDevice; a pass that
// only turned the relief draws nothing else between two drawings, so a change from one drawing to
// the next that is a quarter turn, with no dialog, help or message drawn between, is a rotation
// (a single dragged vertex can never look like one, and the generator's draws do not), unless
// the relief is one drawn before, which an undo or a redo brings back.
class RunWatch {
 public:
  explicit RunWatch(Figures& figures) : figures_(figures) {}

  void See(const GraphCall& call) {
    switch (call.kind) {
      case GraphCall::Kind::ClearDevice:
        SeeDrawing();
        break;
      case GraphCall::Kind::Bar:
        SeeBar(call);
        break;
      case GraphCall::Kind::OutText:
        SeeText(call.text);
        break;
      default:
        break;
    }
  }

  const std::vector<ReliefImage>& SavedImages() const { return saved_; }
  int Messages() const { return messages_; }
  const std::string& FirstFault() const { return fault_; }

 private:
  void SeeDrawing() {
    const int width = machine::GraphicsScreen()->width;
    if (shown_width_ != 0 && width != shown_width_) ++figures_.mode_switches;
    shown_width_ = width;
    // Undo and redo (the port's addition) bring back a relief drawn before, its ring as it was:
    // undoing a turn of a loaded relief looks like a turn, and is none.
    const bool drawn_before = !drawn_.insert(file_dialog::Heights(TheRelief)).second;
    if (previous_ && !drew_other_ && !drawn_before && !SameInterior(*previous_, TheRelief)) {
      const bool turned = SameInterior(Turned(*previous_, 'L'), TheRelief) ||
                          SameInterior(Turned(*previous_, 'R'), TheRelief);
      if (turned) {
        ++figures_.rotations;
        if (!RingIsNoHeight(*previous_)) ++figures_.rotations_of_a_foreign_ring;
        if (!RingIsNoHeight(TheRelief) && fault_.empty()) {
          fault_ = "a rotation left a ring height other than NoHeight";
        }
      }
    }
    if (load_closed_ && messages_ == messages_at_close_ && previous_ &&
        file_dialog::Heights(*previous_) != file_dialog::Heights(TheRelief)) {
      ++figures_.loads;
    }
    load_closed_ = false;
    previous_ = TheRelief;
    drew_other_ = false;
  }

  void SeeBar(const GraphCall& call) {
    drew_other_ = true;
    const auto is = [&](int x1, int y1, int x2, int y2, uint16_t fill) {
      return call.x1 == x1 && call.y1 == y1 && call.x2 == x2 && call.y2 == y2 &&
             call.fill_colour == fill;
    };
    if (is(485, 300, 595, 410, 7)) ++figures_.pages_built;
    if (is(485, 300, 595, 320, 7)) ++figures_.names_entered;
    // The dialog closes: what a save writes next is the relief as it is now.
    if (is(600, 320, 640, 409, 0)) {
      const ReliefImage image = EncodeRelief(TheRelief);
      if (std::find(saved_.begin(), saved_.end(), image) == saved_.end()) saved_.push_back(image);
      load_closed_ = !saving_;
      saving_ = false;
      messages_at_close_ = messages_;
    }
  }

  void SeeText(std::string_view text) {
    drew_other_ = true;
    if (text == "Novy" && !saving_) {
      saving_ = true;
      ++figures_.save_dialogs;
    }
    if (text == "Napoveda") ++figures_.helps;
    if (text.starts_with("Soubor nelze ulozit (chyba ")) ++figures_.save_failures;
    if (text.starts_with("Soubor nelze nacist (chyba ")) ++figures_.load_failures;
    if (text.starts_with("Soubor nelze ")) ++messages_;
  }

  Figures& figures_;
  std::optional<Relief> previous_;
  bool drew_other_ = false;
  int shown_width_ = 0;
  int messages_ = 0;
  bool saving_ = false;  // the open dialog offers "Novy"
  bool load_closed_ = false;
  int messages_at_close_ = 0;
  std::vector<ReliefImage> saved_;
  std::set<std::vector<int16_t>> drawn_;  // the heights of every relief drawn in the run
  std::string fault_;
};

// What a run may have done to the directory: files it did not write are as they were; a file it
// wrote is a relief file holding an image the relief had when a dialog closed; nothing else.
void CheckDirectory(const std::map<std::string, Bytes>& before,
                    const std::vector<ReliefImage>& saved, Figures& figures) {
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    present.insert(name);
    EXPECT_FALSE(name.starts_with('.')) << "a temporary file is left: " << name;
    EXPECT_TRUE(entry.is_regular_file() && !entry.is_symlink()) << name << " is not a plain file";
    const Bytes bytes = ReadBytes(name);
    const auto old = before.find(name);
    if (old != before.end() && old->second == bytes) continue;
    ++figures.files_written;
    EXPECT_TRUE(EndsWithReliefExtension(name)) << "written: " << name;
    ASSERT_EQ(bytes.size(), ReliefFileSize) << "written: " << name;
    ReliefImage image;
    std::copy(bytes.begin(), bytes.end(), image.begin());
    EXPECT_NE(std::find(saved.begin(), saved.end(), image), saved.end())
        << name << " holds no image the relief had when a dialog closed";
  }
  for (const auto& [name, bytes] : before) EXPECT_TRUE(present.contains(name)) << "lost: " << name;
}

// The recovery folder holds only complete reliefs and the old bytes of the fixtures that saves
// replaced, never more than it keeps.
void CheckRecoveryFolder(const std::filesystem::path& folder,
                         const std::map<std::string, Bytes>& fixtures) {
  if (!std::filesystem::exists(folder)) return;
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++files;
    const Bytes bytes = ReadBytes(entry.path().string());
    const bool replaced_fixture =
        entry.path().filename().string().find("-overwritten-") != std::string::npos &&
        std::any_of(fixtures.begin(), fixtures.end(),
                    [&](const auto& fixture) { return fixture.second == bytes; });
    EXPECT_TRUE(bytes.size() == ReliefFileSize || replaced_fixture) << entry.path().filename();
  }
  EXPECT_LE(files, recovery::kKeptFiles);
}

// Leaves only the fixtures in the directory, each as made.
void RestoreFixtures(const std::map<std::string, Bytes>& fixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (!fixtures.contains(entry.path().filename().string())) std::filesystem::remove(entry.path());
  }
  for (const auto& [name, bytes] : fixtures) {
    if (ReadBytes(name) != bytes) WriteBytes(name, bytes);
  }
}

TEST(Soak, RandomInputLosesNoFileLeavesNoStrayFileAndTurnsEveryRingToNoHeight) {
  const uint64_t seed = EnvironmentNumber("VRCHOVAR_SOAK_SEED", std::random_device{}());
  const size_t event_count = EnvironmentNumber("VRCHOVAR_SOAK_EVENTS", 20'000);
  SCOPED_TRACE("VRCHOVAR_SOAK_SEED=" + std::to_string(seed));
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  const std::map<std::string, Bytes> fixtures = MakeFixtures(random);
  const std::vector<SoakEvent> events = MakeEvents(random, event_count);

  const LoneScratchDirectory directory;
  ScratchStateHome state_home;
  const std::filesystem::path& parent = directory.parent();
  Figures figures;
  size_t next = 0;
  while (next < events.size() && !::testing::Test::HasFailure()) {
    RestoreFixtures(fixtures);
    const std::set<std::string> parent_before = NamesIn(parent);
    const size_t first = next;
    const size_t end = std::min(events.size(), next + kEventsPerRun);
    SCOPED_TRACE("run " + std::to_string(figures.runs) + " from event " + std::to_string(first));

    ScriptedHost host(ScriptedHost::Options{.frames_kept = 0, .step_gap_ms = 2});
    RunWatch watch(figures);
    host.Check([&watch] { SetGraphObserver([&watch](const GraphCall& c) { watch.See(c); }); });
    size_t delivered = first;
    for (size_t i = first; i < end; ++i) {
      AddEvent(host, events[i]);
      host.Check([&delivered, i] { delivered = i + 1; });
    }
    host.Release(MouseButton::Left)
        .Release(MouseButton::Right)
        .Release(MouseButton::Middle)
        .Key(Key::Escape)
        .Key(Key::Escape)
        .Key(Key::Escape)
        .Close();
    ::testing::internal::CaptureStderr();
    const int exit_code = RunProgram(host);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    SetGraphObserver({});
    ++figures.runs;

    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(watch.FirstFault(), "");
    EXPECT_EQ(ReportedLineCount(errors), watch.Messages()) << errors;
    CheckDirectory(fixtures, watch.SavedImages(), figures);
    CheckRecoveryFolder(state_home.RecoveryFolder(), fixtures);
    EXPECT_EQ(NamesIn(parent), parent_before) << "a file was written beside the directory";
    // The Esc that ended the run starts the next one: there it leaves the start-up screen.
    next = std::max(delivered, first + 1);
  }
  figures.events = std::min(next, events.size());

  std::printf(
      "soak: %zu events in %d runs; %d pages built, %d save dialogs, %d names entered, %d files "
      "written, %d loads, %d save and %d load failures shown, %d helps, %d mode switches, %d "
      "rotations "
      "(%d of a ring other than NoHeight)\n",
      figures.events, figures.runs, figures.pages_built, figures.save_dialogs,
      figures.names_entered, figures.files_written, figures.loads, figures.save_failures,
      figures.load_failures, figures.helps, figures.mode_switches, figures.rotations,
      figures.rotations_of_a_foreign_ring);
  // A stream this long reaches everything it is meant to try.
  if (event_count < 20'000 || ::testing::Test::HasFailure()) return;
  EXPECT_GT(figures.loads, 0);
  EXPECT_GT(figures.names_entered, 0);
  EXPECT_GT(figures.files_written, 0);
  EXPECT_GT(figures.load_failures, 0);
  EXPECT_GT(figures.helps, 0);
  EXPECT_GT(figures.mode_switches, 0);
  EXPECT_GT(figures.rotations_of_a_foreign_ring, 0);
}

}  // namespace
