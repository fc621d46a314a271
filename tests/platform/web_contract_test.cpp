// The back-end contract on the browser back end under node, with a page of its own in place of
// the browser's: a canvas of a fixed size that takes what the back end gives it and hands it
// the events a test sends.
#include <array>
#include <deque>

#include "platform/back_end.h"
#include "platform/web/web_page.h"
#include "tests/platform/back_end_contract.h"

namespace {

constexpr int kPageWidth = 800;
constexpr int kPageHeight = 600;

struct Page {
  bool open = false;
  std::deque<std::array<int32_t, 4>> events;
};

Page page;

}  // namespace

extern "C" {
int zolt_web_start() {
  return 1;
}
void zolt_web_open_window(const char* /*title*/) {
  page.open = true;
  page.events.clear();
}
void zolt_web_close_window() {
  page.open = false;
  page.events.clear();
}
int zolt_web_page_width() {
  return kPageWidth;
}
int zolt_web_page_height() {
  return kPageHeight;
}
int zolt_web_next_event(int32_t* event) {
  if (page.events.empty()) return 0;
  for (int i = 0; i < 4; ++i) event[i] = page.events.front()[i];
  page.events.pop_front();
  return 1;
}
void zolt_web_set_background(uint32_t /*rgb*/) {}
void zolt_web_set_destination(int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                              int /*nearest*/) {}
void zolt_web_forget_frame() {}
void zolt_web_show_frame(const void* /*rgba*/, int /*width*/, int /*height*/) {}
void zolt_web_show_pointer(int /*show*/) {}
void zolt_web_yield() {}
}

namespace zolt::platform::contract {
namespace {

void StartOver() {
  StartLayersOver();
  page = Page{};
}

void SendKey(uint32_t usage, bool keyUp, bool repeat) {
  if (page.open) {
    page.events.push_back(
        {web::kKeyEvent, static_cast<int32_t>(usage), keyUp ? 1 : 0, repeat ? 1 : 0});
  }
}

const BackEndUnderTest kWeb = {"web", StartOver, SendKey, true};

INSTANTIATE_TEST_SUITE_P(Web, BackEndContract, testing::Values(&kWeb), ContractName);

}  // namespace
}  // namespace zolt::platform::contract
