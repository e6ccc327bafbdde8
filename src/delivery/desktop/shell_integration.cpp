// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/desktop/shell_integration.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include "delivery/desktop/desktop_databases.h"
#include "delivery/desktop/desktop_texts.h"
#include "delivery/desktop/embedded_data.h"
#include "delivery/desktop/integration_record.h"
#include "delivery/desktop/user_files.h"
#include "support/path_names.h"

namespace kardomel {
namespace {

// Takes the variable's value only when it starts with '/', so an empty or relative value falls
// back to HOME. Returns an empty string when HOME is unset or relative too. For example, with
// XDG_DATA_HOME unset and HOME "/home/u", the result is AddBackslash("/home/u") followed by
// ".local/share/".
std::string FolderFromEnvironment(const char* variable, const char* home,
                                  const std::string& fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return AddBackslash(value);
  if (home == nullptr || home[0] != '/') return "";
  return AddBackslash(home) + fallback;
}

// One file of the integration: where it lies, what it holds, its mode.
struct TEntry {
  std::string Path;
  std::string Content;
  // 0644 serves the plain files; the scripts and the Dolphin menu pass 0755 explicitly.
  uint32_t Mode = 0644;
};

// The files that stand on their own, in the order they are written.
std::vector<TEntry> OwnEntries(const std::string& programPath, const TShellPaths& paths) {
  const std::string& data = paths.DataHome;
  std::vector<TEntry> entries;
  for (const TEmbeddedFile& embedded : EmbeddedDataFiles()) {
    // rfind with position 0 is a prefix test, so only the embedded files under "icons/" land here.
    // The MIME package is written on its own in IntegrateOn.
    if (embedded.RelativePath.rfind("icons/", 0) == 0)
      entries.push_back({data + embedded.RelativePath, std::string(embedded.Content)});
  }
  // IntegrateOff calls this with "/" only to get the same paths; the contents it builds are not
  // used there.
  entries.push_back({data + "Thunar/sendto/kardomel.desktop", ThunarSendTo(programPath)});
  // Dolphin runs service menus outside the system folders only when executable.
  entries.push_back(
      {data + "kio/servicemenus/kardomel.desktop", DolphinServiceMenu(programPath), 0755});
  entries.push_back({data + "nautilus/scripts/Kardomel", FileManagerScript(programPath), 0755});
  // Caja's scripts live under ConfigHome, unlike the others, which go under DataHome.
  entries.push_back(
      {paths.ConfigHome + "caja/scripts/Kardomel", FileManagerScript(programPath), 0755});
  entries.push_back({data + "nemo/actions/kardomel.nemo_action", NemoAction(programPath)});
  return entries;
}

std::string MimePackage(const TShellPaths& paths) {
  return paths.DataHome + "mime/packages/kardomel.xml";
}

std::string DesktopEntryPath(const TShellPaths& paths) {
  return paths.DataHome + "applications/" + kDesktopId;
}

// MakeFolders notes any folder it creates in the record before RecordText serialises it. The
// record folder itself therefore sits in CreatedFolders, and RemoveMadeFolders deletes it after a
// complete "off".
bool SaveRecord(TUserFiles& files, const TIntegrationRecord& record, const TShellPaths& paths) {
  // The folders made for the record are in it too.
  return files.MakeFolders(RecordFolder(paths.DataHome)) &&
         files.Write(RecordFile(paths.DataHome), RecordText(record), 0600);
}

bool IntegrateOn(const std::string& programPath, TUserFiles& files, TIntegrationRecord& record,
                 TLauncher& launcher, const TShellPaths& paths) {
  const std::string& data = paths.DataHome;
  // The inner lambda copies the entry, so each step keeps its own path and content after the
  // temporary TEntry is gone. Files is captured by reference.
  auto put = [&files](const TEntry& entry) {
    return [&files, entry] { return files.Put(entry.Path, entry.Content, entry.Mode); };
  };
  std::vector<std::function<bool()>> steps;
  steps.push_back(
      put({MimePackage(paths), std::string(EmbeddedDataFile("mime/packages/kardomel.xml"))}));
  // These steps capture files, record, launcher and data by reference; all of them outlive the
  // loop below. The package is written before its database is built, and the desktop entry before
  // the default line and the desktop database.
  steps.push_back([&] { return BuildMimeDatabase(files, record, launcher, data + "mime/"); });
  steps.push_back(put({DesktopEntryPath(paths), DesktopEntry(programPath)}));
  steps.push_back(
      [&] { return PutDefaultHandler(files, record, paths.ConfigHome + "mimeapps.list"); });
  steps.push_back(
      [&] { return BuildDesktopDatabase(files, record, launcher, data + "applications/"); });
  for (const TEntry& entry : OwnEntries(programPath, paths)) steps.push_back(put(entry));

  // The record follows every step, so that "off" can undo what a failing
  // run did before it stopped.
  for (const auto& step : steps) {
    const bool done = step();
    // The record is saved even when the step failed. A failed save also stops the run, since "off"
    // could not undo what the record does not show.
    if (!SaveRecord(files, record, paths) || !done) return false;
  }
  return true;
}

bool IntegrateOff(TUserFiles& files, TIntegrationRecord& record, TLauncher& launcher,
                  const TShellPaths& paths) {
  const std::string& data = paths.DataHome;
  bool ok = true;
  bool changed = false;
  // Each step is written as "step && ok" so that it runs even after an earlier failure. The
  // changed flag of these entries is not read afterwards.
  for (const TEntry& entry : OwnEntries("/", paths)) ok = files.GiveBack(entry.Path, changed) && ok;
  ok = GiveBackDefaultHandler(files, record, paths.ConfigHome + "mimeapps.list") && ok;
  bool entryChanged = false;
  ok = files.GiveBack(DesktopEntryPath(paths), entryChanged) && ok;
  // EntryChanged tells the database step whether the desktop entry was actually given back.
  ok = GiveBackDesktopDatabase(files, record, launcher, data + "applications/", entryChanged) && ok;
  bool packageChanged = false;
  ok = files.GiveBack(MimePackage(paths), packageChanged) && ok;
  ok = GiveBackMimeDatabase(files, record, launcher, data + "mime/", packageChanged) && ok;
  if (!ok) {
    // The remaining record is kept so a later "off" can resume; the result of the save is not
    // checked, because false is returned anyway.
    SaveRecord(files, record, paths);
    return false;
  }
  // Given back in full: the record and the folders "on" made go.
  if (!files.Remove(RecordFile(data))) return false;
  files.RemoveMadeFolders();
  return true;
}

bool HoldsLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

bool ShellPathsFromEnvironment(TShellPaths& paths) {
  const char* home = std::getenv("HOME");
  paths.DataHome = FolderFromEnvironment("XDG_DATA_HOME", home, ".local/share/");
  paths.ConfigHome = FolderFromEnvironment("XDG_CONFIG_HOME", home, ".config/");
  // Fails when either folder came out empty, that is, when the variable was not absolute and HOME
  // was missing or relative.
  return !paths.DataHome.empty() && !paths.ConfigHome.empty();
}

TIntegrationOutcome ApplyShellIntegration(bool on, const std::string& programPath, TEnv& env,
                                          TLauncher& launcher, const TShellPaths& paths) {
  // Every entry names the program on one line of its own, and the record
  // names each folder on a line.
  if (HoldsLineBreak(paths.DataHome) || HoldsLineBreak(paths.ConfigHome))
    return TIntegrationOutcome::Failed;
  // Only "on" checks the program path; "off" runs with any value.
  if (on && (programPath.empty() || programPath[0] != '/' || HoldsLineBreak(programPath) ||
             !env.IsRegularFile(programPath)))
    return TIntegrationOutcome::ProgramMissing;

  TIntegrationRecord record;
  // Files keeps references to env and record, so both must outlive it; here all three are locals
  // of this call.
  TUserFiles files(env, record, RecordFolder(paths.DataHome));
  std::string text;
  // Read yields true with empty text when no record exists yet, so a first run parses an empty
  // record. False means the record exists but cannot be read.
  if (!files.Read(RecordFile(paths.DataHome), text)) return TIntegrationOutcome::Failed;
  record = RecordFromText(text);
  const bool done = on ? IntegrateOn(programPath, files, record, launcher, paths)
                       : IntegrateOff(files, record, launcher, paths);
  return done ? TIntegrationOutcome::Done : TIntegrationOutcome::Failed;
}

TIntegrationOutcome ApplyShellIntegration(bool on, const std::string& programPath,
                                          TLauncher& launcher) {
  TShellPaths paths;
  if (!ShellPathsFromEnvironment(paths)) return TIntegrationOutcome::Failed;
  return ApplyShellIntegration(on, programPath, *TEnv::Default(), launcher, paths);
}

}  // namespace kardomel
