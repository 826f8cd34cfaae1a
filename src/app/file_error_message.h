// The message that a save or a load failed, in the file chooser's style: a grey box with black
// text over the lower right of the picture, the failure on the first line and its reason on the
// second, shown until a key or a left click.
#pragma once

#include <cstdint>
#include <string_view>

// The character of the key that closed the message; 0 for a click or an extended key.
uint8_t ShowFileErrorMessage(std::string_view text, std::string_view reason);
