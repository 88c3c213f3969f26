/*
 * Finds an X display, or starts Xvfb as a child process and points DISPLAY at it. The child sends
 * its display number back through a pipe, and the parent waits for that before setting DISPLAY.
 * ensureDisplay accepts a display that is already set, while ensurePrivateDisplay starts a server
 * regardless; each keeps its first result, even a failure, for later calls.
 */
#include "render/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace render {
namespace {

constexpr int kStartTimeoutMs = 10000;

pid_t serverPid = 0;

void stopServer() {
  if (serverPid <= 0) return;
  kill(serverPid, SIGTERM);
  waitpid(serverPid, nullptr, 0);
  // Cleared so the exit handler does nothing after a failed start has already stopped the child.
  serverPid = 0;
}

// The child side: becomes Xvfb, which writes its display number to `reportFd` once it listens.
[[noreturn]] void runServer(int reportFd) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test or benchmark that started it
  // Xvfb reports each display number it finds taken; that chatter is not the caller's business.
  const int quiet = open("/dev/null", O_WRONLY);
  if (quiet >= 0) {
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
  }
  const std::string fd = std::to_string(reportFd);
  execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
         static_cast<char*>(nullptr));
  // Reached only when exec fails. _exit skips the exit handlers copied from the parent, and the
  // closing pipe ends the parent's wait.
  _exit(127);
}

std::string readDisplayNumber(int fd) {
  std::string number;
  pollfd waitFor{fd, POLLIN, 0};
  // The timeout starts afresh for each byte; end of file also ends the loop.
  while (poll(&waitFor, 1, kStartTimeoutMs) > 0) {
    char c = 0;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  return number;
}

DisplayStatus startServer() {
  int fds[2];
  if (pipe(fds) != 0) return {false, "cannot make a pipe to start Xvfb", ""};
  const pid_t pid = fork();
  if (pid < 0) return {false, "cannot fork to start Xvfb", ""};
  if (pid == 0) {
    close(fds[0]);
    runServer(fds[1]);
  }
  // While the parent held a write end, a dead child would never show as end of file.
  close(fds[1]);
  serverPid = pid;
  std::atexit(stopServer);
  const std::string number = readDisplayNumber(fds[0]);
  close(fds[0]);
  if (number.empty()) {
    stopServer();
    return {false, "no X display: DISPLAY is unset and Xvfb did not start (is the xvfb package installed?)", ""};
  }
  const std::string display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);
  return {true, "started Xvfb on " + display, display};
}

}  // namespace

DisplayStatus ensureDisplay() {
  static const DisplayStatus status = [] {
    if (const char* display = std::getenv("DISPLAY"); display && *display)
      return DisplayStatus{true, std::string("using DISPLAY=") + display, display};
    return startServer();
  }();
  return status;
}

DisplayStatus ensurePrivateDisplay() {
  static const DisplayStatus status = startServer();
  return status;
}

}  // namespace render
