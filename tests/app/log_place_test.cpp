/*
 * Checks where the program puts its log. LogPathTest hands the mode and the environment's values
 * straight to LogPathFor, one table row per test. UseLogPathTest takes the longer way, from
 * argument strings through TakeOptions and UseLogPath to an entry that is really logged, and then
 * looks for the file on disk. Environment and log path belong to the whole process, so its fixture
 * clears the variables before each test and restores them afterwards.
 */
#include "app/log_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/options.h"
#include "support/temp_dir.h"
#include "zolt.h"

namespace drizel {
namespace {

namespace fs = std::filesystem;

// A case's name, the four arguments of LogPathFor in their order, and the path expected. A null
// pointer stands for a variable that is not set, as opposed to one set to "".
struct LogPathCase {
  const char* name;
  bool saverWindow;
  const char* logVariable;
  const char* stateHome;
  const char* home;
  const char* path;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const LogPathCase& c, std::ostream* os) {
  *os << c.name;
}

class LogPathTest : public ::testing::TestWithParam<LogPathCase> {};

TEST_P(LogPathTest, FollowsTheModeAndTheEnvironment) {
  const LogPathCase& c = GetParam();
  EXPECT_EQ(LogPathFor(c.saverWindow, c.logVariable, c.stateHome, c.home), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LogPathTest,
    ::testing::Values(
        LogPathCase{"OwnWindowCurrentDirectory", false, nullptr, "/s", "/h", "ZOLT.LOG"},
        LogPathCase{"SaverStateHome", true, nullptr, "/s", "/h", "/s/drizel/ZOLT.LOG"},
        LogPathCase{"SaverHomeWithoutStateHome", true, nullptr, nullptr, "/h",
                    "/h/.local/state/drizel/ZOLT.LOG"},
        LogPathCase{"SaverEmptyStateHome", true, nullptr, "", "/h",
                    "/h/.local/state/drizel/ZOLT.LOG"},
        // A relative state folder is not one: it would depend on where the saver started us.
        LogPathCase{"SaverRelativeStateHome", true, nullptr, "state", "/h",
                    "/h/.local/state/drizel/ZOLT.LOG"},
        LogPathCase{"SaverWithoutAnyFolder", true, nullptr, nullptr, nullptr, "ZOLT.LOG"},
        LogPathCase{"VariableInOwnWindow", false, "/tmp/my.log", "/s", "/h", "/tmp/my.log"},
        LogPathCase{"VariableInSaverWindow", true, "rel.log", "/s", "/h", "rel.log"},
        LogPathCase{"EmptyVariableIsNotGiven", true, "", "/s", "/h", "/s/drizel/ZOLT.LOG"}));

// The program's start as it chooses the log, in a temporary home with nothing in it.
class UseLogPathTest : public zolt::test::InTempDir {
 protected:
  // The base class goes first, since HOME is pointed at its directory_ below.
  void SetUp() override {
    InTempDir::SetUp();
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Keeps a copy of the text, as getenv's pointer need not outlive the changes that follow. An
      // empty optional marks a variable that was unset, which TearDown must unset again rather
      // than set to "".
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("HOME", directory_.c_str(), 1);
  }
  void TearDown() override {
    // saved_ was filled in the order of kVariables, so one index serves both.
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
    zolt::SetLogPath(zolt::logFileName);
    InTempDir::TearDown();
  }
  // Takes the options as the program does and logs one entry where they put the log.
  void LogWith(const std::vector<std::string>& arguments) {
    Options taken;
    TakeOptions(arguments, taken);
    UseLogPath(taken);
    zolt::LogError("T", "x");
  }

  static constexpr const char* kVariables[] = {"HOME", "XDG_STATE_HOME", "DRIZEL_LOG",
                                               "XSCREENSAVER_WINDOW"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(UseLogPathTest, ASaverRunLogsIntoTheStateFolderItMakes) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--root"}, {"--window-id", "0x123"}}) {
    LogWith(arguments);
    const fs::path log = directory_ / ".local/state/drizel/ZOLT.LOG";
    EXPECT_EQ(zolt::test::ReadWholeFile(log), "Error T x\r\n") << arguments[0];
    // Entries are appended to an existing log, so the second run would find two of them if the
    // first file stayed.
    fs::remove(log);
  }
  struct stat folder {};
  ASSERT_EQ(stat((directory_ / ".local/state/drizel").c_str(), &folder), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions.
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the state folder is the user's alone";
  EXPECT_FALSE(fs::exists("ZOLT.LOG"));
}

TEST_F(UseLogPathTest, TheScreensaversVariableMakesItASaverRunToo) {
  setenv("XDG_STATE_HOME", (directory_ / "state").c_str(), 1);
  setenv("XSCREENSAVER_WINDOW", "0x2a", 1);
  // No option is given, so only the variable set above can make this a saver run.
  LogWith({});
  EXPECT_EQ(zolt::test::ReadWholeFile(directory_ / "state/drizel/ZOLT.LOG"), "Error T x\r\n");
  EXPECT_FALSE(fs::exists("ZOLT.LOG"));
}

TEST_F(UseLogPathTest, OwnWindowLogsInTheCurrentDirectoryAndTheVariableWinsEverywhere) {
  LogWith({"--window"});
  EXPECT_EQ(zolt::test::ReadWholeFile("ZOLT.LOG"), "Error T x\r\n");
  EXPECT_FALSE(fs::exists(directory_ / ".local"));
  // Set only now, because it would have overridden the current directory in the first part.
  setenv("DRIZEL_LOG", "named.log", 1);
  for (const char* mode : {"--fullscreen", "--root"}) {
    LogWith({mode});
  }
  // Both runs log to the same file, hence two entries.
  EXPECT_EQ(zolt::test::ReadWholeFile("named.log"), "Error T x\r\nError T x\r\n");
  EXPECT_FALSE(fs::exists(directory_ / ".local"));
}

}  // namespace
}  // namespace drizel
