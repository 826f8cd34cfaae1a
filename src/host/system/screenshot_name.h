// The name of the next screenshot: vrchovar-0001.png, vrchovar-0002.png, ... the first that the
// directory does not hold yet.
#pragma once

#include <filesystem>

// When every number up to 9999 is taken, the last one is written again.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& directory);
