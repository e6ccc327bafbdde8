// SPDX-License-Identifier: GPL-3.0-or-later
// The one form every size of the window takes: a human size with one
// decimal in binary units ("4,8 MiB", "73,6 GiB"), the exact byte count in
// the tooltip ("5.000.000 Bytes"). German digits under any system language.
#pragma once

#include <QString>
#include <cstdint>

namespace kardomel {

// "4,8 MiB"; below one KiB the bytes themselves ("3 Bytes").
QString HumanSize(int64_t bytes);
// "5.000.000 Bytes", for the tooltip beside a human size.
QString ByteCountText(int64_t bytes);
// "ca. 4,8 MiB": the tooltip of a size field, which holds the bytes themselves.
QString SizeFieldHint(int64_t bytes);

}  // namespace kardomel
