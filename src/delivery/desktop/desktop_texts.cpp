// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/desktop/desktop_texts.h"

#include "delivery/desktop/embedded_data.h"

namespace kardomel {

std::string DesktopExecProgram(const std::string& programPath) {
  std::string program = programPath;
  if (programPath.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos) {
    program = "\"";
    for (char c : programPath) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') program += '\\';
      program += c;
    }
    program += "\"";
  }
  std::string value;
  for (char c : program) {
    if (c == '\\') value += '\\';
    if (c == '%') value += '%';
    value += c;
  }
  return value;
}

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

namespace {

// A desktop entry's string value: '\\' escaped (a path holds no line break).
std::string DesktopStringValue(const std::string& text) {
  std::string value;
  for (char c : text) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

// Text with the value of the first line "Key=..." replaced by Value.
std::string WithValue(std::string text, const std::string& key, const std::string& value) {
  const std::string start = "\n" + key + "=";
  const size_t at = text.find(start);
  if (at == std::string::npos) return text;
  const size_t from = at + start.size();
  const size_t end = text.find('\n', from);
  text.replace(from, (end == std::string::npos ? text.size() : end) - from, value);
  return text;
}

// The installed entry at RelativePath, which starts "kardomel" by name,
// found on the PATH, with ProgramPath in its Exec and TryExec.
std::string WithProgram(const std::string& relativePath, const std::string& programPath,
                        const std::string& execArguments) {
  const std::string entry(EmbeddedDataFile(relativePath));
  return WithValue(WithValue(entry, "TryExec", DesktopStringValue(programPath)), "Exec",
                   DesktopExecProgram(programPath) + " " + execArguments);
}

}  // namespace

std::string DesktopEntry(const std::string& programPath) {
  return WithProgram(std::string("applications/") + kDesktopId, programPath, "%f");
}

std::string ThunarSendTo(const std::string& programPath) {
  return WithProgram("Thunar/sendto/kardomel.desktop", programPath, "%f");
}

std::string DolphinServiceMenu(const std::string& programPath) {
  return WithProgram("kio/servicemenus/kardomel.desktop", programPath, "%f");
}

std::string NemoAction(const std::string& programPath) {
  // Nemo splits Exec like a shell; a '%' of the path would read as a code.
  std::string program;
  for (char c : ShellQuoted(programPath)) {
    if (c == '%') program += '%';
    program += c;
  }
  const std::string action(EmbeddedDataFile("nemo/actions/kardomel.nemo_action"));
  return WithValue(WithValue(action, "Exec", program + " %F"), "Dependencies", programPath + ";");
}

std::string FileManagerScript(const std::string& programPath) {
  return "#!/bin/sh\n"
         "# Kardomel: the file manager passes the chosen files; Kardomel takes the first.\n"
         "exec " +
         ShellQuoted(programPath) + " ${1+\"$1\"}\n";
}

}  // namespace kardomel
