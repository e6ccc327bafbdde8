// SPDX-License-Identifier: GPL-3.0-or-later
// The user's default applications in mimeapps.list: our one line in the
// section "[Default Applications]", every other line kept as it is.
#pragma once

#include <optional>
#include <string>

namespace kardomel {

// The line of "[Default Applications]" that sets MimeType, as it stands.
std::optional<std::string> DefaultApplicationLine(const std::string& text,
                                                  const std::string& mimeType);

// Text with Line as the only line for MimeType in "[Default
// Applications]": in place of the first one there was, else at the end of
// the section; the section is appended when missing.
std::string WithDefaultLine(const std::string& text, const std::string& mimeType,
                            const std::string& line);

// The same with the line "MimeType=DesktopId;".
std::string WithDefaultApplication(const std::string& text, const std::string& mimeType,
                                   const std::string& desktopId);

// Text with DesktopId taken out of MimeType's line in "[Default
// Applications]"; the line goes when nothing else is left in it. Another
// program's default stays.
std::string WithoutDefaultApplication(const std::string& text, const std::string& mimeType,
                                      const std::string& desktopId);

// True when Text sets any key: neither blank, comments nor section headers only.
bool HoldsAnyKey(const std::string& text);

}  // namespace kardomel
