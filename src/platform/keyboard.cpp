// The BIOS-style keyboard: the table of keystrokes that the PC BIOS stores for each key and
// modifier combination of a US 101/102-key keyboard, as its standard read (INT 16h function 00h)
// returns them, and the 15-entry buffer those keystrokes wait in.
#include "platform/keyboard.h"

#include <array>

#include "platform/code_page_437.h"

namespace {

// One cell of the table: a character, an extended keystroke (0 and a second code), or nothing.
struct Cell {
  enum class Kind : uint8_t { Nothing, Character, Extended };
  Kind kind = Kind::Nothing;
  uint8_t code = 0;
};

constexpr Cell Ch(int character) {
  return {Cell::Kind::Character, static_cast<uint8_t>(character)};
}
constexpr Cell Ext(int second_code) {
  return {Cell::Kind::Extended, static_cast<uint8_t>(second_code)};
}
// The BIOS stores nothing for this combination.
constexpr Cell kNone{};
// Only the enhanced read (function 10h) returns this keystroke; the standard read discards it.
constexpr Cell kEnhanced{};
// Alt with a keypad digit builds a character code that is stored on Alt's release; a single key
// press stores nothing.
constexpr Cell kAltNumpad{};

// Which lock key swaps the plain and shifted cells of a key.
enum class Lock : uint8_t { None, Caps, Num };

struct Row {
  Key key;
  uint8_t scan;  // what the BIOS puts beside a character (AH)
  Lock lock;
  Cell plain, shift, ctrl, alt;
};

constexpr Row Letter(Key key, int scan, char lower) {
  const int upper = lower - 'a' + 'A';
  return {key,       static_cast<uint8_t>(scan), Lock::Caps, Ch(lower),
          Ch(upper), Ch(lower - 'a' + 1),        Ext(scan)};
}

constexpr Row Plain(Key key, int scan, Cell plain, Cell shift, Cell ctrl, Cell alt) {
  return {key, static_cast<uint8_t>(scan), Lock::None, plain, shift, ctrl, alt};
}

// A keypad key that NumLock turns from a cursor key into a digit: NumLock swaps its plain and
// shifted cells. Ctrl and Alt ignore NumLock.
constexpr Row Keypad(Key key, int scan, Cell cursor, char digit, Cell ctrl, Cell alt) {
  return {key, static_cast<uint8_t>(scan), Lock::Num, cursor, Ch(digit), ctrl, alt};
}

// F1 to F10: plain, Shift, Ctrl and Alt give four runs of second codes.
constexpr Row FunctionKey(Key key, int number) {
  const int scan = 58 + number;
  return Plain(key, scan, Ext(scan), Ext(83 + number), Ext(93 + number), Ext(103 + number));
}

// The separate cursor block: 0 and a second code whatever Shift and NumLock say.
constexpr Row CursorKey(Key key, int scan, Cell ctrl) {
  return Plain(key, scan, Ext(scan), Ext(scan), ctrl, kEnhanced);
}

// In the order of Key.
constexpr std::array<Row, kKeyCount> kTable = {{
    Letter(Key::A, 30, 'a'),
    Letter(Key::B, 48, 'b'),
    Letter(Key::C, 46, 'c'),
    Letter(Key::D, 32, 'd'),
    Letter(Key::E, 18, 'e'),
    Letter(Key::F, 33, 'f'),
    Letter(Key::G, 34, 'g'),
    Letter(Key::H, 35, 'h'),
    Letter(Key::I, 23, 'i'),
    Letter(Key::J, 36, 'j'),
    Letter(Key::K, 37, 'k'),
    Letter(Key::L, 38, 'l'),
    Letter(Key::M, 50, 'm'),
    Letter(Key::N, 49, 'n'),
    Letter(Key::O, 24, 'o'),
    Letter(Key::P, 25, 'p'),
    Letter(Key::Q, 16, 'q'),
    Letter(Key::R, 19, 'r'),
    Letter(Key::S, 31, 's'),
    Letter(Key::T, 20, 't'),
    Letter(Key::U, 22, 'u'),
    Letter(Key::V, 47, 'v'),
    Letter(Key::W, 17, 'w'),
    Letter(Key::X, 45, 'x'),
    Letter(Key::Y, 21, 'y'),
    Letter(Key::Z, 44, 'z'),

    Plain(Key::Digit0, 11, Ch('0'), Ch(')'), kNone, Ext(129)),
    Plain(Key::Digit1, 2, Ch('1'), Ch('!'), kNone, Ext(120)),
    Plain(Key::Digit2, 3, Ch('2'), Ch('@'), Ext(3), Ext(121)),
    Plain(Key::Digit3, 4, Ch('3'), Ch('#'), kNone, Ext(122)),
    Plain(Key::Digit4, 5, Ch('4'), Ch('$'), kNone, Ext(123)),
    Plain(Key::Digit5, 6, Ch('5'), Ch('%'), kNone, Ext(124)),
    Plain(Key::Digit6, 7, Ch('6'), Ch('^'), Ch(30), Ext(125)),
    Plain(Key::Digit7, 8, Ch('7'), Ch('&'), kNone, Ext(126)),
    Plain(Key::Digit8, 9, Ch('8'), Ch('*'), kNone, Ext(127)),
    Plain(Key::Digit9, 10, Ch('9'), Ch('('), kNone, Ext(128)),
    Plain(Key::Minus, 12, Ch('-'), Ch('_'), Ch(31), Ext(130)),
    Plain(Key::Equals, 13, Ch('='), Ch('+'), kNone, Ext(131)),

    Plain(Key::Backquote, 41, Ch('`'), Ch('~'), kNone, kEnhanced),
    Plain(Key::LeftBracket, 26, Ch('['), Ch('{'), Ch(27), kEnhanced),
    Plain(Key::RightBracket, 27, Ch(']'), Ch('}'), Ch(29), kEnhanced),
    Plain(Key::Backslash, 43, Ch('\\'), Ch('|'), Ch(28), kEnhanced),
    Plain(Key::Semicolon, 39, Ch(';'), Ch(':'), kNone, kEnhanced),
    Plain(Key::Apostrophe, 40, Ch('\''), Ch('"'), kNone, kEnhanced),
    Plain(Key::Comma, 51, Ch(','), Ch('<'), kNone, kEnhanced),
    Plain(Key::Period, 52, Ch('.'), Ch('>'), kNone, kEnhanced),
    Plain(Key::Slash, 53, Ch('/'), Ch('?'), kNone, kEnhanced),
    Plain(Key::NonUsBackslash, 86, Ch('\\'), Ch('|'), kNone, kNone),

    Plain(Key::Escape, 1, Ch(27), Ch(27), Ch(27), kEnhanced),
    Plain(Key::Backspace, 14, Ch(8), Ch(8), Ch(127), kEnhanced),
    Plain(Key::Tab, 15, Ch(9), Ext(15), kEnhanced, kEnhanced),
    Plain(Key::Enter, 28, Ch(13), Ch(13), Ch(10), kEnhanced),
    Plain(Key::Space, 57, Ch(' '), Ch(' '), Ch(' '), Ch(' ')),

    FunctionKey(Key::F1, 1),
    FunctionKey(Key::F2, 2),
    FunctionKey(Key::F3, 3),
    FunctionKey(Key::F4, 4),
    FunctionKey(Key::F5, 5),
    FunctionKey(Key::F6, 6),
    FunctionKey(Key::F7, 7),
    FunctionKey(Key::F8, 8),
    FunctionKey(Key::F9, 9),
    FunctionKey(Key::F10, 10),
    Plain(Key::F11, 87, kEnhanced, kEnhanced, kEnhanced, kEnhanced),
    Plain(Key::F12, 88, kEnhanced, kEnhanced, kEnhanced, kEnhanced),

    CursorKey(Key::Insert, 82, kEnhanced),
    CursorKey(Key::Delete, 83, kEnhanced),
    CursorKey(Key::Home, 71, Ext(119)),
    CursorKey(Key::End, 79, Ext(117)),
    CursorKey(Key::PageUp, 73, Ext(132)),
    CursorKey(Key::PageDown, 81, Ext(118)),
    CursorKey(Key::Up, 72, kEnhanced),
    CursorKey(Key::Down, 80, kEnhanced),
    CursorKey(Key::Left, 75, Ext(115)),
    CursorKey(Key::Right, 77, Ext(116)),

    Keypad(Key::Keypad0, 82, Ext(82), '0', kEnhanced, kAltNumpad),
    Keypad(Key::Keypad1, 79, Ext(79), '1', Ext(117), kAltNumpad),
    Keypad(Key::Keypad2, 80, Ext(80), '2', kEnhanced, kAltNumpad),
    Keypad(Key::Keypad3, 81, Ext(81), '3', Ext(118), kAltNumpad),
    Keypad(Key::Keypad4, 75, Ext(75), '4', Ext(115), kAltNumpad),
    Keypad(Key::Keypad5, 76, kEnhanced, '5', kEnhanced, kAltNumpad),
    Keypad(Key::Keypad6, 77, Ext(77), '6', Ext(116), kAltNumpad),
    Keypad(Key::Keypad7, 71, Ext(71), '7', Ext(119), kAltNumpad),
    Keypad(Key::Keypad8, 72, Ext(72), '8', kEnhanced, kAltNumpad),
    Keypad(Key::Keypad9, 73, Ext(73), '9', Ext(132), kAltNumpad),
    Keypad(Key::KeypadPeriod, 83, Ext(83), '.', kEnhanced, kNone),
    // The operators ignore NumLock and Shift. Keypad / and Enter carry the scan codes of the main
    // / and Enter, as the standard read reports them.
    Plain(Key::KeypadMinus, 74, Ch('-'), Ch('-'), kEnhanced, kEnhanced),
    Plain(Key::KeypadPlus, 78, Ch('+'), Ch('+'), kEnhanced, kEnhanced),
    Plain(Key::KeypadMultiply, 55, Ch('*'), Ch('*'), kEnhanced, kEnhanced),
    Plain(Key::KeypadDivide, 53, Ch('/'), Ch('/'), kEnhanced, kEnhanced),
    Plain(Key::KeypadEnter, 28, Ch(13), Ch(13), Ch(10), kEnhanced),

    // Alone, PrintScreen prints and Pause pauses; with Ctrl they store keystrokes (Ctrl+Pause is
    // Break, 0 and 0).
    Plain(Key::PrintScreen, 55, kNone, kNone, Ext(114), kNone),
    Plain(Key::Pause, 0, kNone, kNone, Ext(0), kNone),
}};

constexpr bool TableFollowsKeyOrder() {
  for (size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<size_t>(kTable[i].key) != i) return false;
  }
  return true;
}
static_assert(TableFollowsKeyOrder());

