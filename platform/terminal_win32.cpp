// The Windows console as the terminal: escape sequences on its output, typed keys from its
// input without line editing or echo, its window's size polled, since no signal tells of a
// change. A console has no job control, so a session never needs a new screen.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/stop_signals.h"
#include "platform/terminal.h"

namespace zolt::platform {

namespace {

TerminalSequences sequences;
HANDLE output = INVALID_HANDLE_VALUE;
HANDLE input = INVALID_HANDLE_VALUE;
DWORD savedOutputMode = 0;
UINT savedCodePage = 0;
DWORD savedInputMode = 0;
bool keysFromInput = false;
bool inSession = false;
int32_t lastColumns = 0;
int32_t lastRows = 0;

bool WriteAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!WriteFile(output, bytes, chunk, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

bool WindowSize(int32_t& columns, int32_t& rows) {
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (!GetConsoleScreenBufferInfo(output, &screen)) return false;
  columns = screen.srWindow.Right - screen.srWindow.Left + 1;
  rows = screen.srWindow.Bottom - screen.srWindow.Top + 1;
  return columns > 0 && rows > 0;
}

// Why the console on standard output cannot be drawn in, or "" when it can.
std::string TerminalFault() {
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE || !GetConsoleMode(output, &savedOutputMode)) {
    return "standard output is not a terminal";
  }
  // Output as written: a line feed moves the cursor down and nothing more, as on a terminal
  // without output processing.
  if (!SetConsoleMode(output, savedOutputMode | ENABLE_PROCESSED_OUTPUT |
                                  ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                  DISABLE_NEWLINE_AUTO_RETURN)) {
    return "the console cannot address its cursor (no escape sequences)";
  }
  // The characters are written in UTF-8.
  savedCodePage = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  return "";
}

}  // namespace

bool StandardOutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool OpenTerminal(const TerminalSequences& wanted, std::string& error) {
  if (inSession) return true;
  error = TerminalFault();
  if (!error.empty()) return false;
  sequences = wanted;
  input = GetStdHandle(STD_INPUT_HANDLE);
  keysFromInput = input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &savedInputMode);
  // Keys come as they are typed, without an echo; Ctrl+C still stops the run.
  if (keysFromInput) {
    SetConsoleMode(input, (savedInputMode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                              ENABLE_PROCESSED_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
  }
  WindowSize(lastColumns, lastRows);
  CatchStopSignals();
  static bool closedAtExit = false;
  if (!closedAtExit) closedAtExit = std::atexit(CloseTerminal) == 0;
  WriteAll(sequences.enter.data(), sequences.enter.size());
  inSession = true;
  return true;
}

void CloseTerminal() {
  if (!inSession) return;
  inSession = false;
  WriteAll(sequences.leave.data(), sequences.leave.size());
  SetConsoleMode(output, savedOutputMode);
  if (savedCodePage != 0) SetConsoleOutputCP(savedCodePage);
  if (keysFromInput) SetConsoleMode(input, savedInputMode);
}

bool QueryTerminalSize(int32_t& columns, int32_t& rows) {
  return WindowSize(columns, rows);
}

bool TakeTerminalResize() {
  int32_t columns = 0;
  int32_t rows = 0;
  if (!WindowSize(columns, rows) || (columns == lastColumns && rows == lastRows)) return false;
  lastColumns = columns;
  lastRows = rows;
  return true;
}

bool TakeTerminalRedraw() {
  return false;
}

std::string ReadTerminalInput() {
  std::string typed;
  if (!keysFromInput) return typed;
  // With virtual-terminal input, each key arrives as the characters a terminal would send.
  DWORD waiting = 0;
  while (GetNumberOfConsoleInputEvents(input, &waiting) && waiting > 0) {
    INPUT_RECORD records[64];
    DWORD read = 0;
    if (!ReadConsoleInputA(input, records, 64, &read) || read == 0) break;
    for (DWORD i = 0; i < read; ++i) {
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      if (records[i].EventType != KEY_EVENT || !key.bKeyDown || key.uChar.AsciiChar == 0) continue;
      typed.append(static_cast<std::size_t>(key.wRepeatCount), key.uChar.AsciiChar);
    }
  }
  return typed;
}

bool WriteTerminal(const std::string& bytes) {
  return WriteAll(bytes.data(), bytes.size());
}

}  // namespace zolt::platform
