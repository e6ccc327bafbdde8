// SPDX-License-Identifier: GPL-3.0-or-later
// An environment that reports the file Source one byte larger from the
// second look at its stamp on, as a file written to while it is split.
#pragma once

#include <string>

#include "engine/env.h"

namespace kardomel::testing {

template <class TBase>
class TGrowingSourceEnv : public TBase {
 public:
  using TBase::TBase;
  bool GetFileStamp(const std::string& path, TFileStamp& stamp) override {
    if (!TBase::GetFileStamp(path, stamp)) return false;
    if (path == Source && ++looks_ > 1) ++stamp.Size;
    return true;
  }
  std::string Source;

 private:
  int looks_ = 0;
};

}  // namespace kardomel::testing
