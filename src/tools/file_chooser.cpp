// The file chooser dialog: the relief files of the current directory, ten names to a page, in a
// grey box over the lower right of the picture, with a column of buttons beside it. A left click
// picks a name, two arrow buttons page, "Zpet" or Esc back out, and when saving "Novy" opens the
// entry of a new name. Buttons act while the left button is down, not on release.
#include "tools/file_chooser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mouse/mouse.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/runtime.h"

namespace {

constexpr std::string_view kReliefPattern = "*.rds";
constexpr std::string_view kReliefExtension = ".rds";
constexpr std::string_view kPageUpGlyph = "\x1e";
constexpr std::string_view kPageDownGlyph = "\x1f";

constexpr size_t kLinesPerPage = 10;
constexpr uint16_t kPageStep = 10;
constexpr size_t kNewNameLimit = 8;
constexpr int16_t kCharacterWidth = 8;
constexpr int16_t kCharacterHeight = 8;

// The list box: its edges, where its names start, and the height of a line. The entry of a new
// name takes the box's first rows, its text at kEntryTextY.
constexpr int16_t kListLeft = 485;
constexpr int16_t kListTop = 300;
constexpr int16_t kListRight = 595;
constexpr int16_t kListTextX = 490;
constexpr int16_t kLineHeight = 11;
constexpr int16_t kEntryTextY = 306;
constexpr int16_t kEntryBottom = 320;
// A name longer than the box is shown with the whole characters that fit from its start to the
// box's right edge; the dialog still returns the whole name.
constexpr size_t kShownNameLimit = (kListRight - kListTextX + 1) / kCharacterWidth;

// A button of the column beside the list, drawn as the inclusive rectangle from (x1, y1) to
// (x2, y2).
struct ButtonRect {
  int16_t x1;
  int16_t y1;
  int16_t x2;
  int16_t y2;
};

constexpr ButtonRect kPageUpButton{610, 320, 630, 340};
constexpr ButtonRect kBackButton{600, 342, 640, 358};
constexpr ButtonRect kPageDownButton{610, 360, 630, 380};
constexpr ButtonRect kNewButton{600, 389, 640, 405};
// The words of "Zpet" and "Novy" begin here, and take the whole characters that fit up to the
// buttons' right edge.
constexpr int16_t kButtonTextX = 605;
constexpr size_t kButtonWordLimit = (kBackButton.x2 - kButtonTextX + 1) / kCharacterWidth;
static_assert(kNewButton.x2 == kBackButton.x2);

}  // namespace

const ScreenText BackButtonWord = {{"Zpet", "Back"}, kButtonWordLimit};
const ScreenText NewButtonWord = {{"Novy", "New"}, kButtonWordLimit};

namespace {

struct DialogState {
  DialogState(bool allow_new, std::string& chosen) : AllowNew(allow_new), result(chosen) {}

