// KeyPressed, ReadKey and Delay on the scripted host: the standard read's two calls for an
// extended key, waiting for a key, and waiting on the clock.
#include <gtest/gtest.h>

#include "host/scripted/scripted_host.h"
#include "platform/crt.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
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

}  // namespace
