// SPDX-License-Identifier: GPL-3.0-or-later
// The kernels built on x86 vector instructions (SSSE3 and AVX2 with 4-bit
// split tables, GFNI with affine transforms), each compiled for its
// instruction set and offered only when the processor has it.
#pragma once

#include <vector>

#include "engine/recovery/gf16_kernel.h"

namespace kardomel {

// The vector kernels this processor can run, slowest first; empty on other
// processors.
std::vector<const TGfKernel*> VectorKernels();

}  // namespace kardomel
