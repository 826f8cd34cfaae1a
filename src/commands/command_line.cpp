// A command word first, then its options and file names in any order; an option's value follows
// it or an "=". "--" ends the options, for the editor's place too. Every mistake gives one line
// naming what was wrong.
#include "commands/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include "host/system/file_system.h"

namespace {

// The ranges and defaults stand here as plain text, not built from the code. A change to
// kLargestScale, kLargestThumbnail, an option in TakeOption or a default in Command needs the same
// change here.
constexpr std::string_view kUsage =
    "Usage: vrchovar [--lang cs|en] [DIR | FILE.rds]\n"
    "       vrchovar render [OPTION...] FILE.rds OUT.png\n"
    "       vrchovar export [--format png|obj] FILE.rds OUT.png|OUT.obj\n"
    "       vrchovar import [--range LOW,HIGH] IN.png OUT.rds\n"
    "       vrchovar thumbnail [--size N] FILE.rds OUT.png [N]\n"
    "       vrchovar render|export|thumbnail [OPTION...] --output-dir DIR FILE.rds...\n"
    "\n"
    "Without a command the editor opens: in DIR, or in the folder of FILE.rds with\n"
    "that relief loaded; --lang en shows its texts in English (cs, Czech, is the\n"
    "default). The commands need no display; a FILE.rds or IN.png of '-' is\n"
    "standard input, an OUT of '-' standard output.\n"
    "\n"
    "render draws the program's picture of a relief:\n"
    "  --view            the View screen, 1024 x 768 (default: the Edit screen,\n"
    "                    640 x 480)\n"
    "  --triangles       filled triangles (default: the wireframe)\n"
    "  --scale N         the scale, 1 to 1000 (default: 3)\n"
    "  --origin X,Y      the anchor point's pixel, X and Y from -32768 to 32767\n"
    "                    (default: where the program puts it after a load)\n"
    "  --fit             the whole relief, cropped to what is drawn\n"
    "export writes the interior as a 16-bit greyscale heightmap or an OBJ mesh:\n"
    "  --format png|obj  what to write when OUT does not say (default: png)\n"
    "import makes a relief from any PNG, area-averaged to 42 x 42:\n"
    "  --range LOW,HIGH  the heights of black and white, from -32768 to 32766\n"
    "                    (default: the range the PNG names, else 0,119)\n"
    "thumbnail draws a preview of the whole relief for file managers:\n"
    "  --size N          its width in pixels, 1 to 1024 (default: 256)\n"
    "render, export and thumbnail take several files with\n"
    "  --output-dir DIR  each output in DIR, named after its input\n"
    "\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "  --                end of the options\n"
    "\n"
    "In the editor, besides the keys of its start-up screen: Ctrl+Z undoes the last\n"
    "change of the relief (a drag, r, a turn, a load), Ctrl+Y or Ctrl+Shift+Z redoes\n"
    "it; 200 steps. The window's title names the relief's file, with an * while the\n"
    "relief differs from it.\n";
constexpr std::string_view kHint = "Try 'vrchovar --help' for more information.\n";
// The literals are joined at compile time, so VRCHOVAR_VERSION has to be defined as a string
// literal, quotes included.
constexpr std::string_view kVersion =
    "vrchovar " VRCHOVAR_VERSION
    "\n"
    "Copyright (C) 2026-2027 The Vrchovar authors. No licence has been chosen yet.\n";

// Has to stay within int16_t, because TakeScale narrows the checked value to that type.
constexpr int kLargestScale = 1000;
constexpr int kLargestThumbnail = 1024;

// Thrown by the helpers below at the first mistake and turned into the error line in
// ParseCommandLine. It doesn't derive from std::exception, so a handler for that type would miss
// it.
struct Failure {
  std::string message;
};

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The whole text has to be the number: "12x", " 12", "+12" and an empty text are refused. value
// may be overwritten even when the result is false (12 for "12x", 2000 for a scale of "2000"), so
// callers use it only after true.
bool ParseInt(std::string_view text, int lowest, int highest, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= lowest && value <= highest;
}

// "A,B" as two whole numbers in a range.
bool ParsePair(std::string_view text, int lowest, int highest, int& first, int& second) {
  // Splits at the first comma. "1,2,3" becomes "1" and "2,3", and the second half fails because
  // ParseInt doesn't stop at a comma and accept the rest.
  const size_t comma = text.find(',');
  return comma != std::string_view::npos &&
         ParseInt(text.substr(0, comma), lowest, highest, first) &&
         ParseInt(text.substr(comma + 1), lowest, highest, second);
}

// Walks the words after the command word, handing out options and their values.
class Words {
 public:
  // Holds views only: the argument texts must outlive this object and the words it hands out.
  explicit Words(std::span<const std::string_view> words) : words_(words) {}

