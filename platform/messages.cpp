/*
 * Keeps window messages in one first-in, first-out queue and calls the procedure of the single
 * client window with them. A class must be registered before a frame window is created or
 * attached, because the procedure is looked up by class name then. PeekMessage lets the back end
 * take its native events and hands out the front message; DispatchMessage calls the procedure with
 * it. All functions share one MessageLayer without a lock.
 */
#include <deque>
#include <map>

#include "platform/back_end.h"
#include "platform/stop_signals.h"

namespace zolt::platform {

namespace {

struct MessageLayer {
  std::map<std::string, WindowProcedureFunction> classes;
  // The client window's procedure; null while no frame window exists.
  WindowProcedureFunction clientProcedure = nullptr;
  std::deque<Message> queue;
};

MessageLayer layer;

WindowProcedureFunction ProcedureOf(const std::string& className) {
  const auto found = layer.classes.find(className);
  return found != layer.classes.end() ? found->second : nullptr;
}

// Takes the back end's new window for the class's procedure and tells the procedure it exists.
FrameWindow Adopt(WindowProcedureFunction procedure) {
  // Set before the call, so that FrameWindowExists already holds while the procedure handles
  // WM_CREATE, which bypasses the queue.
  layer.clientProcedure = procedure;
  procedure(kClientWindow, WM_CREATE, 0, 0);
  return {kFrameWindow, kClientWindow};
}

}  // namespace

void QueueForClient(uint32_t code, MessageParam first, MessageParam second) {
  layer.queue.push_back({kClientWindow, code, first, second});
}

void QueueKeyForClient(uint8_t scanCode, bool keyUp, bool repeat) {
  layer.queue.push_back(KeyMessage(kClientWindow, scanCode, keyUp, repeat));
}

void QueueExposure() {
  QueueForClient(WM_ERASEBACKGROUND);
  QueueForClient(WM_PAINT);
}

bool FrameWindowExists() {
  return layer.clientProcedure != nullptr;
}

std::size_t WaitingMessages() {
  return layer.queue.size();
}

void ResetMessageLayer() {
  layer = MessageLayer{};
}

void RegisterWindowClass(const std::string& className, WindowProcedureFunction procedure) {
  layer.classes[className] = procedure;
}

FrameWindow CreateFrameWindow(const std::string& className, const std::string& title,
                              bool fillScreen) {
  const WindowProcedureFunction procedure = ProcedureOf(className);
  // The class is checked first, so an unknown name leaves the present window alone; when the back
  // end fails to open the new one, the old one has already gone.
  if (procedure == nullptr) return {};
  if (FrameWindowExists()) DestroyFrameWindow(kFrameWindow);
  if (!backend::OpenFrameWindow(className, title, fillScreen)) return {};
  return Adopt(procedure);
}

FrameWindow AttachFrameWindow(const std::string& className, uint64_t nativeWindow) {
  const WindowProcedureFunction procedure = ProcedureOf(className);
  if (procedure == nullptr || nativeWindow == 0) return {};
  if (FrameWindowExists()) DestroyFrameWindow(kFrameWindow);
  if (!backend::AttachNativeWindow(className, nativeWindow)) return {};
  return Adopt(procedure);
}

void DestroyFrameWindow(WindowHandle frame) {
  if (frame != kFrameWindow || !FrameWindowExists()) return;
  CloseOverlay();
  backend::CloseFrameWindow();
  layer.clientProcedure = nullptr;
  // Waiting messages are dropped, those posted for other windows too, so none reaches the
  // procedure of a later window.
  layer.queue.clear();
}

bool PeekMessage(Message& message) {
  // Runs before the emptiness test, so a message queued here can be returned by this very call.
  backend::TakeNativeEvents();
  // A stop signal asks for what the close button asks for.
  if (FrameWindowExists() && TakeStopRequest()) QueueForClient(WM_CLOSE);
  if (layer.queue.empty()) return false;
  message = layer.queue.front();
  layer.queue.pop_front();
  return true;
}

uint32_t DispatchMessage(const Message& message) {
  if (message.window != kClientWindow || !FrameWindowExists()) return 0;
  return layer.clientProcedure(message.window, message.code, message.first, message.second);
}

void PostMessage(WindowHandle window, uint32_t code, MessageParam first, MessageParam second) {
  layer.queue.push_back({window, code, first, second});
}

}  // namespace zolt::platform
