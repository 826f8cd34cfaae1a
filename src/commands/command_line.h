// The command line of the executable around the program: the program itself in a folder or on a
// relief file, the commands that need no display, and --help and --version. Parsing only; the
// command's work is done elsewhere.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commands/heightmap.h"
#include "commands/relief_picture.h"
#include "state/language.h"

enum class CommandKind { Run, Help, Version, Render, Export, Import, Thumbnail };

struct Command {
  CommandKind kind = CommandKind::Run;
  std::string place;                 // Run: a folder or a relief file; empty for the working folder
  std::string input;                 // the file a command reads
  std::string output;                // the file it writes
  ReliefView view;                   // Render
  std::optional<HeightRange> range;  // Import: the heights the picture's black and white stand for
  int thumbnail_size = 0;            // Thumbnail: the longer side in pixels
  Language language = Language::Czech;  // Run: the language of the program's texts
};

struct ParsedCommandLine {
  std::optional<Command> command;
  std::string error;  // one line, when command is empty
};

// The arguments after the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The usage, several lines, for --help and after an error.
std::string_view UsageText();
// The name and version, one line.
std::string_view VersionText();

// Whether a name ends in this extension, in any case (".rds", ".png", ".obj").
bool HasExtension(std::string_view name, std::string_view extension);