  bool Done() const { return next_ >= words_.size(); }
  // The next word; whether it is an option (its name, with any "=value" split off into value_).
  std::string_view Take() {
    // There is no bounds check here, so Take may be called only while Done() is false.
    std::string_view word = words_[next_++];
    // Forgets the value of the previous option; otherwise "--scale=5 --view" would make --view
    // look as if it had a value.
    inline_value_.reset();
    // The first "--" comes back as an empty word that is no option, which the parsing loops skip.
    // A second "--" is an ordinary file name, since the options have ended by then.
    if (!options_ended_ && word == "--") {
      options_ended_ = true;
      is_option_ = false;
      return {};
    }
    // A lone "-" stays a file name because it stands for the standard streams, and a dash before a
    // digit, as in "-5", is no option either. The cast keeps isdigit defined for bytes above 127.
    is_option_ = !options_ended_ && word.size() > 1 && word.front() == '-' &&
                 !std::isdigit(static_cast<unsigned char>(word[1]));
    if (is_option_) {
      // Only the first "=" splits, so "--output-dir=a=b" gives the value "a=b". "--scale=" gives a
      // value that is present but empty.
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
  // Without an inline value the next word is taken whatever it looks like, so "--origin -5,3"
  // works, and "--scale --view" fails with "--view" as the bad number. Each such call uses up a
  // word, so call it once per option.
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

// Only a missing value fails here; an empty one, as in "--scale=", passes and is left to the
// option's own check.
std::string_view Need(std::optional<std::string_view> value, std::string_view option) {
  if (!value) throw Failure{"option " + std::string(option) + " needs a value"};
  return *value;
}

void Flag(bool& flag, std::string_view option, const Words& words) {
  // A flag doesn't call Value(), so without this check "--view=no" would silently switch the flag
  // on.
  if (words.HasInlineValue()) throw Failure{"option " + std::string(option) + " takes no value"};
  flag = true;
}

void TakeScale(Command& command, std::string_view value) {
  int scale = 0;
  if (!ParseInt(value, 1, kLargestScale, scale)) {
    throw Failure{"--scale wants a whole number from 1 to " + std::to_string(kLargestScale) +
                  ", not " + Quoted(value)};
  }
  command.view.scale = static_cast<int16_t>(scale);
}

void TakeOrigin(Command& command, std::string_view value) {
  int x = 0;
  int y = 0;
  // The bounds are those of int16_t, so the two casts below lose nothing.
  if (!ParsePair(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), x,
                 y)) {
    throw Failure{"--origin wants X,Y, each from -32768 to 32767, not " + Quoted(value)};
  }
  command.view.origin_x = static_cast<int16_t>(x);
  command.view.origin_y = static_cast<int16_t>(y);
}

void TakeRange(Command& command, std::string_view value) {
  HeightRange range;
  // The upper bound stops one short of NoHeight, so neither end of the range can be that marker.
  // LOW may equal HIGH: "5,5" passes, "119,0" is refused.
  if (!ParsePair(value, std::numeric_limits<int16_t>::min(), NoHeight - 1, range.lowest,
                 range.highest) ||
      range.lowest > range.highest) {
    throw Failure{"--range wants LOW,HIGH with LOW <= HIGH from -32768 to 32766, not " +
                  Quoted(value)};
  }
  command.range = range;
}

// Serves both --size and the size word after the file names, which is why the message doesn't name
// the option.
void TakeThumbnailSize(Command& command, std::string_view value) {
  if (!ParseInt(value, 1, kLargestThumbnail, command.thumbnail_size)) {
    throw Failure{"thumbnail size wants a whole number from 1 to " +
                  std::to_string(kLargestThumbnail) + ", not " + Quoted(value)};
  }
}

ExportFormat FormatNamed(std::string_view value) {
  // The match is exact, so "PNG" is refused here although an output name ending in ".PNG" is
  // accepted.
  if (value == "png") return ExportFormat::Heightmap;
  if (value == "obj") return ExportFormat::Mesh;
  throw Failure{"--format wants png or obj, not " + Quoted(value)};
}

// What the command line said beyond the command's fields: the file names, and the choices that
// are checked against them once all are read.
struct Given {
  // Views into the arguments; the names are copied into the Command's strings before parsing ends.
  std::vector<std::string_view> files;
  // Empty when --format was not given, which keeps "unsaid" apart from an explicit png that may
  // contradict the output's name.
  std::optional<ExportFormat> format;
  // Whether --size was given. thumbnail_size can't tell, since it holds a default from the start.
  bool size = false;
};

// One option of a command; false when the command has no such option.
bool TakeOption(Command& command, Given& given, std::string_view option, Words& words) {
  // Each test pairs the option with its command, so "export --scale 3" falls through to false and
  // is reported as unknown.
  const CommandKind kind = command.kind;
  const bool render = kind == CommandKind::Render;
  if (render && option == "--view") {
    Flag(command.view.view_screen, option, words);
  } else if (render && option == "--triangles") {
    Flag(command.view.triangles, option, words);
  } else if (render && option == "--fit") {
    Flag(command.view.fit, option, words);
  } else if (render && option == "--scale") {
    TakeScale(command, Need(words.Value(), option));
  } else if (render && option == "--origin") {
    TakeOrigin(command, Need(words.Value(), option));
  } else if (kind == CommandKind::Import && option == "--range") {
    TakeRange(command, Need(words.Value(), option));
  } else if (kind == CommandKind::Export && option == "--format") {
    given.format = FormatNamed(Need(words.Value(), option));
  } else if (kind == CommandKind::Thumbnail && option == "--size") {
    given.size = true;
    TakeThumbnailSize(command, Need(words.Value(), option));
  } else if (kind != CommandKind::Import && option == "--output-dir") {
    command.output_folder = Need(words.Value(), option);
    // An empty output_folder means the one-file form, so "--output-dir=" would otherwise be taken
    // as if the option were absent.
    if (command.output_folder.empty()) throw Failure{"--output-dir wants a folder"};
  } else {
    return false;
  }
  return true;
}

struct Shape {
  std::string_view word;
  CommandKind kind;
  std::string_view files;  // the file arguments of the one-file form
};

// Parse picks the command from this table and CommandWords lists it in messages. A new entry also
// needs its options in TakeOption and its extension in OutputExtension, where the default is
// ".png".
constexpr Shape kCommands[] = {{"render", CommandKind::Render, "FILE.rds OUT.png"},
                               {"export", CommandKind::Export, "FILE.rds OUT.png|OUT.obj"},
                               {"import", CommandKind::Import, "IN.png OUT.rds"},
                               {"thumbnail", CommandKind::Thumbnail, "FILE.rds OUT.png [SIZE]"}};

std::string FilesGot(size_t count) {
  return count == 1 ? "1 file name" : std::to_string(count) + " file names";
}

// The one-file form: the input, the output and, for a thumbnail, the size after them.
void TakeOneFile(const Shape& shape, Command& command, const Given& given) {
  const size_t count = given.files.size();
  // "thumbnail a.rds b.png 128" takes 128 as the size. With --size given as well, the third word
  // counts as a file name too many and the line is refused.
  const bool size_follows = shape.kind == CommandKind::Thumbnail && count == 3 && !given.size;
  if (count != 2 && !size_follows) {
    throw Failure{std::string(shape.word) + " wants " + std::string(shape.files) + ", got " +
                  FilesGot(count)};
  }
  command.inputs = {std::string(given.files[0])};
  command.output = given.files[1];
  if (size_follows) TakeThumbnailSize(command, given.files[2]);
}

void TakeBatch(const Shape& shape, Command& command, const Given& given) {
  // No trailing size is recognised in this form: a last word "128" is one more input.
  if (given.files.empty()) throw Failure{std::string(shape.word) + " wants FILE.rds..."};
  for (std::string_view file : given.files) {
    if (file == kStandardStream) {
      throw Failure{"standard input ('-') has no name for a file in --output-dir"};
    }
    command.inputs.emplace_back(file);
  }
}

// Standard output, a FIFO or a device takes the bytes whatever its name says.
bool IsStream(const std::string& output) {
  // Asks the file system, so the answer depends on what is there now. An output whose status can't
  // be had, such as a new file, is no stream and has its name checked.
  file_system::Status status;
  return output == kStandardStream ||
         (file_system::StatusOf(output, status) == 0 && status.kind == file_system::Kind::Stream);
}

// The kind of file the output's name says, against what the command writes.
void CheckOutputType(const Shape& shape, Command& command, const Given& given) {
  // The batch form has no output name to check, and a stream's name says nothing about its
  // contents.
  const bool named = command.output_folder.empty() && !IsStream(command.output);
  if (shape.kind == CommandKind::Export) {
    std::optional<ExportFormat> by_name;
    if (named && HasExtension(command.output, ".png")) by_name = ExportFormat::Heightmap;
    if (named && HasExtension(command.output, ".obj")) by_name = ExportFormat::Mesh;
    if (named && !by_name) {
      throw Failure{"export writes a .png heightmap or an .obj mesh, not " +
                    Quoted(command.output)};
    }
    if (by_name && given.format && by_name != given.format) {
      throw Failure{"--format does not match the name " + Quoted(command.output)};
    }
    // The name decides first, then --format, then png: "b.obj" gives a mesh, "--format obj" with
    // "-" a mesh, "-" alone a heightmap. OutputExtension reads this field for an export, so it has
    // to be settled before that is called.
    command.format = by_name.value_or(given.format.value_or(ExportFormat::Heightmap));
    return;
  }
  const std::string_view extension = OutputExtension(command);
  if (named && !HasExtension(command.output, extension)) {
    throw Failure{std::string(shape.word) + " writes a " + std::string(extension) + " file, not " +
                  Quoted(command.output)};
  }
}

Command ParseHeadless(const Shape& shape, std::span<const std::string_view> rest) {
  Command command;
  command.kind = shape.kind;
  Given given;
  Words words(rest);
  // All words are read before any file name is interpreted, because --output-dir, --size or
  // --format may come after the names.
  while (!words.Done()) {
    const std::string_view word = words.Take();
    if (words.IsOption()) {
      if (!TakeOption(command, given, word, words)) {
        throw Failure{std::string(shape.word) + ": unknown option " + Quoted(word)};
      }
    } else if (!word.empty()) {
      given.files.push_back(word);
    }
  }
  if (command.output_folder.empty()) {
    TakeOneFile(shape, command, given);
  } else {
    TakeBatch(shape, command, given);
  }
  // Runs after the file names are placed, since it reads command.output.
  CheckOutputType(shape, command, given);
  // Tested only now because the two options may come in either order.
  if (command.view.fit && command.view.origin_x) throw Failure{"--fit chooses the origin itself"};
  return command;
}

Command CommandOf(CommandKind kind) {
  Command command;
  command.kind = kind;
  return command;
}

// A word that names a file or folder has a separator or an extension; one that has neither in
// the place of a command word is taken for a mistyped command.
bool LooksLikeCommandWord(std::string_view word) {
  return word.find_first_of("/\\.") == std::string_view::npos;
}

std::string CommandWords() {
  std::string words;
  for (const Shape& shape : kCommands) {
    words += (words.empty() ? "" : ", ") + std::string(shape.word);
  }
  return words;
}

// The editor: a folder or a relief file at most, and the language of its texts (the port's
// addition). After "--" any word is a folder or file name.
Command ParsePlace(std::span<const std::string_view> arguments) {
  Command command;
  std::vector<std::string_view> places;
  Words words(arguments);
  while (!words.Done()) {
    const std::string_view word = words.Take();
    if (words.IsOption()) {
      if (word != "--lang") throw Failure{"unknown option " + Quoted(word)};
      const std::string_view code = Need(words.Value(), word);
      const std::optional<Language> language = LanguageOfCode(code);
      if (!language) throw Failure{"--lang wants cs or en, not " + Quoted(code)};
      command.language = *language;
    } else if (!word.empty()) {  // "--", or an empty name: the working folder
      places.push_back(word);
    }
  }
  if (places.size() > 1) {
    // Blames a mistyped command only when the first argument is itself the place: "rendr a.rds
    // b.png" names the unknown command, "hills.rds b.rds" gets the count message. One such word
    // alone is not an error here and becomes the place.
    if (arguments[0] == places[0] && LooksLikeCommandWord(places[0])) {
      throw Failure{"unknown command " + Quoted(places[0]) + " (the commands are " +
                    CommandWords() + ")"};
    }
    throw Failure{"one folder or relief file only, got " + std::to_string(places.size())};
  }
  if (!places.empty()) command.place = places[0];
  return command;
}

Command Parse(std::span<const std::string_view> arguments) {
  // Help and version win over any mistake elsewhere on the line. The scan knows nothing of option
  // values, so "render --output-dir -h" shows the help too.
  for (std::string_view argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") return CommandOf(CommandKind::Help);
    if (argument == "--version" || argument == "-V") return CommandOf(CommandKind::Version);
  }
  if (!arguments.empty()) {
    // A command counts only as the first argument, so "-- render" opens a folder named render.
    for (const Shape& shape : kCommands) {
      if (arguments[0] == shape.word) return ParseHeadless(shape, arguments.subspan(1));
    }
  }
  return ParsePlace(arguments);
}

}  // namespace

// Gives either a command with an empty error, or no command and the message. The Command owns its
// strings, so it may outlive the arguments.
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

std::string_view UsageHint() {
  return kHint;
}

std::string_view VersionText() {
  return kVersion;
}

std::string_view OutputExtension(const Command& command) {
  switch (command.kind) {
    case CommandKind::Export:
      return command.format == ExportFormat::Mesh ? ".obj" : ".png";
    case CommandKind::Import:
      return ".rds";
    default:
      return ".png";
  }
}

// With the folder "out", "maps/alps.v2.rds" rendered becomes "out/alps.v2.png": only the last
// extension goes. Inputs of the same name from different folders get the same output, which
// RunHeadlessCommand refuses for the later one.
std::string OutputFor(const Command& command, const std::string& input) {
  if (command.output_folder.empty()) return command.output;
  std::string stem = input.substr(file_system::FolderLength(input));
  const size_t dot = stem.rfind('.');
  // A dot at the start is part of the name, so ".rds" keeps its whole name instead of leaving an
  // empty stem.
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  std::string folder = command.output_folder;
  // Adds the separator only when the folder doesn't already end in one.
  if (file_system::FolderLength(folder) != folder.size()) folder += '/';
  return folder + stem + std::string(OutputExtension(command));
}

bool HasExtension(std::string_view name, std::string_view extension) {
  // The name needs at least one character before the extension, so ".png" alone doesn't count. The
  // check also keeps the subtraction below within the name.
  if (name.size() <= extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                    [](char wanted, char given) {
                      // Only the name's character is lowered, so the extension has to be passed in
                      // lower case.
                      return wanted == std::tolower(static_cast<unsigned char>(given));
                    });
}
