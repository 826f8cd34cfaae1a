// The text start-up screen, one WriteLn a line: the banner, the key list, an empty line and the
// prompt.
#include "render/startup_screen.h"

#include <cstddef>

#include "platform/console.h"
#include "render/key_list.h"

namespace {

// A line of the 80-column console; a longer one would wrap.
constexpr size_t kConsoleLine = 79;

}  // namespace

const std::array<ScreenText, 5> StartupBanner = {{
    {{"", ""}, kConsoleLine},
    {{"Vrchovar v1.4", "Vrchovar v1.4"}, kConsoleLine},
    {{"by", "by"}, kConsoleLine},
    {{"Zbyhovek", "Zbyhovek"}, kConsoleLine},
    {{"", ""}, kConsoleLine},
}};

const ScreenText StartupPrompt = {
    {"Pokracujte libovolnou klavesou...", "Press any key to continue..."}, kConsoleLine};

void ShowStartupScreen() {
  for (const ScreenText& line : StartupBanner) WriteLn(InLanguage(line.texts));
  for (size_t line = 0; line < kKeyListLength; ++line) WriteLn(KeyListLine(line));
  WriteLn("");
  WriteLn(InLanguage(StartupPrompt.texts));
}
