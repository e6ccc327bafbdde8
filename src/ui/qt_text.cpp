// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_text.h"

namespace kardomel {

QString ToQString(const std::string& text) {
  // The size is passed, so embedded NUL bytes are kept and no terminator is needed.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStdString(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString MessageLines(const std::string& text) {
  QString lines = ToQString(text);
  // "\r\n" goes first: replacing lone '\r' before it would turn each Windows line end into two
  // breaks.
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

}  // namespace kardomel
