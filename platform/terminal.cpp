#include "platform/terminal.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/stop_signals.h"

namespace zolt::platform {

namespace {

constexpr int kOutput = STDOUT_FILENO;
constexpr int kInput = STDIN_FILENO;

// The signals after which the process does not go on: the terminal is restored before each
// takes its default action.
constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// Everything the signal handlers read is set before they are installed and not changed while
// they are.
TerminalSequences sequences;
struct termios savedModes {};
struct termios runModes {};
bool keysFromInput = false;
volatile sig_atomic_t inSession = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t redrawNeeded = 0;

struct SavedAction {
  int signalNumber;
  struct sigaction action;
};
std::array<SavedAction, kCrashSignals.size() + 3> savedActions{};
bool actionsSaved = false;

// Writes all of `bytes` with write(2) alone, so that a signal handler may call it.
bool WriteAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(kOutput, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd ready {
        kOutput, POLLOUT, 0
      };
      poll(&ready, 1, -1);
    } else {
      return false;
    }
  }
  return true;
}

// The way back to the terminal as it was and into the run again; both only use calls that a
// signal handler may make.
void LeaveModes() {
  if (inSession == 0) return;
  inSession = 0;
  WriteAll(sequences.leave.data(), sequences.leave.size());
  tcsetattr(kOutput, TCSADRAIN, &savedModes);
}

void EnterModes() {
  if (inSession != 0) return;
  tcsetattr(kOutput, TCSADRAIN, &runModes);
  WriteAll(sequences.enter.data(), sequences.enter.size());
  inSession = 1;
}

void Install(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signalNumber, &action, nullptr);
}

void OnCrash(int signalNumber) {
  const int fault = errno;
  LeaveModes();
  // Blocked while this handler runs, the signal raised again takes its default action as soon
  // as the handler returns; a fault raises itself again on the instruction that made it.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  errno = fault;
}

// A stop of the job: the terminal as it was while the job is stopped, the run's modes and a
// new screen when it goes on.
void OnJobStop(int) {
  const int fault = errno;
  LeaveModes();
  signal(SIGTSTP, SIG_DFL);
  sigset_t just{};
  sigemptyset(&just);
  sigaddset(&just, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &just, nullptr);
  raise(SIGTSTP);
  // Here once the job goes on.
  Install(SIGTSTP, OnJobStop, SA_RESTART);
  EnterModes();
  redrawNeeded = 1;
  errno = fault;
}

// A job stopped by a signal that cannot be caught comes back with its screen as a shell left
// it.
void OnJobContinue(int) {
  const int fault = errno;
  EnterModes();
  redrawNeeded = 1;
  errno = fault;
}

void OnResize(int) {
  resized = 1;
}

void SaveAction(std::size_t slot, int signalNumber) {
  savedActions[slot].signalNumber = signalNumber;
  sigaction(signalNumber, nullptr, &savedActions[slot].action);
}

void SaveActions() {
  std::size_t slot = 0;
  for (const int signalNumber : kCrashSignals) SaveAction(slot++, signalNumber);
  SaveAction(slot++, SIGTSTP);
  SaveAction(slot++, SIGCONT);
  SaveAction(slot++, SIGWINCH);
  actionsSaved = true;
}

void RestoreActions() {
  if (!actionsSaved) return;
  for (const SavedAction& saved : savedActions) {
    sigaction(saved.signalNumber, &saved.action, nullptr);
  }
  actionsSaved = false;
}

void InstallHandlers() {
  SaveActions();
  for (const int signalNumber : kCrashSignals) Install(signalNumber, OnCrash, 0);
  Install(SIGTSTP, OnJobStop, SA_RESTART);
  Install(SIGCONT, OnJobContinue, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
}

// Why the terminal on standard output cannot be drawn in, or "" when it can.
std::string TerminalFault() {
  if (isatty(kOutput) == 0) return "standard output is not a terminal";
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return "TERM is not set, so the terminal's cursor cannot be addressed";
  }
  if (std::strcmp(type, "dumb") == 0) {
    return "the terminal (TERM=dumb) cannot address its cursor";
  }
  if (tcgetattr(kOutput, &savedModes) != 0) {
    return std::string("cannot read the terminal's modes: ") + std::strerror(errno);
  }
  return "";
}

}  // namespace

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

bool OpenTerminal(const TerminalSequences& wanted, std::string& error) {
  if (inSession != 0) return true;
  error = TerminalFault();
  if (!error.empty()) return false;
  sequences = wanted;
  runModes = savedModes;
  // Keys come as they are typed, without an echo; Ctrl-C and Ctrl-Z still signal. Output goes
  // out as written: a line feed moves the cursor down and nothing more.
  runModes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  runModes.c_oflag &= static_cast<tcflag_t>(~OPOST);
  runModes.c_cc[VMIN] = 0;
  runModes.c_cc[VTIME] = 0;
  keysFromInput = isatty(kInput) != 0;
  resized = 0;
  redrawNeeded = 0;
  CatchStopSignals();
  InstallHandlers();
  static bool closedAtExit = false;
  if (!closedAtExit) closedAtExit = std::atexit(CloseTerminal) == 0;
  EnterModes();
  return true;
}

void CloseTerminal() {
  LeaveModes();
  RestoreActions();
}

bool QueryTerminalSize(int32_t& columns, int32_t& rows) {
  struct winsize size {};
  if (ioctl(kOutput, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return false;
  }
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool TakeTerminalResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

bool TakeTerminalRedraw() {
  if (redrawNeeded == 0) return false;
  redrawNeeded = 0;
  return true;
}

std::string ReadTerminalInput() {
  std::string typed;
  if (!keysFromInput) return typed;
  char bytes[256];
  struct pollfd ready {
    kInput, POLLIN, 0
  };
  while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
    const ssize_t count = read(kInput, bytes, sizeof bytes);
    if (count <= 0) break;
    typed.append(bytes, static_cast<std::size_t>(count));
  }
  return typed;
}

bool WriteTerminal(const std::string& bytes) {
  return WriteAll(bytes.data(), bytes.size());
}

}  // namespace zolt::platform
