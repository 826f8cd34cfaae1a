// A command word first, then its options and file names in any order; an option's value follows
// it or an "=". "--" ends the options. Every mistake gives one line naming what was wrong.
#include "commands/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "usage: vrchovar [--lang cs|en] [DIR | FILE.rds]\n"
    "       vrchovar render [--view] [--triangles] [--scale N] [--origin X,Y] FILE.rds OUT.png\n"
    "       vrchovar export FILE.rds OUT.png | OUT.obj\n"
    "       vrchovar import [--range LOW,HIGH] IN.png OUT.rds\n"
    "       vrchovar thumbnail FILE.rds OUT.png SIZE\n"
    "       vrchovar --help | --version\n"
    "\n"
    "Without a command the editor opens: in DIR, or in the folder of FILE.rds with that relief\n"
    "loaded; --lang en shows its texts in English (cs, Czech, is the default). render draws the\n"
    "program's picture of a relief (Edit screen, wireframe and scale 3 unless asked otherwise);\n"
    "export writes the interior as a 16-bit greyscale heightmap with its height range in the\n"
    "PNG's text, or as an OBJ triangle mesh; import makes a relief from any PNG, its black at LOW\n"
    "and white at HIGH (the range the PNG names, else 0,119); thumbnail draws a preview SIZE\n"
    "pixels wide. The commands need no display.\n"
    "\n"
    "In the editor, besides the keys of its start-up screen: Ctrl+Z undoes the last change of the\n"
    "relief (a drag, r, a turn, a load), Ctrl+Y or Ctrl+Shift+Z redoes it; 200 steps. The\n"
    "window's title names the relief's file, with an * while the relief differs from it.\n";
constexpr std::string_view kVersion = "vrchovar " VRCHOVAR_VERSION "\n";

constexpr int kLargestScale = 1000;
constexpr int kLargestThumbnail = 1024;

struct Failure {
  std::string message;
};

bool ParseInt(std::string_view text, int lowest, int highest, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= lowest && value <= highest;
}

// "A,B" as two whole numbers in a range.
bool ParsePair(std::string_view text, int lowest, int highest, int& first, int& second) {
  const size_t comma = text.find(',');
  return comma != std::string_view::npos &&
         ParseInt(text.substr(0, comma), lowest, highest, first) &&
         ParseInt(text.substr(comma + 1), lowest, highest, second);
}

// Walks the words after the command word, handing out options and their values.
class Words {
 public:
  explicit Words(std::span<const std::string_view> words) : words_(words) {}

  bool Done() const { return next_ >= words_.size(); }
  // The next word; whether it is an option (its name, with any "=value" split off into value_).
  std::string_view Take() {
    std::string_view word = words_[next_++];
    inline_value_.reset();
    if (!options_ended_ && word == "--") {
      options_ended_ = true;
      return {};
    }
    is_option_ = !options_ended_ && word.size() > 1 && word.front() == '-' &&
                 !std::isdigit(static_cast<unsigned char>(word[1]));
    if (is_option_) {
      const size_t equals = word.find('=');
      if (equals != std::string_view::npos) {
        inline_value_ = word.substr(equals + 1);
        word = word.substr(0, equals);
      }
    }
    return word;
  }
  bool IsOption() const { return is_option_; }
  bool HasInlineValue() const { return inline_value_.has_value(); }
  std::optional<std::string_view> Value() {
    if (inline_value_) return inline_value_;
    if (Done()) return std::nullopt;
    return words_[next_++];
  }

 private:
  std::span<const std::string_view> words_;
  size_t next_ = 0;
  bool options_ended_ = false;
  bool is_option_ = false;
  std::optional<std::string_view> inline_value_;
};

std::string_view Need(std::optional<std::string_view> value, std::string_view option) {
  if (!value) throw Failure{"option " + std::string(option) + " needs a value"};
  return *value;
}

