// The back-end contract on the headless back end.
#include "platform/headless/script.h"
#include "platform/key_table.h"
#include "tests/platform/back_end_contract.h"

namespace zolt::platform::contract {
namespace {

const BackEndUnderTest kHeadless = {
    "headless",
    [] { headless::ResetScript(); },
    // The headless back end takes scan codes: its keys are the table's.
    [](uint32_t usage, bool keyUp, bool repeat) {
      headless::QueueKey(PcScanCodeOfUsage(usage), keyUp, repeat);
    },
    false,
};

INSTANTIATE_TEST_SUITE_P(Headless, BackEndContract, testing::Values(&kHeadless), ContractName);

}  // namespace
}  // namespace zolt::platform::contract
