// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/auto_run_input.h"

#include "engine/split_sizing.h"

namespace kardomel {

TSplitInput AutoSplitInput(const TAutoRun& run, const std::string& sourcePath, int64_t srcSize,
                           const TSettings& settings, TInteraction& ui) {
  TSplitInput input;
  input.SourcePath = sourcePath;
  TSizeTexts texts{run.SizeText, ""};
  // The second text is empty and the size leads, so the part count is derived from the size text
  // alone.
  const TPartSizing sizing = SplitSizing(srcSize, texts, TSizeLead::Size, ui);
  // CountLeads works on a copy and its result is dropped: it is called for the warning it gives
  // through ui, such as a count below 1.
  TSizeTexts check = texts;
  CountLeads(srcSize, check, ui);
  input.PartSize = sizing.PartSize;
  input.PartCount = sizing.PartCount;
  input.SameDir = run.SameDir;
  if (!run.SameDir) {
    ForceFolder(run.DstFolder);
    input.DestFolder = run.DstFolder;
  }
  input.Members = SplitMembersOf(settings.Options, settings.Batch);
  return input;
}

TJoinInput AutoJoinInput(const TAutoRun& run, TJoinInput prepared) {
  prepared.SameDir = run.SameDir;
  if (!run.SameDir) {
    ForceFolder(run.DstFolder);
    prepared.DestFolder = run.DstFolder;
  }
  // Set regardless of what Prepared held.
  prepared.DeleteParts = false;
  return prepared;
}

}  // namespace kardomel
