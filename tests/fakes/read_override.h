// SPDX-License-Identifier: GPL-3.0-or-later
// Tests run as root here, and root reads a file without read bits: this
// takes from the calling thread the capabilities that allow that
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) and gives them back at the end, so
// that such a file really cannot be read, by the same calls the program
// makes. The process keeps them in its permitted set; only the effective set
// of the calling thread changes, which must be the one that reads. Without
// root there is nothing to take.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace kardomel::testing {

class TWithoutReadOverride {
 public:
  TWithoutReadOverride() {
    if (::geteuid() != 0) return;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    const uint32_t bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    reduced[0].effective &= ~bits;
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~TWithoutReadOverride() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
  }
  TWithoutReadOverride(const TWithoutReadOverride&) = delete;
  TWithoutReadOverride& operator=(const TWithoutReadOverride&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool dropped_ = false;
};

}  // namespace kardomel::testing
