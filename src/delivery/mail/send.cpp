// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/mail/send.h"

#include "delivery/mail/send_folder.h"
#include "engine/split.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

// The split names every member after its source. A name that mail clients
// would cut apart is split through a link carrying the safe name, so that
// parts, descriptor and rejoin script all use the name actually sent.
std::string SourceUnderSafeName(TEnv& env, const std::string& source, const std::string& folder) {
  const std::string name = ExtractFileName(source);
  const std::string safe = MailSafeName(name);
  if (safe == name) return source;
  // A folder of its own: the link must not share a name with a member.
  const std::string linkFolder = folder + ".source/";
  env.CreateFolder(linkFolder);
  const std::string link = linkFolder + safe;
  env.CreateSymLink(source, link);
  return link;
}

// A recovery volume (NAME.volAA+BB.par2), not the small index NAME.par2.
bool IsRecoveryVolume(const std::string& path) {
  const std::string name = ExtractFileName(path);
  return name.size() > 5 && name.ends_with(".par2") && name.find(".vol") != std::string::npos;
}

// The recovery volumes in groups of at most PartSize bytes (a larger volume
// alone), each for a message of its own.
std::vector<std::vector<std::string>> VolumeGroups(TEnv& env,
                                                   const std::vector<std::string>& volumes,
                                                   int64_t partSize) {
  std::vector<std::vector<std::string>> groups;
  int64_t filled = 0;
  for (const std::string& volume : volumes) {
    const int64_t size = env.EntrySize(volume);
    if (groups.empty() || filled + size > partSize) {
      groups.emplace_back();
      filled = 0;
    }
    groups.back().push_back(volume);
    filled += size;
  }
  return groups;
}

// One message per part; the last also carries the other members the split
// wrote (rejoin script, descriptor file, checksum files, shell script,
// recovery data), so that the recipient has what joining and checking
// need. Recovery volumes larger together than a part go in messages of
// their own after the parts, as large as a part at most.
std::vector<TMailMessage> Messages(TEnv& env, const TSplitResult& split, int64_t partSize,
                                   const std::string& webAddress) {
  std::vector<TMailMessage> messages;
  const int32_t count = split.PartsWritten;
  std::vector<std::string> members(split.Files.begin() + count, split.Files.end());
  std::vector<std::string> volumes;
  for (const std::string& member : members)
    if (IsRecoveryVolume(member)) volumes.push_back(member);
  int64_t volumeBytes = 0;
  for (const std::string& volume : volumes) volumeBytes += env.EntrySize(volume);
  const bool apart = volumeBytes > partSize;
  if (apart) std::erase_if(members, IsRecoveryVolume);
  for (int32_t k = 1; k <= count; ++k) {
    TMailMessage message;
    message.Subject = PartSubject(k, count);
    message.Body = MailBody(webAddress);
    message.Attachments.push_back(split.Files[static_cast<size_t>(k - 1)]);
    if (k == count)
      message.Attachments.insert(message.Attachments.end(), members.begin(), members.end());
    messages.push_back(message);
  }
  if (!apart) return messages;
  const auto groups = VolumeGroups(env, volumes, partSize);
  for (size_t g = 0; g < groups.size(); ++g)
    messages.push_back({"Kardomel Wiederherstellungsdaten " + std::to_string(g + 1) + " von " +
                            std::to_string(groups.size()),
                        MailBody(webAddress), groups[g]});
  return messages;
}

// Hands each message over in turn. A stop asked for between two messages
// (Ctrl+C, which also ends the xdg-email running then) leaves the rest
// unsent; those already handed over stay with the mail client.
void HandOverAll(const TSendInput& input, TLauncher& launcher, TInteraction& ui,
                 TSendResult& result) {
  const bool escape = ShellEchoReadsEscapes(launcher);
  for (size_t i = 0; i < result.Messages.size(); ++i) {
    if (ui.CancelRequested()) result.Outcome = TOutcome::Cancelled;
    const int status = result.Outcome == TOutcome::Cancelled
                           ? kHandOverSkipped
                           : HandOverMail(result.Messages[i], launcher, escape);
    if (status != 0) result.Failures.push_back({i, status});
    if (input.OnMessage) input.OnMessage(result.Messages[i], status);
  }
}

