// The file chooser on the Edit screen of a real window.
#include "window/chooser_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace chooser_screen {

bool Shows(const Screenshot& picture, Point pixel, Rgb colour) {
  return ShownOnEditScreen(picture, pixel) == colour;
}

bool ShowsTheList(const Screenshot& picture, bool with_novy) {
  // The pixel at (602, 391) must match either way: light grey with "Novy", black without it. A
  // list that has the button therefore fails a check made with with_novy false.
  return Shows(picture, {602, 344}, kLightGrey) && Shows(picture, {540, 405}, kLightGrey) &&
         Shows(picture, {602, 391}, with_novy ? kLightGrey : kBlack);
}

bool ShowsTheNameEntry(const Screenshot& picture) {
  // (602, 344) is light grey for the list as well; the two black pixels tell the name entry from a
  // list with "Novy".
  return Shows(picture, {540, 310}, kLightGrey) && Shows(picture, {602, 344}, kLightGrey) &&
         Shows(picture, {540, 360}, kBlack) && Shows(picture, {602, 391}, kBlack);
}

bool ShowsNoChooser(const Screenshot& picture) {
  return !Shows(picture, {602, 344}, kLightGrey);
}

bool Await(ProgramWindow& program, const std::string& what,
           const std::function<bool(const Screenshot&)>& check, Screenshot* shown) {
  Screenshot picture;
  if (program.WaitForPicture(check, picture)) {
    // The picture is handed over only on success; after a timeout the caller's picture is left as
    // it was.
    if (shown != nullptr) *shown = std::move(picture);
    return true;
  }
  ADD_FAILURE() << "the window never showed " << what;
  return false;
}

bool AwaitSteady(ProgramWindow& program, const std::string& what,
                 const std::function<bool(const Screenshot&)>& check, Screenshot& shown) {
  std::optional<Screenshot> previous;
  return Await(
      program, what,
      [&](const Screenshot& shot) {
        // The first reading has no predecessor and cannot pass. Each later one is compared with
        // the reading just before it, even if that one failed the check.
        bool steady = previous && shot == *previous;
        previous = shot;
        return steady && check(shot);
      },
      &shown);
}

bool ClickUntil(ProgramWindow& program, Point pixel, const std::string& what,
                const std::function<bool(const Screenshot&)>& effect) {
  return program.PointAt(pixel, kEditScreen) && program.PressButton(PointerButton::Left) &&
         Await(program, what, effect) && program.ReleaseButton(PointerButton::Left);
}

std::set<std::string> FilesIn(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

bool SaveUnderANewName(ProgramWindow& program, const std::string& name) {
  // Each step waits for the screen it needs, so no letter is typed before the name entry shows.
  // The function returns once Enter is sent, which does not mean that the file is written;
  // WaitForFile is for that.
  if (!program.Key("s") ||
      !Await(program, "the chooser for saving",
             [](const Screenshot& shot) { return ShowsTheList(shot, true); }) ||
      !ClickUntil(program, kNovy, "the name entry", ShowsTheNameEntry)) {
    return false;
  }
  for (char letter : name) {
    if (!program.Key(std::string(1, letter))) return false;
  }
  return program.Key("Return");
}

bool WaitForFile(const std::filesystem::path& path) {
  auto deadline = std::chrono::steady_clock::now() + kOutputTimeout;
  std::error_code error;
  // With the error code given, exists reports a failed look as false instead of throwing, so the
  // loop simply tries again until the deadline.
  while (!std::filesystem::exists(path, error)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Milliseconds{20});
  }
  return true;
}

}  // namespace chooser_screen
