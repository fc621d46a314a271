// The contract that every back end keeps with the message layer and the overlay's rules above
// it (platform/back_end.h), as one suite of tests that runs against any back end: a test
// program gives it the back end it links, through a BackEndUnderTest, and instantiates it:
//
//   INSTANTIATE_TEST_SUITE_P(Name, BackEndContract, testing::Values(&backEnd), ContractName);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace zolt::platform::contract {

struct BackEndUnderTest {
  const char* name;
  // Puts the back end and the layers above it back to their start; StartMessageQueue follows.
  void (*startOver)();
  // Has the window system send the program the key of a USB HID usage as its own native
  // event, down or up, first or repeated.
  void (*sendKey)(uint32_t usage, bool keyUp, bool repeat);
  // True when the window is on a screen, so that its client area is exposed as it appears.
  bool exposedOnCreation;
};

class BackEndContract : public testing::TestWithParam<const BackEndUnderTest*> {
 protected:
  void SetUp() override;
  void TearDown() override;
  const BackEndUnderTest& backEnd() const { return *GetParam(); }
};

// The back end's name in the tests' output, where Google Test would print its address.
inline void PrintTo(const BackEndUnderTest* backEnd, std::ostream* os) {
  *os << backEnd->name;
}

// The suite's name for the back end.
std::string ContractName(const testing::TestParamInfo<const BackEndUnderTest*>& info);

// What every back end's startOver does: closes the overlay and the frame window, then puts the
// message layer and the overlay's rules back to their start.
void StartLayersOver();

}  // namespace zolt::platform::contract
