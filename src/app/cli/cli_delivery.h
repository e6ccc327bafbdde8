// SPDX-License-Identifier: GPL-3.0-or-later
// kardomel-cli's delivery commands: "send" (split-and-send through the
// desktop's mail client) and "integrate on|off" (the per-user desktop
// integration), kept apart from the split and join commands.
#pragma once

#include <string>
#include <vector>

#include "app/cli/cli_args.h"
#include "app/cli/cli_commands.h"
#include "engine/env.h"

namespace kardomel {

// Runs "send" with Args as ParseArgs read them. Returns the exit code.
int RunSendCli(const TCliArgs& args, TEnv& env, const TCliStreams& streams);

// Runs "integrate" with Args (without the program name). Returns the exit
// code.
int RunIntegrateCli(const std::vector<std::string>& args, const TCliStreams& streams);

}  // namespace kardomel