// Alt beats Ctrl, and Ctrl beats Shift; CapsLock (letters) and NumLock (keypad) invert Shift.
const Cell& CellFor(const Row& row, Modifiers modifiers) {
  if (modifiers.alt) return row.alt;
  if (modifiers.ctrl) return row.ctrl;
  bool shifted = modifiers.shift;
  if ((row.lock == Lock::Caps && modifiers.caps_lock) ||
      (row.lock == Lock::Num && modifiers.num_lock)) {
    shifted = !shifted;
  }
  return shifted ? row.shift : row.plain;
}

std::array<Keystroke, keyboard::kBufferSize> buffer;
size_t buffer_head = 0;
size_t buffer_count = 0;

}  // namespace

namespace keyboard {

std::optional<Keystroke> TranslateKey(Key key, Modifiers modifiers) {
  // The port's second redo key: Ctrl+Shift+Z types what Ctrl+Y types, where the BIOS would let
  // Ctrl beat Shift and type Ctrl+Z's undo.
  if (key == Key::Z && modifiers.ctrl && modifiers.shift && !modifiers.alt) {
    key = Key::Y;
    modifiers.shift = false;
  }
  const Row& row = kTable[static_cast<size_t>(key)];
  const Cell& cell = CellFor(row, modifiers);
  switch (cell.kind) {
    case Cell::Kind::Character:
      return Keystroke{cell.code, row.scan};
    case Cell::Kind::Extended:
      return Keystroke{0, cell.code};
    case Cell::Kind::Nothing:
      break;
  }
  return std::nullopt;
}

std::optional<Keystroke> TranslateText(char32_t character) {
  const std::optional<uint8_t> code = Cp437FromUnicode(character);
  if (!code) return std::nullopt;
  return Keystroke{*code, 0};
}

void Reset() {
  buffer_head = 0;
  buffer_count = 0;
}

bool Push(Keystroke keystroke) {
  if (buffer_count == kBufferSize) return false;
  buffer[(buffer_head + buffer_count) % kBufferSize] = keystroke;
  ++buffer_count;
  return true;
}

bool Empty() {
  return buffer_count == 0;
}

size_t Count() {
  return buffer_count;
}

Keystroke Pop() {
  const Keystroke keystroke = buffer[buffer_head];
  buffer_head = (buffer_head + 1) % kBufferSize;
  --buffer_count;
  return keystroke;
}

}  // namespace keyboard
