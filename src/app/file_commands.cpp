// The save and load commands: the file chooser gives a name, then one record of 11,616 bytes, the
// relief's file image, goes to or comes from that file. A failing step does not end the program:
// the relief in memory stays as it was, the user sees the DOS error code and the reason, and
// standard error gets the host's words. A save replaces the old file only once the new one is
// complete (the runtime's Rewrite writes beside it and Close renames), and a load touches the
// relief only after the whole record has been read.
#include "app/file_commands.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_error_message.h"
#include "app/file_failure_reason.h"
#include "app/window_title.h"
#include "platform/crt.h"
#include "platform/file_drop.h"
#include "platform/typed_files.h"
#include "safeguards/recovery.h"
#include "safeguards/terminal_text.h"
#include "state/globals.h"
#include "state/relief.h"
#include "state/relief_history.h"
#include "tools/file_chooser.h"

namespace {

struct FileFailure {
  int16_t code = 0;
  std::string reason;
  IOErrorCause cause;
};

// The first failure of the file steps just run, if any. While a failure is pending the runtime
// skips the later steps, and Close only releases the file, so an unfinished new file is removed
// and nothing is committed.
std::optional<FileFailure> TakeFailure() {
  const int16_t code = IOResult();
  if (code == 0) return std::nullopt;
  return FileFailure{code, LastIOErrorReason(), LastIOErrorCause()};
}

std::optional<FileFailure> WriteReliefFile() {
  const ReliefImage image = EncodeRelief(TheRelief);
  Assign(ReliefFile, FileName);
  Rewrite(ReliefFile, ReliefFileSize);
  Write(ReliefFile, image);
  Close(ReliefFile);  // flushes, then renames the new file over the old one
  return TakeFailure();
}

// Fills the image only; the relief is not touched here.
std::optional<FileFailure> ReadReliefFile(ReliefImage& image) {
  Assign(ReliefFile, FileName);
  Reset(ReliefFile, ReliefFileSize);
  Read(ReliefFile, image);
  Close(ReliefFile);
  return TakeFailure();
}

// Standard error's line stays English, as every line of the command line's.
void ReportFailure(FailedAction action, const FileFailure& failure) {
  const char* verb = action == FailedAction::Save ? "save" : "load";
  std::fprintf(stderr, "vrchovar: %s failed (DOS error %d): %s\n", verb, failure.code,
               TerminalSafe(failure.reason).c_str());
  ShowFileErrorMessage(FailureLine(action, failure.code), FailureReasonLine(failure.cause));
}

// Keeps an edited relief that is about to be lost; when no place takes it, the user sees so and
// the character of the key that closed the message comes back (0 for a click). Nothing is shown
// when it was kept or needed no keeping.
std::optional<uint8_t> KeepOrTell(std::string_view occasion) {
  const recovery::Kept kept = recovery::KeepIfChanged(occasion);
  if (!kept.needed || kept.error == 0) return std::nullopt;
  return ShowFileErrorMessage(FailureLine(FailedAction::Save, DosCodeOfWrite(kept.error)),
                              FailureReasonLine({IOErrorKind::NowhereToKeep, {}}));
}

// Loads the file named by FileName, when it names one. An edited relief that could be kept
// nowhere is not replaced.
void LoadChosenRelief() {
  if (!FileName.empty()) {
    ReliefImage image{};
    SetIOChecks(false);
    const std::optional<FileFailure> failure = ReadReliefFile(image);
    SetIOChecks(true);
    if (failure) {
      ReportFailure(FailedAction::Load, *failure);
    } else if (!KeepOrTell("before-load")) {
      const Relief before = TheRelief;
      DecodeRelief(image, TheRelief);
      RecordChange(before);  // the port's undo history: a load is one step
      recovery::MarkSafe();
      NoteReliefFile(FileName);
    }
  }
  RedrawPending = true;
}

}  // namespace

void SaveRelief() {
  ChooseFile(true, FileName);
  if (!FileName.empty()) {
    SetIOChecks(false);
    const std::optional<FileFailure> failure = WriteReliefFile();
    SetIOChecks(true);
    if (failure) {
      ReportFailure(FailedAction::Save, *failure);
    } else {
      recovery::MarkSafe();
      NoteReliefFile(FileName);
    }
  }
  RedrawPending = true;  // the dialog has drawn over the picture, also when backed out
}

void LoadRelief() {
  ChooseFile(false, FileName);
  LoadChosenRelief();
}

void LoadNamedRelief(const std::string& name) {
  FileName = name;
  LoadChosenRelief();
}

void LoadDroppedRelief() {
  std::string name;
  if (file_drop::Take(name)) LoadNamedRelief(name);
}

bool ReadyToQuit() {
  const std::optional<uint8_t> key = KeepOrTell("quit");
  if (!key || *key == kEscapeCharacter) return true;
  RedrawPending = true;
  return false;
}

// The file image as a save would write it; the heights alone tell one relief from another, as
// every redraw moves the points' screen positions.
void StartRecovery() {
  RecoverUnfinishedSaves(ReliefFileSize);
  recovery::Watch(
      [] {
        const ReliefImage image = EncodeRelief(TheRelief);
        return std::vector<uint8_t>(image.begin(), image.end());
      },
      [] {
        std::vector<uint8_t> heights;
        for (const ReliefPoint& point : TheRelief.points) {
          heights.push_back(static_cast<uint8_t>(point.H & 0xFF));
          heights.push_back(static_cast<uint8_t>((point.H >> 8) & 0xFF));
        }
        return heights;
      });
}
