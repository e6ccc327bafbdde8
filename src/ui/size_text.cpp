// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/size_text.h"

#include <QLocale>

namespace kardomel {

// One decimal, in the default locale's IEC units: 1536 bytes becomes "1,5 KiB" under German.
QString HumanSize(int64_t bytes) { return QLocale().formattedDataSize(bytes, 1); }

QString ByteCountText(int64_t bytes) {
  // The exact count with group separators, for example "1.536 Bytes".
  return QLocale().toString(static_cast<qlonglong>(bytes)) + QStringLiteral(" Bytes");
}

QString SizeFieldHint(int64_t bytes) { return QStringLiteral("ca. ") + HumanSize(bytes); }

}  // namespace kardomel
