// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/start_argument.h"

#include <filesystem>
#include <system_error>

#include "engine/selection.h"
#include "support/errors.h"
#include "support/path_names.h"

namespace kardomel {

// Only a ClassifySelection result of Join gives Join; every other mode gives Split, so no file
// name classifies as Interactive.
TStartCase ClassifyStartFile(const std::string& name) {
  // Links and desktop entries count as files here: only the join rule decides.
  return ClassifySelection(name, false) == TSelectionMode::Join ? TStartCase::Join
                                                                : TStartCase::Split;
}

TStartArgument ClassifyStartArgument(const std::vector<std::string>& args) {
  TStartArgument result;
  // No argument, or an empty first argument, is an interactive start.
  if (args.empty() || args[0].empty()) return result;
  std::error_code error;
  // is_regular_file follows links and answers false with Error set on failure, so a folder, a
  // missing name or a link without a target all end here as Interactive.
  if (!std::filesystem::is_regular_file(args[0], error)) return result;
  result.Path = args[0];
  std::filesystem::path absolute = std::filesystem::absolute(args[0], error);
  // When the absolute path cannot be formed, the argument is used as given, so Folder may then be
  // relative.
  if (error) absolute = args[0];
  // Example: "data/film.kdm" given in /home/u yields Folder "/home/u/data/" and FileName
  // "film.kdm".
  result.Folder = AddBackslash(absolute.parent_path().string());
  result.FileName = absolute.filename().string();
  result.Case = ClassifyStartFile(result.FileName);
  return result;
}

TAutoRun PlanAutoRun(TStartCase startCase, const TOptions& options) {
  TAutoRun run;
  switch (startCase) {
    case TStartCase::Interactive:
      break;
    case TStartCase::Join:
      run.Action = TAutoRun::TAction::Join;
      // KittFolder is used only when both options are on; otherwise the join stays in the source
      // folder.
      if (options.SendTo && options.KittSel) {
        run.SameDir = false;
        run.DstFolder = options.KittFolder;
      }
      break;
    case TStartCase::Split:
      // Without Automatic the file is only selected, and SizeText stays empty.
      if (!options.Automatic) {
        run.Action = TAutoRun::TAction::SelectOnly;
        break;
      }
      run.Action = TAutoRun::TAction::Split;
      run.SizeText = options.DstSize;
      if (options.SplitSel) {
        run.SameDir = false;
        run.DstFolder = options.SplitFolder;
      }
      break;
  }
  return run;
}

void ForceFolder(const std::string& folder) {
  std::error_code error;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, error);
    // is_directory also rejects a name taken by something that is not a folder, which
    // create_directories alone may let through.
    if (!error && std::filesystem::is_directory(folder, error)) return;
  }
  throw EKardomel("Verzeichnis kann nicht erstellt werden");
}

}  // namespace kardomel
