// The rain program's command line and its first frames: arbitrary arguments (options among
// them) and an arbitrary parameter file. A value the program cannot run with must be refused
// with one line; every accepted command line must start the program on the headless back
// end, give frames that each take less than a bound, and shut down with nothing left behind.
//
// Input: the arguments, one per line, up to the first zero byte; after it, the bytes of the
// parameter file. An argument "@" stands for the parameter file's name.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/drizel.h"
#include "app/options.h"
#include "app/rain.h"
#include "app/random.h"
#include "fuzz_support.h"
#include "platform/headless/script.h"
#include "zolt.h"

namespace zolt::fuzz {

constexpr const char* kParameterFileName = "drizel.par";
constexpr std::size_t kMostArguments = 8;
constexpr int kFrames = 3;
// Far above what any accepted frame costs here, even under the sanitizers on a busy machine,
// and far below what a frame whose work grows with a value would take.
constexpr auto kFrameBound = std::chrono::seconds(2);
// The headless screen: small enough that a frame sized from it (--zoom, a window) stays
// within the fuzzer's largest block.
constexpr int32_t kScreenWidth = 480;
constexpr int32_t kScreenHeight = 360;
constexpr uint32_t kRainSeed = 2026;

static std::vector<std::string> ArgumentsOf(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < text.size() && arguments.size() < kMostArguments) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string argument(text.substr(start, end - start));
    arguments.push_back(argument == "@" ? kParameterFileName : argument);
    start = end + 1;
  }
  return arguments;
}

static void CheckRefusalLine(const std::string& line, const char* context) {
  Check(line.rfind("drizel: ", 0) == 0, std::string(context) + ": refusal without the name");
  Check(line.find('\n') == line.size() - 1, std::string(context) + ": refusal is not one line");
}

// True when the arguments reach the frame loop without ending the run early: no help or
// version request, no refused option or value. Options that draw into other programs'
// windows or read other files are left to their own tests.
static bool StartsTheRain(const std::vector<std::string>& arguments) {
  drizel::Options found;
  std::vector<std::string> positional;
  std::string error;
  const drizel::OptionRequest request = drizel::ReadOptions(arguments, found, positional, error);
  if (request == drizel::OptionRequest::kRefused) {
    CheckRefusalLine("drizel: " + error + "\n", "option");
    return false;
  }
  if (request != drizel::OptionRequest::kRun) return false;
  if (found.mode == drizel::WindowMode::kEmbedded || found.mode == drizel::WindowMode::kRoot ||
      !found.glyphFile.empty()) {
    return false;
  }
  if (positional.size() == 1 && drizel::IsHelpWord(positional[0])) return false;
  drizel::FrameSettings settings;
  drizel::ReadCommandLine(positional, settings);
  const std::string refusal = drizel::UnusableValueLine(settings);
  if (!refusal.empty()) {
    CheckRefusalLine(refusal, "value");
    return false;
  }
  // Two frames of that size must fit the fuzzer's largest block, as on a machine with little
  // memory; a larger one ends the run for want of memory, which its own test covers.
  const int64_t frameBytes = int64_t{settings.width} * settings.height * 2;
  return frameBytes <= static_cast<int64_t>(kLargestBlock);
}

// Watches the frame under way from a thread of its own, so that a frame that would take
// hours is caught at the bound rather than when it ends.
class FrameWatch {
 public:
  FrameWatch() : thread_([this] { Watch(); }) { thread_.detach(); }
  void Start(int frame) {
    frame_ = frame;
    deadline_ = Now() + std::chrono::duration_cast<std::chrono::nanoseconds>(kFrameBound).count();
  }
  void Stop() { deadline_ = 0; }

 private:
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Watch() {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const int64_t deadline = deadline_;
      if (deadline != 0 && Now() > deadline) {
        Fail("frame " + std::to_string(frame_.load()) + " took longer than " +
             std::to_string(kFrameBound.count()) + " s");
      }
    }
  }
  std::atomic<int64_t> deadline_{0};
  std::atomic<int> frame_{0};
  std::thread thread_;
};

static void RunFramesWithinTheBound(drizel::Program& program) {
  static FrameWatch watch;
  for (int frame = 0; frame < kFrames; ++frame) {
    watch.Start(frame);
    drizel::RunFrame(program);
    watch.Stop();
  }
}

static void FuzzRain(std::string_view input) {
  const std::size_t split = input.find('\0');
  const std::string_view argumentText = input.substr(0, split);
  const std::string_view parameterFile =
      split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
  WriteFile(kParameterFileName, parameterFile);
  const std::vector<std::string> arguments = ArgumentsOf(argumentText);
  if (!StartsTheRain(arguments)) return;

  const int32_t memoryBefore = allocatedMemory;
  headless::ResetScript();
  headless::UseVirtualClock(true);  // pacing waits take no real time
  headless::SetScreenSize(kScreenWidth, kScreenHeight);
  ClearKeyTable();
  drizel::Program program;
  drizel::StartUp(program, arguments);
  drizel::SeedRandom(kRainSeed);  // the same rain for the same input
  drizel::StartRainStyle(program.rain, program.options, program.frame);
  RunFramesWithinTheBound(program);
  drizel::ShutDown(program);
  Check(allocatedMemory == memoryBefore, "memory left after the shutdown");
  for (const headless::ShownBox& box : headless::ShownBoxes()) {
    Check(box.caption == "Welcome", "a box other than the welcome box: " + box.caption);
  }
  CheckLog({}, "the rain");
  headless::UseVirtualClock(false);
}

}  // namespace zolt::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zolt::fuzz::StartFuzzing(argc, argv);
  unsetenv("XSCREENSAVER_WINDOW");  // the rain goes into the program's own window
  const zolt::fuzz::InWorkDirectory inside;
  for (const char* name : {"letters4.pcx", "Fonts.fnt", "Arrow.spr"}) {
    std::filesystem::copy_file(std::filesystem::path(ZOLT_ASSETS_DIR) / name, name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const zolt::fuzz::InWorkDirectory inside;
  zolt::fuzz::FuzzRain(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
