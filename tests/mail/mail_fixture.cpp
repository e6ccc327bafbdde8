// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kardomel::testing {

// Saves PATH for TearDown. When PATH is unset, "/usr/bin:/bin" is saved instead, so TearDown
// always sets a value.
void MailTest::SetUp() {
  const char* path = std::getenv("PATH");
  oldPath = path != nullptr ? path : "/usr/bin:/bin";
}

// Undoes the PATH change made by InstallFakeMailer or RemoveMailer.
void MailTest::TearDown() { ::setenv("PATH", oldPath.c_str(), 1); }

void MailTest::InstallFakeMailer(int exitCode, int onlyCall) {
  // Each call: its arguments, NUL-terminated, into a file of its own.
  const std::string fail = exitCode == -9 ? "kill -9 $$" : "exit " + std::to_string(exitCode);
  // The script numbers each call by counting files already in log and writes call-001, call-002
  // and so on. An --attach value that is not a regular file appends to call-NNN.missing and exits
  // 4. With onlyCall set, other calls exit 0 before the failing line.
  const std::string script =
      "#!/bin/sh\n"
      "n=$(ls " +
      Quote(log.Path()) +
      " | wc -l)\n"
      "out=" +
      Quote(log.Path()) +
      "call-$(printf %03d $((n + 1)))\n"
      "printf '%s\\0' \"$@\" > \"$out\"\n"
      "prev=\n"
      "for arg in \"$@\"; do\n"
      "  if [ \"$prev\" = --attach ] && [ ! -f \"$arg\" ]; then echo missing >> \"$out.missing\"; "
      "exit 4; fi\n"
      "  prev=$arg\n"
      "done\n" +
      (onlyCall > 0 ? "[ $((n + 1)) -eq " + std::to_string(onlyCall) + " ] || exit 0\n" : "") +
      fail + "\n";
  // The fake goes ahead of the saved PATH, so this xdg-email is found first.
  WriteFile(bin / "xdg-email", script);
  ::chmod((bin / "xdg-email").c_str(), 0755);
  ::setenv("PATH", (bin.Path() + ":" + oldPath).c_str(), 1);
}

// PATH becomes the bin folder alone, so xdg-email is found only if InstallFakeMailer wrote it
// there earlier in the test.
void MailTest::RemoveMailer() { ::setenv("PATH", bin.Path().c_str(), 1); }

std::vector<std::vector<std::string>> MailTest::Calls() const {
  std::vector<std::vector<std::string>> calls;
  // Zero-padded call numbers keep name order equal to call order.
  for (const std::string& name : ListNames(log.Path())) {
    // A missing-attachment marker fails the test and is not read as a call.
    if (name.find(".missing") != std::string::npos) {
      ADD_FAILURE() << "an attachment was missing in " << name;
      continue;
    }
    std::vector<std::string> args;
    const std::string text = ReadFile(log / name);
    size_t start = 0;
    // The script ends each argument with a NUL, so each argument is cut at its NUL and no empty
    // tail is added.
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
      args.push_back(text.substr(start, end - start));
    calls.push_back(args);
  }
  return calls;
}

void MailTest::ClearCalls() {
  for (const std::string& name : ListNames(log.Path())) ::unlink((log / name).c_str());
}

TSendInput MailTest::InputFor(const std::string& source, int64_t partSize) const {
  TSendInput input;
  input.Split.SourcePath = source;
  input.Split.PartSize = partSize;
  const int64_t size = FileSize(source);
  // The part count rounds up: 3000 bytes at 2000 gives (3000 + 1999) / 2000 = 2.
  input.Split.PartCount = (size + partSize - 1) / partSize;
  input.Split.Members.WebAddress = "https://www.example.org";
  return input;
}

std::string MailTest::SendFolder() const {
  std::vector<std::string> folders;
  for (const std::string& name : ListNames(tmp.Path()))
    if (name.rfind("kardomel-send-", 0) == 0) folders.push_back(name);
  // Fails the test unless exactly one send folder exists; with none, the returned path is empty.
  EXPECT_EQ(folders.size(), 1u);
  return folders.empty() ? std::string() : tmp / folders[0] + "/";
}

std::vector<std::string> ValuesOf(const std::vector<std::string>& call, const std::string& option) {
  std::vector<std::string> values;
  // i + 1 < size skips an option that ends the list without a value; ++i steps past the value
  // taken, so a value equal to Option is not read as an option.
  for (size_t i = 0; i + 1 < call.size(); ++i)
    if (call[i] == option) values.push_back(call[++i]);
  return values;
}

}  // namespace kardomel::testing
