// SPDX-License-Identifier: GPL-3.0-or-later
// Split-and-send: the split writes the set into a send folder of its own,
// then each part goes to the mail client in a message of its own, the last
// one with the rejoin script and the descriptor file, and a closing dialog
// reports the count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "delivery/launcher.h"
#include "delivery/mail/mail_message.h"
#include "engine/command.h"
#include "engine/env.h"
#include "engine/interaction.h"
#include "engine/split.h"

namespace kardomel {

// What "&Versenden" starts with: the split of the window's fields and
// options, whose destination plays no part (the set goes into a send
// folder), and the hand-over. When zipping first, Split.SourcePath is the
// archive; the caller made it and deletes it afterwards.
struct TSendInput {
  TSplitInput Split;
  // Called after each hand-over with HandOverMail's answer (0: a mail
  // client took the message), or kHandOverSkipped after a stop.
  std::function<void(const TMailMessage&, int status)> OnMessage;
};

// A message that no mail client took, and why.
struct TMailFailure {
  size_t Message = 0;  // its index in TSendResult::Messages
  int Status = 0;      // HandOverMail's answer, or kHandOverSkipped
};

struct TSendResult {
  // Cancelled also when the user stopped the send between two hand-overs:
  // the messages handed over before stay with the mail client.
  TOutcome Outcome = TOutcome::Done;
  TField Focus = TField::None;  // for a refusal
  std::string Folder;           // the send folder holding the set; empty when removed
  int32_t Parts = 0;
  std::vector<TMailMessage> Messages;
  std::vector<TMailFailure> Failures;  // in message order; empty when all went
  // Done, but the source changed while it was split (TSplitResult's
  // SourceChanged): the split's warning was shown before the hand-over.
  bool SourceChanged = false;
};

// The closing dialog: "Datei wurde versandt." (information) when every
// message was handed over; otherwise a warning that names each message not
// handed over with its files and the cause, and Folder, so that the user
// can attach the parts by hand.
using TSentReport = TNotice;
TSentReport SentReport(const std::string& sourceName, const TSendResult& result,
                       const std::string& folder);

// Runs split-and-send. First removes stale send folders, then splits into a
// new one (a source name with ',', '\'', '\\' or a control character is
// split under its MailSafeName), hands the members over through xdg-email
// and shows SentReport, after the split's warning when the source changed
// meanwhile. A refused or cancelled split, or a failure (an
// exception, passed on), removes the new folder: nothing was mailed.
TSendResult RunSend(const TSendInput& input, TEnv& env, TInteraction& ui, TLauncher& launcher);

}  // namespace kardomel
