// The file chooser on the Edit screen of a real window, for the tests that save and load through
// it: where its parts are, what shows that it is open, waits for a picture that fail the test
// naming what was awaited, and the files of the working directory.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "window/edit_screen.h"
#include "window/window_harness.h"

namespace chooser_screen {

inline constexpr Point kSpot{10, 10};  // where the pointer rests whenever pictures are compared
inline constexpr Point kNovy{620, 397};
inline constexpr Point kFirstLine{520, 305};
inline constexpr Rgb kLightGrey{170, 170, 170};
inline constexpr Rgb kBlack{0, 0, 0};

bool Shows(const Screenshot& picture, Point pixel, Rgb colour);
// The list with its buttons, "Novy" among them or not.
bool ShowsTheList(const Screenshot& picture, bool with_novy);
// The name entry: its box and "Zpet" on black, where the list and "Novy" were.
bool ShowsTheNameEntry(const Screenshot& picture);
bool ShowsNoChooser(const Screenshot& picture);

// Waits for the picture and fails the test, naming what was awaited, when it does not come.
bool Await(ProgramWindow& program, const std::string& what,
           const std::function<bool(const Screenshot&)>& check, Screenshot* shown = nullptr);
// The same for a picture that also stays as it is over two readings: a window read while it is
// being painted shows rows of two frames, and such a mixture must not be taken for a picture.
bool AwaitSteady(ProgramWindow& program, const std::string& what,
                 const std::function<bool(const Screenshot&)>& check, Screenshot& shown);
// A click that the chooser must see: held until the window shows its effect.
bool ClickUntil(ProgramWindow& program, Point pixel, const std::string& what,
                const std::function<bool(const Screenshot&)>& effect);

// "s", then "Novy" in the chooser, the name typed and Enter.
bool SaveUnderANewName(ProgramWindow& program, const std::string& name);

std::set<std::string> FilesIn(const std::filesystem::path& directory);
// Waits until the file exists; false when it did not come within the output timeout.
bool WaitForFile(const std::filesystem::path& path);

}  // namespace chooser_screen
