#pragma once
// Runs a shell command line of a test (a tool under test, with its arguments) and collects what it
// printed, standard error included.
#include <cstdio>
#include <string>

namespace enginetest {

struct CommandResult {
  int status;
  std::string out;
};

inline CommandResult runCommand(const std::string& commandLine) {
  CommandResult r{0, {}};
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return {-1, "could not start: " + commandLine};
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  r.status = pclose(p);
  return r;
}

}  // namespace enginetest