  bool AllowNew;
  std::string& result;
  uint16_t EntryCount = 0;
  uint16_t FirstShown = 0;
  std::array<std::string, kLinesPerPage> PageNames;
  bool DialogDone = false;
};

struct MouseSample {
  uint16_t X = 0;
  uint16_t Y = 0;
  bool Left = false;
};

MouseSample ReadMouse() {
  MouseSample sample;
  bool right = false;
  bool middle = false;
  MouseRead(sample.X, sample.Y, sample.Left, right, middle);
  return sample;
}

// Strictly inside the button's rectangle, with the left button down: a click on its drawn edge
// does not count.
bool PressedOn(const MouseSample& mouse, const ButtonRect& button) {
  return mouse.Left && button.x1 < mouse.X && mouse.X < button.x2 && button.y1 < mouse.Y &&
         mouse.Y < button.y2;
}

void DrawButtonFace(const ButtonRect& button) {
  Bar(button.x1, button.y1, button.x2, button.y2);
}

// The line (0 to 9) of the list under a click left of the box's right edge; a row above or below
// the ten lines is no line.
std::optional<size_t> ClickedLine(const MouseSample& mouse) {
  if (!mouse.Left || mouse.X >= kListRight) return std::nullopt;
  const long row = (static_cast<long>(mouse.Y) - kListTop) / kLineHeight;
  if (mouse.Y < kListTop || row >= static_cast<long>(kLinesPerPage)) return std::nullopt;
  return static_cast<size_t>(row);
}

// Grows a box from the point (540, 355) in the current fill: to (485, 300, 595, 410) when right
// is 540, to (485, 300, 640, 410) when it is 585.
void GrowBox(int16_t right) {
  for (int16_t i = 1; i <= 55; ++i) {
    Bar(static_cast<int16_t>(540 - i), static_cast<int16_t>(355 - i),
        static_cast<int16_t>(right + i), static_cast<int16_t>(355 + i));
    Delay(5);
  }
}

void DrawBackButton() {
  DrawButtonFace(kBackButton);
  OutTextXY(kButtonTextX, 346, InLanguage(BackButtonWord.texts));
}

uint16_t CountEntries() {
  SearchRec search;
  uint16_t count = 0;
  FindFirst(kReliefPattern, Archive, search);
  while (DosError == 0) {
    count = static_cast<uint16_t>(count + 1);
    FindNext(search);
  }
  return count;
}

// Reads the page that starts at FirstShown with a fresh search of the directory.
void ReadPage(DialogState& dialog) {
  dialog.PageNames.fill(std::string());
  SearchRec search;
  FindFirst(kReliefPattern, Archive, search);
  for (uint16_t skipped = 0; DosError == 0 && skipped < dialog.FirstShown; ++skipped) {
    FindNext(search);
  }
  for (size_t line = 0; line < kLinesPerPage && DosError == 0; ++line) {
    dialog.PageNames[line] = search.Name;
    FindNext(search);
  }
}

int EntriesFromFirstShown(const DialogState& dialog) {
  return static_cast<int>(dialog.EntryCount) - static_cast<int>(dialog.FirstShown);
}

// The button column; a page glyph is dark grey when its page cannot be shown.
void DrawButtons(const DialogState& dialog) {
  SetFillStyle(SolidFill, 7);
  DrawButtonFace(kPageUpButton);
  if (dialog.FirstShown == 0) SetColor(8);
  OutTextXY(616, 326, kPageUpGlyph);
  DrawButtonFace(kPageDownButton);
  SetColor(0);
  // Grey only when fewer than ten entries remain, while the step needs more than ten: on a last
  // page of exactly ten names the glyph stays black although the button does nothing.
  if (EntriesFromFirstShown(dialog) < 10) SetColor(8);
  OutTextXY(616, 366, kPageDownGlyph);
  SetColor(0);
  DrawBackButton();
  if (dialog.AllowNew) {
    DrawButtonFace(kNewButton);
    OutTextXY(kButtonTextX, 393, InLanguage(NewButtonWord.texts));
  }
}

void DrawLines(const DialogState& dialog) {
  SetColor(0);
  for (size_t line = 0; line < kLinesPerPage; ++line) {
    const std::string& name = dialog.PageNames[line];
    if (name.empty()) continue;
    OutTextXY(kListTextX, static_cast<int16_t>(kListTop + 1 + kLineHeight * line),
              std::string_view(name).substr(0, kShownNameLimit));
  }
}

void BuildPage(DialogState& dialog) {
  ReadPage(dialog);
  SetFillStyle(SolidFill, 7);
  SetColor(0);
  MouseHide();
  GrowBox(540);
  DrawButtons(dialog);
  DrawLines(dialog);
  dialog.result.clear();
  MouseShow();
}

bool IsNameCharacter(uint8_t character) {
  const uint8_t upper = UpCase(character);
  return (upper >= 'A' && upper <= 'Z') || (character >= '0' && character <= '9');
}

struct NameEntry {
  std::string NewName;
  int16_t CaretX = 0;  // always 8 times the length of NewName
  bool EntryDone = false;
};

void ApplyEntryKey(DialogState& dialog, NameEntry& entry, uint8_t character) {
  if (character == kEnterCharacter) {
    entry.EntryDone = true;
    dialog.DialogDone = true;
    entry.NewName += kReliefExtension;
    dialog.result = entry.NewName;
  } else if (character == kBackspaceCharacter && !entry.NewName.empty()) {
    SetFillStyle(SolidFill, 7);
    Bar(static_cast<int16_t>(kListTextX - kCharacterWidth + entry.CaretX), kEntryTextY,
        static_cast<int16_t>(kListTextX + entry.CaretX), kEntryTextY + kCharacterHeight);
    entry.CaretX = static_cast<int16_t>(entry.CaretX - kCharacterWidth);
    entry.NewName.pop_back();
  } else if (character == kEscapeCharacter) {
    entry.EntryDone = true;
  } else if (IsNameCharacter(character) && entry.NewName.size() < kNewNameLimit) {
    // Kept as typed: a lower-case letter stays lower case.
    const char typed = static_cast<char>(character);
    entry.NewName += typed;
    OutTextXY(static_cast<int16_t>(kListTextX + entry.CaretX), kEntryTextY,
              std::string_view(&typed, 1));
    entry.CaretX = static_cast<int16_t>(entry.CaretX + kCharacterWidth);
  }
}

// The entry of a new name, over the list and the button column. Enter ends the dialog with the
// typed name and the extension; Esc and "Zpet" return to the list.
void EnterNewName(DialogState& dialog) {
  NameEntry entry;
  MouseHide();
  SetColor(0);
  SetFillStyle(SolidFill, 0);
  GrowBox(585);
  SetFillStyle(SolidFill, 7);
  DrawBackButton();
  Bar(kListLeft, kListTop, kListRight, kEntryBottom);
  MouseShow();
  do {
    if (PressedOn(ReadMouse(), kBackButton)) entry.EntryDone = true;
    // An extended key arrives as 0, which is dropped, and then its scan code, which is judged
    // like a typed character: the cursor keys type H, K, M and P.
    if (KeyPressed()) ApplyEntryKey(dialog, entry, ReadKey());
  } while (dialog.result.empty() && !entry.EntryDone);
}

enum class PassEnd { Stay, LeaveList };

// One pass of the list view; the checks run in this order in every pass.
PassEnd ListPass(DialogState& dialog) {
  const MouseSample mouse = ReadMouse();
  if (const std::optional<size_t> line = ClickedLine(mouse)) {
    dialog.result = dialog.PageNames[*line];  // an empty line selects nothing
  }
  if (PressedOn(mouse, kBackButton)) dialog.DialogDone = true;
  if (KeyPressed() && ReadKey() == kEscapeCharacter) dialog.DialogDone = true;
  if (PressedOn(mouse, kPageUpButton) && dialog.FirstShown > 0) {
    dialog.FirstShown = static_cast<uint16_t>(dialog.FirstShown - kPageStep);
    return PassEnd::LeaveList;
  }
  if (PressedOn(mouse, kPageDownButton) && EntriesFromFirstShown(dialog) > 10) {
    dialog.FirstShown = static_cast<uint16_t>(dialog.FirstShown + kPageStep);
    return PassEnd::LeaveList;
  }
  if (dialog.AllowNew && PressedOn(mouse, kNewButton)) {
    EnterNewName(dialog);
    return PassEnd::LeaveList;
  }
  return PassEnd::Stay;
}

bool Finished(const DialogState& dialog) {
  return !dialog.result.empty() || dialog.DialogDone;
}

// Blacks out the button column and the list box; the caller redraws the picture.
void CloseDialog() {
  SetFillStyle(SolidFill, 0);
  SetColor(0);
  MouseHide();
  Bar(600, 320, 640, 409);
  GrowBox(540);
  MouseShow();
}

}  // namespace

void ChooseFile(bool AllowNew, std::string& result) {
  DialogState dialog(AllowNew, result);
  dialog.EntryCount = CountEntries();
  // A page step or a name entry that does not end the dialog builds the page again, read afresh
  // from the directory.
  do {
    BuildPage(dialog);
    while (ListPass(dialog) == PassEnd::Stay && !Finished(dialog)) {
    }
  } while (!Finished(dialog));
  CloseDialog();
}
