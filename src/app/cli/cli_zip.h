// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli's zip before split: "split --zip" and its options, the
// password from a file, standard input or a prompt without echo, and the
// same delivery step as the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli_commands.h"
#include "app/cli/console_interaction.h"
#include "delivery/archive/zip_options.h"
#include "engine/env.h"
#include "engine/split.h"
#include "engine/split_sizing.h"

namespace kardomel {

struct TCliZipArgs {
  bool Zip = false;                                    // --zip, or implied by another zip option
  bool Sfx = false;                                    // --sfx
  bool High = false;                                   // --high
  bool NoPaths = false;                                // --no-paths
  bool Encrypt = false;                                // --encrypt
  std::optional<std::string> Archive;                  // --archive NAME
  std::optional<std::string> PasswordFile;             // --password-file F ("-": standard input)
  TZipEncryption Encryption = TZipEncryption::Aes256;  // --encryption aes256|zipcrypto
};

// True when the split packs first: asked for, several files, or a folder.
bool ZipRequested(const std::vector<std::string>& files, const TCliZipArgs& zip, TEnv& env);

// Packs Files, splits the archive as Split, Texts and Lead say, removes the
// archive when this run made it. Yes: replace an earlier self-extracting
// file without asking. Returns the exit code.
int RunZipSplitCommand(const std::vector<std::string>& files, const TCliZipArgs& zip, bool yes,
                       const TSplitInput& split, const TSizeTexts& texts, TSizeLead lead, TEnv& env,
                       TConsoleInteraction& ui, const TCliStreams& streams);

}  // namespace kardomel
