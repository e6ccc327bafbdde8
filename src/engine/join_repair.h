// SPDX-License-Identifier: GPL-3.0-or-later
// The join's use of recovery data: before the join, the parts are checked
// against NAME.par2 beside them; lost or damaged parts are rebuilt into
// temporary files, and the join reads those under the parts' names, so
// that the parts themselves stay as they are. When the recovery data do
// not suffice, the join is refused naming what is lost.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/env.h"
#include "engine/interaction.h"
#include "engine/join.h"
#include "engine/set_recovery.h"

namespace kardomel {

class TJoinRepair {
 public:
  TJoinRepair(const TJoinInput& input, TEnv& env, TInteraction& ui);
  // Removes the rebuilt parts.
  ~TJoinRepair();
  TJoinRepair(const TJoinRepair&) = delete;
  TJoinRepair& operator=(const TJoinRepair&) = delete;

  // Checks the set against its recovery data, when there are any, and
  // rebuilds what is lost. False when parts are lost beyond repair: the
  // warning is shown, nothing is written and nothing deleted.
  bool Prepare();
  // What the join reads through: the rebuilt parts under the parts' names.
  TEnv& Env();
  // The join's input; for a set without descriptor the parts are counted
  // again with the rebuilt ones.
  const TJoinInput& Input() const { return input_; }
  // The closing message's lines on the rebuilt parts ("\r" first); empty
  // when none was rebuilt.
  std::string Note() const;
  // After the join: when it deleted the parts, deletes the recovery files
  // of this set too (those holding packets of its set id, no others).
  void Finish(TJoinResult& result);

 private:
  class TRebuiltPartsEnv;

  const TJoinInput& in_;
  TJoinInput input_;
  TEnv& env_;
  TInteraction& ui_;
  std::optional<TRecoveryState> state_;
  std::map<std::string, std::string> rebuilt_;  // part path -> temporary file
  std::vector<std::string> notes_;
  std::unique_ptr<TRebuiltPartsEnv> view_;
};

}  // namespace kardomel
