// SPDX-License-Identifier: GPL-3.0-or-later
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "delivery/launcher.h"

// Lets the child receive this process's environment unchanged.
extern char** environ;

namespace kardomel {

int TPosixLauncher::Run(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  // Argv borrows the buffers of program and arguments, which outlive the spawn. argv[0] is the
  // program name, and the list ends with a null pointer.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  // glibc reports a program that cannot be executed here, not as exit 127.
  if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return kNotRun;
  int status = 0;
  // Waiting resumes after a signal interrupts it (EINTR); any other error reports kNotRun.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kNotRun;
  }
  // A child killed by a signal gives no exit status, so kStopped is returned.
  return WIFEXITED(status) ? WEXITSTATUS(status) : kStopped;
}

}  // namespace kardomel
