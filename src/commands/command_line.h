// The command line of the executable around the program: the program itself in a folder or on a
// relief file, the commands that need no display (one file each, or several into a folder), and
// --help and --version. Parsing only; the command's work is done elsewhere.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/heightmap.h"
#include "commands/relief_picture.h"
#include "state/language.h"

enum class CommandKind { Run, Help, Version, Render, Export, Import, Thumbnail };

enum class ExportFormat { Heightmap, Mesh };

// The name that stands for standard input as an input and standard output as an output.
inline constexpr std::string_view kStandardStream = "-";

struct Command {
  CommandKind kind = CommandKind::Run;
  std::string place;  // Run: a folder or a relief file; empty for the working folder
  Language language = Language::Czech;  // Run: the language of the program's texts
  std::vector<std::string> inputs;  // the files a command reads, one unless output_folder is set
  std::string output;               // the file the one input's result goes to
  std::string output_folder;        // where each input's result goes, named after the input
  ReliefView view;                  // Render
  ExportFormat format = ExportFormat::Heightmap;  // Export
  std::optional<HeightRange> range;  // Import: the heights the picture's black and white stand for
  int thumbnail_size = 256;          // Thumbnail: the width in pixels
};

struct ParsedCommandLine {
  std::optional<Command> command;
  std::string error;  // one line, when command is empty
};

// The arguments after the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The usage with every option, its range and its default, for --help; lines of at most 80
// columns.
std::string_view UsageText();
// The hint that follows a usage error.
std::string_view UsageHint();
// The name, the version and the copyright.
std::string_view VersionText();

// The extension of what the command writes: ".png", ".obj" or ".rds".
std::string_view OutputExtension(const Command& command);
// Where the result of one input goes: the output, or in the batch form the input's name without
// its folder and extension, with the output's extension, in the output folder.
std::string OutputFor(const Command& command, const std::string& input);

// Whether a name ends in this extension, in any case (".rds", ".png", ".obj").
bool HasExtension(std::string_view name, std::string_view extension);