// "Kardomel Teildatei 2 von 2 (Bericht.002, Bericht.bat): kein E-Mail-Programm gefunden ..."
std::string FailureLine(const TMailMessage& message, int status) {
  std::string files;
  for (const std::string& path : message.Attachments)
    files += (files.empty() ? "" : ", ") + ExtractFileName(path);
  return message.Subject + " (" + files + "): " + HandOverFailureText(status);
}

}  // namespace

TSentReport SentReport(const std::string& sourceName, const TSendResult& result,
                       const std::string& folder) {
  const std::string split =
      sourceName + " wurde in " + std::to_string(result.Parts) + " Teildateien geteilt";
  if (result.Failures.empty())
    return {"Datei wurde versandt.", split + " und per E-Mail versandt.", TMsgKind::Information};
  const size_t failed = result.Failures.size();
  TSentReport report;
  report.Kind = TMsgKind::Warning;
  report.Instruction = failed == result.Messages.size() ? "Datei wurde nicht versandt."
                                                        : "Datei wurde nicht vollständig versandt.";
  report.Content = split + ", aber " + std::to_string(failed) + " von " +
                   std::to_string(result.Messages.size()) + " Nachrichten " +
                   (failed == 1 ? "wurde" : "wurden") + " nicht an ein E-Mail-Programm übergeben:";
  // A dialog with hundreds of lines helps no one; the folder holds them all.
  constexpr size_t kLinesShown = 10;
  for (size_t i = 0; i < failed && i < kLinesShown; ++i) {
    const TMailFailure& failure = result.Failures[i];
    report.Content += "\r" + FailureLine(result.Messages[failure.Message], failure.Status);
  }
  if (failed > kLinesShown)
    report.Content += "\r… und " + std::to_string(failed - kLinesShown) + " weitere";
  report.Content += "\rDie Teildateien liegen im Ordner\r" + folder;
  return report;
}

TSendResult RunSend(const TSendInput& input, TEnv& env, TInteraction& ui, TLauncher& launcher) {
  RemoveStaleSendFolders(env);
  TSendResult result;
  const std::string folder = MakeSendFolder(env);
  TSplitResult split;
  try {
    TSplitInput splitInput = input.Split;
    splitInput.SourcePath = SourceUnderSafeName(env, input.Split.SourcePath, folder);
    splitInput.SameDir = false;
    splitInput.DestFolder = folder;
    splitInput.TransientFolder = true;  // removed below at every end but success
    // "Datei wurde versandt." takes the place of the split's report.
    splitInput.ShowClosing = false;
    split = RunSplit(splitInput, env, ui);
  } catch (...) {
    RemoveFolderTree(env, folder);
    throw;
  }
  // The link has served its purpose; the members do not depend on it.
  RemoveFolderTree(env, folder + ".source/");
  result.Outcome = split.Outcome;
  result.Focus = split.Focus;
  if (split.Outcome != TOutcome::Done) {
    RemoveFolderTree(env, folder);
    return result;
  }

  result.Folder = folder;
  result.Parts = split.PartsWritten;
  result.SourceChanged = split.SourceChanged;
  // The parts may hold a mixture of old and new content: said before they go.
  if (split.SourceChanged) ShowNotice(ui, split.Closing);
  result.Messages = Messages(env, split, input.Split.PartSize, input.Split.Members.WebAddress);
  HandOverAll(input, launcher, ui, result);
  // Where the split moved on to another folder, the parts lie there too.
  ShowNotice(ui, SentReport(ExtractFileName(input.Split.SourcePath), result,
                            ExtractFilePath(split.BasePath)));
  return result;
}

}  // namespace kardomel
