// SPDX-License-Identifier: GPL-3.0-or-later
// The split: cuts one file into numbered parts of a chosen size, with the
// descriptor file and the rejoin script beside them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/command.h"
#include "engine/env.h"
#include "engine/interaction.h"

namespace kardomel {

// The files a split writes beside its parts. The window, the automatic
// start and the command line make it from the options with SplitMembersOf.
struct TSplitMembers {
  bool Descriptor = true;  // NAME.KDM ("KDM-File immer erzeugen")
  bool Batch = true;       // NAME.bat ("Batch-Datei erzeugen")
  std::string WebAddress;  // line 9 of the rejoin script, and the mail body
  // NAME.sha256 and NAME.crc beside the last part, the data hashed while it
  // is copied ("Prüfsummen erzeugen").
  bool Checksums = false;
  bool ShellScript = false;  // NAME.sh ("Shell-Skript erzeugen")
  // NAME.par2 and the volumes NAME.volAA+BB.par2 beside the last part: PAR2
  // recovery data that rebuild lost or damaged parts holding up to this
  // percentage of the file ("Wiederherstellungsdaten erzeugen"); 0 = none.
  int RecoveryPercent = 0;
};

// What the main window's fields and the options hold when the split starts.
struct TSplitInput {
  std::string SourcePath;  // full path of the file to cut
  int64_t PartSize = 0;    // the size field, evaluated (0 when no number)
  int64_t PartCount = 0;   // the count field (0 when no number)
  bool SameDir = true;     // parts beside the source, else into DestFolder
  std::string DestFolder;  // the destination tree's folder
  TSplitMembers Members;
  // The members go into a folder of the caller's own, which it removes at
  // every end but success (send mode): a stopped or failed split then says
  // nothing of the parts it leaves there.
  bool TransientFolder = false;
  // False: the split leaves its closing message (TSplitResult::Closing) to
  // the caller, which adds to it or shows a message of its own instead.
  bool ShowClosing = true;
};

struct TSplitResult {
  TOutcome Outcome = TOutcome::Done;
  TField Focus = TField::None;  // for a refusal
  std::string BasePath;         // where the members were named from at the end
  int32_t PartsWritten = 0;
  // Full paths of the files the split wrote, each once: the parts in number
  // order, then the rejoin script (.bat), the descriptor file (.KDM), the
  // checksum files (.sha256, .crc), the recovery files (.par2) and the
  // shell script (.sh) where they were written. A full medium may have put members into several
  // folders. After a stop: the whole parts written so far (and a descriptor file that could not be
  // removed).
  std::vector<std::string> Files;
  // Done, but the source's size or change times differ from those at the
  // start: the set holds what was read, which may be a mixture of old and
  // new content. The closing message is a warning saying so.
  bool SourceChanged = false;
  // The closing message: the report of a split done, or of one stopped
  // (the parts that stay); empty after a refusal, a cancelled question and
  // a stop in a transient folder.
  TNotice Closing;
};

// Runs the split, asking and reporting through Ui. Refusals and cancels are
// results; failures (a file that cannot be opened or written, a part copied
// short) are exceptions, raised after the busy state has been left and the
// streams closed. The source is never written. Every file written gets the
// source's permission bits less the umask.
//
// A split that ends early (stopped during a copy, given up in the space
// question after a part, or failed) removes the part it had begun, keeps
// the whole parts, which are faithful copies of the source's start, and
// removes its descriptor file, which would name parts that never come. The
// closing message ("Teilen abgebrochen.") or the failure's message names the
// parts that stay.
TSplitResult RunSplit(const TSplitInput& input, TEnv& env, TInteraction& ui);

}  // namespace kardomel