// One option of a command; false when the command has no such option.
bool TakeOption(Command& command, std::string_view option, Words& words) {
  const bool render = command.kind == CommandKind::Render;
  if (render && (option == "--view" || option == "--triangles")) {
    if (words.HasInlineValue()) throw Failure{"option " + std::string(option) + " takes no value"};
    (option == "--view" ? command.view.view_screen : command.view.triangles) = true;
    return true;
  }
  if (render && option == "--scale") {
    int scale = 0;
    const std::string_view value = Need(words.Value(), option);
    if (!ParseInt(value, 1, kLargestScale, scale)) {
      throw Failure{"--scale wants a whole number from 1 to " + std::to_string(kLargestScale) +
                    ", not '" + std::string(value) + "'"};
    }
    command.view.scale = static_cast<int16_t>(scale);
    return true;
  }
  if (render && option == "--origin") {
    int x = 0;
    int y = 0;
    const std::string_view value = Need(words.Value(), option);
    if (!ParsePair(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(),
                   x, y)) {
      throw Failure{"--origin wants X,Y in screen pixels, not '" + std::string(value) + "'"};
    }
    command.view.origin_x = static_cast<int16_t>(x);
    command.view.origin_y = static_cast<int16_t>(y);
    return true;
  }
  if (command.kind == CommandKind::Import && option == "--range") {
    HeightRange range;
    const std::string_view value = Need(words.Value(), option);
    if (!ParsePair(value, std::numeric_limits<int16_t>::min(), NoHeight - 1, range.lowest,
                   range.highest) ||
        range.lowest > range.highest) {
      throw Failure{"--range wants LOW,HIGH with LOW <= HIGH from -32768 to 32766, not '" +
                    std::string(value) + "'"};
    }
    command.range = range;
    return true;
  }
  return false;
}

struct Shape {
  std::string_view word;
  CommandKind kind;
  size_t files;
};

constexpr Shape kCommands[] = {{"render", CommandKind::Render, 2},
                               {"export", CommandKind::Export, 2},
                               {"import", CommandKind::Import, 2},
                               {"thumbnail", CommandKind::Thumbnail, 3}};

Command ParseHeadless(const Shape& shape, std::span<const std::string_view> rest) {
  Command command;
  command.kind = shape.kind;
  std::vector<std::string_view> files;
  Words words(rest);
  while (!words.Done()) {
    const std::string_view word = words.Take();
    if (words.IsOption()) {
      if (!TakeOption(command, word, words)) {
        throw Failure{std::string(shape.word) + ": unknown option " + std::string(word)};
      }
    } else if (!word.empty()) {
      files.push_back(word);
    }
  }
  if (files.size() != shape.files) {
    throw Failure{std::string(shape.word) + " wants " + std::to_string(shape.files) +
                  " arguments, got " + std::to_string(files.size())};
  }
  command.input = files[0];
  command.output = files[1];
  if (shape.kind == CommandKind::Export && !HasExtension(command.output, ".png") &&
      !HasExtension(command.output, ".obj")) {
    throw Failure{"export writes a .png heightmap or an .obj mesh, not '" + command.output + "'"};
  }
  if (shape.kind == CommandKind::Thumbnail &&
      !ParseInt(files[2], 1, kLargestThumbnail, command.thumbnail_size)) {
    throw Failure{"thumbnail SIZE wants a whole number from 1 to " +
                  std::to_string(kLargestThumbnail) + ", not '" + std::string(files[2]) + "'"};
  }
  return command;
}

Command CommandOf(CommandKind kind, std::string place = {}) {
  Command command;
  command.kind = kind;
  command.place = std::move(place);
  return command;
}

// The editor: a folder or a relief file at most, and the language of its texts (the port's
// addition).
Command ParseRun(std::span<const std::string_view> arguments) {
  Command command;
  size_t places = 0;
  Words words(arguments);
  while (!words.Done()) {
    const std::string_view word = words.Take();
    if (words.IsOption()) {
      if (word != "--lang") throw Failure{"unknown option " + std::string(word)};
      const std::string_view code = Need(words.Value(), word);
      const std::optional<Language> language = LanguageOfCode(code);
      if (!language) throw Failure{"--lang wants cs or en, not '" + std::string(code) + "'"};
      command.language = *language;
    } else if (word.empty()) {
      continue;  // "--", or an empty name: the working folder
    } else if (places++ == 0) {
      command.place = word;
    } else {
      throw Failure{"one folder or relief file only"};
    }
  }
  return command;
}

Command Parse(std::span<const std::string_view> arguments) {
  for (std::string_view argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") return CommandOf(CommandKind::Help);
    if (argument == "--version") return CommandOf(CommandKind::Version);
  }
  if (arguments.empty()) return {};
  for (const Shape& shape : kCommands) {
    if (arguments[0] == shape.word) return ParseHeadless(shape, arguments.subspan(1));
  }
  return ParseRun(arguments);
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  try {
    return {Parse(arguments), {}};
  } catch (const Failure& failure) {
    return {std::nullopt, failure.message};
  }
}

std::string_view UsageText() {
  return kUsage;
}

std::string_view VersionText() {
  return kVersion;
}

bool HasExtension(std::string_view name, std::string_view extension) {
  if (name.size() <= extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                    [](char wanted, char given) {
                      return wanted == std::tolower(static_cast<unsigned char>(given));
                    });
}
