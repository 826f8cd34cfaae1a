// Decoding the UTF-8 text that hosts deliver.
#include <gtest/gtest.h>

#include "host/input/utf8.h"

namespace {

TEST(DecodeUtf8, DecodesOneToFourByteSequences) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"a\u00E9\u20AC\U0001F600");
}

TEST(DecodeUtf8, ReplacesMalformedAndCutOffSequencesByteByByte) {
  EXPECT_EQ(DecodeUtf8("\x80z"), U"\uFFFDz");
  // C3 lacks its continuation byte, and the z after it must not be swallowed.
  EXPECT_EQ(DecodeUtf8("\xC3z"), U"\uFFFDz");
  // E2 announces three bytes; the two present give one U+FFFD each.
  EXPECT_EQ(DecodeUtf8("z\xE2\x82"), U"z\uFFFD\uFFFD");
}

}  // namespace
