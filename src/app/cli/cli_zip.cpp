// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/cli_zip.h"

#include <termios.h>
#include <unistd.h>

#include "app/cli/cli_args.h"
#include "delivery/archive/archive_writer.h"
#include "delivery/zip/zip_split.h"
#include "support/path_names.h"
#include "support/paths.h"

namespace kardomel {

bool ZipRequested(const std::vector<std::string>& files, const TCliZipArgs& zip, TEnv& env) {
  return zip.Zip || files.size() > 1 || (files.size() == 1 && env.IsFolder(AbsolutePath(files[0])));
}

namespace {

std::string StripNewline(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The most a password line may hold: a password file that is no text file
// (/dev/zero, a film chosen by mistake) must not be read without end.
constexpr size_t kLongestPasswordLine = 4096;

struct TLine {
  std::optional<std::string> Text;  // nullopt when it cannot be read
  bool TooLong = false;             // no line end within kLongestPasswordLine bytes
};

// The first line of File, read no further than kLongestPasswordLine bytes.
TLine FirstLine(FILE* file) {
  TLine line;
  std::string text;
  int c;
  while ((c = std::fgetc(file)) != EOF && c != '\n') {
    if (text.size() == kLongestPasswordLine) {
      line.TooLong = true;
      return line;
    }
    text += static_cast<char>(c);
  }
  if (c == EOF && text.empty() && std::ferror(file)) return line;
  line.Text = StripNewline(text);
  return line;
}

// Reads a line from In with the terminal's echo off, where In is one.
TLine ReadHidden(const char* prompt, const TCliStreams& streams) {
  std::fputs(prompt, streams.Err);
  std::fflush(streams.Err);
  const int fd = ::fileno(streams.In);
  termios saved;
  const bool terminal = ::tcgetattr(fd, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(fd, TCSANOW, &quiet);
  }
  TLine line = FirstLine(streams.In);
  if (terminal) ::tcsetattr(fd, TCSANOW, &saved);
  std::fputc('\n', streams.Err);
  return line;
}

struct TPasswordAnswer {
  std::optional<std::string> Password;
  int Code = kExitDone;  // when no password: why
};

TPasswordAnswer ReadPassword(const TCliZipArgs& zip, const TCliStreams& streams) {
  TPasswordAnswer answer;
  auto fail = [&](int code, const std::string& message) {
    std::fprintf(streams.Err, "kardomel-cli: %s\n", message.c_str());
    answer.Code = code;
    return answer;
  };
  TLine line;
  if (zip.PasswordFile && *zip.PasswordFile == "-") {
    line = FirstLine(streams.In);
  } else if (zip.PasswordFile) {
    FILE* file = std::fopen(zip.PasswordFile->c_str(), "rb");
    if (file == nullptr)
      return fail(kExitUsage, "Passwortdatei kann nicht gelesen werden: " + *zip.PasswordFile);
    line = FirstLine(file);
    std::fclose(file);
  } else if (streams.Interactive) {
    line = ReadHidden("Passwort: ", streams);
    const TLine again = ReadHidden("Passwort wiederholen: ", streams);
    if (line.Text && !line.TooLong && again.Text != line.Text)
      return fail(kExitRefused, "Die Passwörter stimmen nicht überein.");
  } else {
    return fail(kExitUsage,
                "Passwort fehlt: --password-file DATEI angeben (- für die Standardeingabe).");
  }
  if (line.TooLong)
    return fail(kExitRefused, "Das Passwort ist zu lang: die erste Zeile darf höchstens " +
                                  std::to_string(kLongestPasswordLine) + " Bytes haben.");
  const std::optional<std::string>& password = line.Text;
  if (!password) return fail(kExitUsage, "Das Passwort kann nicht gelesen werden.");
  // Asked for protection, a script must not get an archive without it.
  if (password->empty()) return fail(kExitRefused, "Das Passwort ist leer.");
  answer.Password = password;
  return answer;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The self-extractor lies beside the running program, or where the install puts it.
std::string SelfExtractorStub() { return CompanionFilePath("sfx32pro.bin"); }

}  // namespace

int RunZipSplitCommand(const std::vector<std::string>& files, const TCliZipArgs& zip, bool yes,
                       const TSplitInput& split, const TSizeTexts& texts, TSizeLead lead, TEnv& env,
                       TConsoleInteraction& ui, const TCliStreams& streams) {
  TZipSplitInput input;
  for (const std::string& file : files) {
    const std::string path = WithoutTrailingSlash(AbsolutePath(file));
    if (!env.EntryExists(path)) {
      std::fprintf(streams.Err, "kardomel-cli: Datei nicht gefunden: %s\n", file.c_str());
      return kExitUsage;
    }
    input.Items.push_back(path);
  }
  input.SourceFolder = ExtractFilePath(input.Items[0]);
  input.ArchiveName =
      zip.Archive.value_or(ProposedArchiveName(ExtractFileName(input.Items[0]), zip.Sfx));
  input.Zip.HighCompression = zip.High;
  input.Zip.StorePaths = !zip.NoPaths;
  input.Zip.Sfx = zip.Sfx;
  input.Zip.Encrypt = zip.Encrypt;
  input.Zip.Encryption = zip.Encryption;
  if (zip.Encrypt) {
    const TPasswordAnswer answer = ReadPassword(zip, streams);
    if (!answer.Password) return answer.Code;
    input.Zip.Password = *answer.Password;
  }
  input.StubPath = SelfExtractorStub();
  input.ReplaceWithoutAsking = yes;
  input.Split = split;
  input.Texts = texts;
  input.Lead = lead;
  const std::unique_ptr<TArchiveWriter> writer = MakeLibzipArchiveWriter();
  const TZipSplitResult result = RunZipSplit(input, env, ui, *writer);
  // Parts were written, but of an archive that changed while it was split.
  if (result.Outcome == TOutcome::Done && result.Split.SourceChanged) return kExitError;
  return ExitCodeOf(result.Outcome);
}

}  // namespace kardomel
