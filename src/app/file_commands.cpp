// The save and load commands: the file chooser gives a name, then one record of 11,616 bytes, the
// relief's file image, goes to or comes from that file. A failing step does not end the program:
// the relief in memory stays as it was, the user sees the DOS error code and standard error gets
// the host's reason. A save replaces the old file only once the new one is complete (the runtime's
// Rewrite writes beside it and Close renames), and a load touches the relief only after the whole
// record has been read.
#include "app/file_commands.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/file_error_message.h"
#include "app/globals.h"
#include "app/relief.h"
#include "platform/runtime.h"
#include "tools/file_chooser.h"

namespace {

struct FileFailure {
  int16_t code = 0;
  std::string reason;
};

// The outcome of the file step just run, taken before anything else can replace the reason.
std::optional<FileFailure> StepFailure() {
  const int16_t code = IOResult();
  if (code == 0) return std::nullopt;
  return FileFailure{code, LastIOErrorReason()};
}

// Closes a file after a failed transfer; the runtime then discards an unfinished new file. The
// close's own outcome adds nothing to the failure already found.
void Abandon(TypedFile& file) {
  Close(file);
  IOResult();
}

std::optional<FileFailure> WriteReliefFile() {
  Assign(ReliefFile, FileName);
  Rewrite(ReliefFile, ReliefFileSize);
  if (std::optional<FileFailure> failure = StepFailure()) return failure;
  const ReliefImage image = EncodeRelief(TheRelief);
  Write(ReliefFile, image);
  if (std::optional<FileFailure> failure = StepFailure()) {
    Abandon(ReliefFile);
    return failure;
  }
  Close(ReliefFile);
  return StepFailure();
}

std::optional<FileFailure> ReadReliefFile(ReliefImage& image) {
  Assign(ReliefFile, FileName);
  Reset(ReliefFile, ReliefFileSize);
  if (std::optional<FileFailure> failure = StepFailure()) return failure;
  Read(ReliefFile, image);
  if (std::optional<FileFailure> failure = StepFailure()) {
    Abandon(ReliefFile);
    return failure;
  }
  Close(ReliefFile);
  return StepFailure();
}

void ReportFailure(std::string_view message, std::string_view action,
                   const FileFailure& failure) {
  std::fprintf(stderr, "vrchovar: cannot %.*s \"%s\" (DOS error %d): %s\n",
               static_cast<int>(action.size()), action.data(), FileName.c_str(), failure.code,
               failure.reason.c_str());
  ShowFileErrorMessage(std::string(message) + " (chyba " + std::to_string(failure.code) + ")");
}

}  // namespace

void SaveRelief() {
  ChooseFile(true, FileName);
  if (!FileName.empty()) {
    SetIOChecks(false);
    const std::optional<FileFailure> failure = WriteReliefFile();
    SetIOChecks(true);
    if (failure) ReportFailure("Soubor nelze ulozit", "save", *failure);
  }
  RedrawPending = true;  // the dialog has drawn over the picture, also when backed out
}

void LoadRelief() {
  ChooseFile(false, FileName);
  if (!FileName.empty()) {
    ReliefImage image{};
    SetIOChecks(false);
    const std::optional<FileFailure> failure = ReadReliefFile(image);
    SetIOChecks(true);
    if (failure) {
      ReportFailure("Soubor nelze nacist", "load", *failure);
    } else {
      DecodeRelief(image, TheRelief);
    }
  }
  RedrawPending = true;
}
