// The back-end contract on the headless back end.
#include "platform/headless/script.h"
#include "tests/platform/back_end_contract.h"

namespace zolt::platform::contract {
namespace {

const BackEndUnderTest kHeadless = {
    "headless",
    [] { headless::ResetScript(); },
    [](uint8_t scanCode, bool keyUp, bool repeat) { headless::QueueKey(scanCode, keyUp, repeat); },
    false,
};

INSTANTIATE_TEST_SUITE_P(Headless, BackEndContract, testing::Values(&kHeadless), ContractName);

}  // namespace
}  // namespace zolt::platform::contract
