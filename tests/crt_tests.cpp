// KeyPressed, ReadKey and Delay on the scripted host: the standard read's two calls for an
// extended key, waiting for a key, and waiting on the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "mouse/mouse.h"
#include "platform/crt.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/pc.h"

namespace {

// Unlike a SetUp, Start is called by each test itself, after it has scripted its keys on the host.
class Crt : public testing::Test {
 protected:
  void TearDown() override { pc::PowerOff(); }
  void Start() { pc::PowerOn(host_); }

  ScriptedHost host_;
};

TEST_F(Crt, ReadKeyGivesZeroThenTheScanCodeOfAnExtendedKey) {
  // Up must read as 0 then 72, and Alt+Z as 0 then 44.
  host_.Key(Key::Up).Key(Key::Z, {.alt = true});
  Start();
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 44);
}

// Here the pending scan code is itself 0, so ReadKey cannot use a zero value to mean that nothing
// is pending. The repeated KeyPressed shows that asking does not use it up.
TEST_F(Crt, KeyPressedHoldsWhileTheScanCodeIsPendingEvenWhenItIsZero) {
  host_.Key(Key::Pause, {.ctrl = true});
  Start();
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(Crt, ReadKeyWaitsForTheNextKeyAndGivesItsCharacter) {
  host_.Wait(2000).Text("a").Key(Key::Enter);
  Start();
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  // The script waits 2000 ms before the key, which is 2,000,000 on the microsecond clock, so
  // ReadKey must have let that time pass.
  EXPECT_GE(machine::NowMicros(), 2'000'000u);
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(Crt, KeyPressedConsumesNothing) {
  host_.Text("x");
  Start();
  // Ends only if polling alone lets the scripted key arrive.
  while (!KeyPressed()) {
  }
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(keyboard::Count(), 1u);
  EXPECT_EQ(ReadKey(), 'x');
}

TEST_F(Crt, DelayWaitsItsLengthAndKeepsTheKeysTypedMeanwhile) {
  host_.Text("q");
  Start();
  const uint64_t before = machine::NowMicros();
  Delay(300);
  const uint64_t waited = machine::NowMicros() - before;
  EXPECT_GE(waited, 300'000u);
  // Allows up to 10 ms beyond the requested 300.
  EXPECT_LT(waited, 310'000u);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'q');
}

// A host that notes, at each wait, whether the program awaits a key and how long it may wait, and
// types "a" (or delivers what the test says) at its fourth wait; its waits end at every input, so
// it sets no idle limit.
class WaitProbe final : public Host {
 public:
  struct Seen {
    bool key_awaited = false;
    uint64_t timeout_us = 0;
  };

  void ShowFrame(const Frame&) override {}
  void WaitEvents(HostInput& input, uint64_t timeout_us) override {
    seen.push_back({input.KeyAwaited(), timeout_us});
    now_us += timeout_us == kNoIdleLimit ? 1 : timeout_us;
    if (seen.size() == 4) deliver(input);
  }
  uint64_t NowMicros() override { return now_us; }
  uint64_t TimeOfDayMicros() override { return now_us; }
  uint64_t FrameIntervalMicros() override { return 0; }
  uint64_t LongestIdleWaitMicros() override { return kNoIdleLimit; }
  bool PointingDevicePresent() override { return true; }
  void SetTitle(std::string_view) override {}

  std::vector<Seen> seen;
  uint64_t now_us = 1;
  std::function<void(HostInput&)> deliver = [](HostInput& input) { input.KeyDown(Key::A, {}); };
};

TEST(CrtWaits, OnlyReadKeyOnAnEmptyBufferTellsTheHostThatAKeyIsAwaited) {
  WaitProbe probe;
  pc::PowerOn(probe);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
  pc::PowerOff();
  std::vector<bool> awaited;
  for (const WaitProbe::Seen& seen : probe.seen) awaited.push_back(seen.key_awaited);
  EXPECT_EQ(awaited, (std::vector<bool>{false, true, true, true, false}));
}

TEST(CrtWaits, AnIdleTextScreenWaitsOnAHostWithoutLimitUntilTheCursorBlinks) {
  WaitProbe probe;
  pc::PowerOn(probe);
  EXPECT_EQ(ReadKey(), 'a');
  pc::PowerOff();
  uint64_t longest = 0;
  for (const WaitProbe::Seen& seen : probe.seen) longest = std::max(longest, seen.timeout_us);
  EXPECT_GT(longest, 10'000u);
  EXPECT_LE(longest, 250'000u);
}

// A press and its release that came together are read one at a time: until the release has been
// read, no poll may wait for more input, or a host without an idle limit would never go on.
TEST(CrtWaits, NoPollWaitsWithoutLimitWhileAButtonChangeIsUnread) {
  WaitProbe probe;
  probe.deliver = [](HostInput& input) {
    input.ButtonChanged(MouseButton::Left, true);
    input.ButtonChanged(MouseButton::Left, false);
  };
  pc::PowerOn(probe);
  // A graphics screen, whose idle waits have no blinking cursor to end them.
  machine::OpenGraphicsScreen(640, 480, 15, kPalette16);
  ResetMouseUnit();
  std::vector<bool> left_seen;
  while (left_seen.size() < 2 || left_seen.back()) {
    ASSERT_LT(probe.seen.size(), 20u) << "the click never reached the program";
    KeyPressed();
    KeyPressed();
    uint16_t x = 0;
    uint16_t y = 0;
    bool left = false;
    bool right = false;
    bool middle = false;
    MouseRead(x, y, left, right, middle);
    if (left || !left_seen.empty()) left_seen.push_back(left);
  }
  pc::PowerOff();
  EXPECT_EQ(left_seen, (std::vector<bool>{true, false}));
  for (size_t wait = 4; wait < probe.seen.size(); ++wait) {
    EXPECT_NE(probe.seen[wait].timeout_us, Host::kNoIdleLimit) << "wait " << wait;
  }
}

}  // namespace
