// A host reports one key press both as a key and, when the key types something, as text. This
// filter decides which of the two reaches the program, so that one press gives one keystroke:
// printable characters typed without Ctrl or Alt come from the text (every layout types what its
// keys say), every other key and every Ctrl or Alt combination from the key, and the text that
// follows such a key is dropped. The right Alt counts as Alt, except where it is AltGr and types a
// character of its own: a right-Alt key waits until the end of the host's batch of events, and
// when it typed such a character, the character is delivered instead.
#pragma once

#include <optional>

#include "host/host.h"

class KeyTextFilter {
 public:
  // A key went down or repeats. `right_alt`: the only Alt held is the right one.
  // `layout_character`: what the key types on the host's layout without modifiers, 0 when it types
  // nothing.
  void KeyDown(HostInput& input, Key key, Modifiers modifiers, bool right_alt,
               char32_t layout_character);
  // A key went down that the program has no name for, or a modifier key: its text may follow.
  void OtherKeyDown(HostInput& input);
  // A key the host acted on itself (fullscreen, screenshot): its text is dropped too.
  void KeyTakenByHost(HostInput& input);
  void Text(HostInput& input, char32_t character);
  // The end of a batch of host events: a right-Alt key that typed nothing of its own is an Alt key.
  void EndOfBatch(HostInput& input);

 private:
  struct HeldKey {
    Key key;
    Modifiers modifiers;
    char32_t layout_character;
  };

  void DeliverKey(HostInput& input, Key key, Modifiers modifiers);
  void ReleaseHeldKey(HostInput& input);
  static bool TypesText(HostInput& input, Key key, Modifiers modifiers);
  static bool TypesItsOwnCharacter(HostInput& input, const HeldKey& held, char32_t character);

  std::optional<HeldKey> held_;
  bool drop_text_ = false;
};
