// Which of a key press's two reports, the key or its text, reaches the program.
#include "host/input/key_text_filter.h"

void KeyTextFilter::KeyDown(HostInput& input, Key key, Modifiers modifiers, bool right_alt,
                            char32_t layout_character) {
  ReleaseHeldKey(input);
  if (TypesText(input, key, modifiers)) {
    drop_text_ = false;
    return;
  }
  if (modifiers.alt && right_alt) {
    held_ = HeldKey{key, modifiers, layout_character};
    drop_text_ = false;
    return;
  }
  DeliverKey(input, key, modifiers);
}

void KeyTextFilter::OtherKeyDown(HostInput& input) {
  ReleaseHeldKey(input);
  drop_text_ = false;
}

void KeyTextFilter::KeyTakenByHost(HostInput& input) {
  ReleaseHeldKey(input);
  drop_text_ = true;
}

void KeyTextFilter::Text(HostInput& input, char32_t character) {
  if (held_) {
    const HeldKey held = *held_;
    held_.reset();
    // Hosts also send the key's ordinary character with Alt held; only a character of its own
    // shows that the right Alt is AltGr.
    if (TypesItsOwnCharacter(input, held, character)) {
      input.TextTyped(character);
      return;
    }
    DeliverKey(input, held.key, held.modifiers);
    return;
  }
  if (!drop_text_) input.TextTyped(character);
}

void KeyTextFilter::EndOfBatch(HostInput& input) {
  ReleaseHeldKey(input);
}

void KeyTextFilter::DeliverKey(HostInput& input, Key key, Modifiers modifiers) {
  input.KeyDown(key, modifiers);
  drop_text_ = true;
}

void KeyTextFilter::ReleaseHeldKey(HostInput& input) {
  if (!held_) return;
  const HeldKey held = *held_;
  held_.reset();
  DeliverKey(input, held.key, held.modifiers);
}

// A printable character typed without Ctrl or Alt comes from the host's text.
bool KeyTextFilter::TypesText(HostInput& input, Key key, Modifiers modifiers) {
  return !modifiers.ctrl && !modifiers.alt && input.KeyCharacter(key, modifiers) >= 32;
}

bool KeyTextFilter::TypesItsOwnCharacter(HostInput& input, const HeldKey& held,
                                         char32_t character) {
  if (character == held.layout_character) return false;
  if (held.layout_character >= U'a' && held.layout_character <= U'z' &&
      character == held.layout_character - U'a' + U'A') {
    return false;
  }
  // What the key types with and without Shift on the keyboard the BIOS table describes.
  for (bool shift : {false, true}) {
    Modifiers plain;
    plain.shift = shift;
    const uint8_t typed = input.KeyCharacter(held.key, plain);
    if (typed != 0 && typed == character) return false;
  }
  return true;
}
