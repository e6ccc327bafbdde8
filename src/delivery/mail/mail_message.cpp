// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery/mail/mail_message.h"

namespace kardomel {

std::string PartSubject(int32_t part, int32_t count) {
  // PartSubject(2, 5) yields "Kardomel Teildatei 2 von 5".
  return "Kardomel Teildatei " + std::to_string(part) + " von " + std::to_string(count);
}

std::string MailBody(const std::string& webAddress) {
  return "\n--\ngesendet mit Kardomel 9.00\nvon " + webAddress;
}

namespace {

// Three echo passes, each halving a run of backslashes.
std::string EscapeForThreeEchoes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Seven extra backslashes make eight per backslash, which three halvings bring back to one: 8,
    // 4, 2, 1. "C:\new" is sent as "C:" followed by eight backslashes and "new".
    if (c == '\\') out.append(7, '\\');
    out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> XdgEmailArguments(const TMailMessage& message, bool escapeBackslashes) {
  auto text = [&](const std::string& value) {
    // Only subject and body are escaped; attachment paths pass unchanged and in their order.
    return escapeBackslashes ? EscapeForThreeEchoes(value) : value;
  };
  std::vector<std::string> args = {"--utf8", "--subject", text(message.Subject), "--body",
                                   text(message.Body)};
  for (const std::string& path : message.Attachments) {
    args.push_back("--attach");
    args.push_back(path);
  }
  return args;
}

bool ShellEchoReadsEscapes(TLauncher& launcher) {
  // The script sees a\\b between single quotes; an echo that reads escapes
  // prints a\b, and the test then succeeds.
  return launcher.Run("/bin/sh", {"-c", "[ \"$(echo 'a\\\\b')\" = 'a\\b' ]"}) == 0;
}

int HandOverMail(const TMailMessage& message, TLauncher& launcher, bool escapeBackslashes) {
  return launcher.Run("xdg-email", XdgEmailArguments(message, escapeBackslashes));
}

std::string HandOverFailureText(int status) {
  // xdg-email's exit codes, as its manual lists them.
  const char* cause = nullptr;
  switch (status) {
    case TLauncher::kNotRun:
      return "xdg-email wurde nicht gefunden oder kann nicht gestartet werden "
             "(Paket xdg-utils)";
    case TLauncher::kStopped:
      return "xdg-email wurde vorzeitig beendet";
    case kHandOverSkipped:
      return "nicht übergeben, weil der Versand abgebrochen wurde";
    case 1:
      cause = "xdg-email hat den Aufruf nicht verstanden";
      break;
    case 2:
      cause = "eine angehängte Datei fehlt";
      break;
    case 3:
      cause = "kein E-Mail-Programm gefunden";
      break;
    case 4:
      cause = "das E-Mail-Programm hat die Nachricht nicht angenommen";
      break;
    case 5:
      cause = "eine angehängte Datei darf nicht gelesen werden";
      break;
    default:
      return "xdg-email endete mit Code " + std::to_string(status);
  }
  return std::string(cause) + " (xdg-email, Code " + std::to_string(status) + ")";
}

}  // namespace kardomel
