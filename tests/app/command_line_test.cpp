/*
 * Checks how a command line becomes the frame's settings: single numbers, positional values, a
 * parameter file named by a lone word, the help words and the refusal of unusable values; the
 * random numbers are tested at the end. ReadCommandLine only fills a FrameSettings, while
 * ParseCommandLine also ends the process for help or a refused value, so those cases run as death
 * tests in a child process. One settings object often serves a whole test, which also shows that a
 * call starts again from the defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/random.h"
#include "support/hostile_files.h"
#include "support/temp_dir.h"

namespace drizel {
namespace {

TEST(ReadInteger, ReadsSignsBasesAndSpoilsOnAnyStrayCharacter) {
  // Text that is not wholly a number gives 0, the same as a written 0. A prefix chooses the base:
  // "$280" is 2 * 256 + 8 * 16 = 640 and "&17" is 8 + 7 = 15. Leading blanks are skipped, but a
  // trailing one spoils the number. Values outside 32 signed bits give 0 too, so "$FFFFFFFF" does
  // not wrap to -1.
  const std::pair<const char*, int32_t> cases[] = {
      {"800", 800},
      {"  \t800", 800},
      {"640x", 0},
      {"$280", 640},
      {"$1E0", 480},
      {"$1e0", 480},
      {"%101", 5},
      {"&17", 15},
      {"-12", -12},
      {"+12", 12},
      {"-$10", -16},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"$", 0},
      {"800 ", 0},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", 0},
      {"99999999999", 0},
      {"$FFFFFFFF", 0},
      {"%2", 0},
      {"&8", 0},
      {"$G", 0},
      {"1.5", 0},
      {"--1", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadInteger(text), value) << '"' << text << '"';
}

TEST(ReadCommandLine, PositionalArgumentsAndTheColumnCount) {
  FrameSettings s;
  struct Case {
    std::vector<std::string> arguments;
    int32_t width, height, rate;
    int16_t columns;
    double minSpeed;
  };
  // A column takes 21 pixels and 60 is the most: 800 / 21 gives 38, while 2000 / 21 would give 95
  // and is held at 60. A spoiled width becomes 0, with no columns, and does not fall back to 640.
  // A fifth argument is ignored.
  const Case cases[] = {
      {{}, 640, 480, 25, 30, 10.0},
      {{"800", "600"}, 800, 600, 25, 38, 10.0},
      {{"1280", "1024", "50"}, 1280, 1024, 50, 60, 10.0},
      {{"2000", "1000"}, 2000, 1000, 25, 60, 10.0},
      {{"640", "480", "30", "5"}, 640, 480, 30, 30, 5.0},
      {{"640x", "480"}, 0, 480, 25, 0, 10.0},
      {{"  800", "600"}, 800, 600, 25, 38, 10.0},
      {{"$280", "$1E0"}, 640, 480, 25, 30, 10.0},
      {{"h", "480"}, 0, 480, 25, 0, 10.0},
      {{"640", "480", "30", "5", "99"}, 640, 480, 30, 30, 5.0},
  };
  for (const Case& c : cases) {
    ReadCommandLine(c.arguments, s);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.rate, c.rate);
    EXPECT_EQ(s.columnCount, c.columns);
    EXPECT_EQ(s.minScrollSpeed, c.minSpeed);
    EXPECT_EQ(s.scrollSpeedRange, 10.0);
  }
}

TEST(UsageText, IsTheUsageScreenByteForByte) {
  const std::string arrow = "--> ";
  const std::string expected =
      "Drizel/2 - OS/2 ZOLT-Demo 2.1 2003-06-16\n"
      "ZOLT-Version : 2.0\n"
      "\n"
      "usage\n"
      "\n"
      "DRIZEL [FILENAME]                             --> loading parameter from file\n"
      "                                                  (see readme)\n"
      "DRIZEL [XSIZE] [YSIZE]                        --> using XSIZE x YSIZE screen\n"
      "\n"
      "DRIZEL [XSIZE] [YSIZE] [MAXSPEED]             --> set max scrolling speed\n"
      "\n"
      "DRIZEL [XSIZE] [YSIZE] [MAXSPEED] [MINSPEED]  --> set min scrolling speed\n"
      "\n"
      "\n"
      "DRIZEL [h] / [/h] / [?] / [/?] / [help]       --> this screen\n";
  EXPECT_EQ(UsageText(), expected);
}

TEST(ParseCommandLineDeathTest, EveryHelpWordShowsTheUsageAndExitsZero) {
  FrameSettings s;
  for (const char* word : {"?", "h", "help", "/h", "/?", "/help"}) {
    // The pattern is matched against standard error only, and an empty one matches anything, so
    // this checks the exit code and not the text shown.
    EXPECT_EXIT(ParseCommandLine({word}, s), ::testing::ExitedWithCode(0), "") << word;
  }
}

using ParameterFileTest = zolt::test::InTempDir;

TEST_F(ParameterFileTest, OtherCaseOrPrefixIsAFileNameAndMissingFilesKeepTheDefaults) {
  FrameSettings s;
  // A lone argument other than the exact help words is a file name, even "800". None of these
  // files exists in the temporary directory, so the defaults stay and the message names the word.
  for (const char* word : {"HELP", "-h", "800"}) {
    ::testing::internal::CaptureStderr();
    ReadCommandLine({word}, s);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.rate, 25);
    EXPECT_NE(error.find(word), std::string::npos) << error;
  }
}

TEST_F(ParameterFileTest, AFileNamedLikeASizeIsStillAParameterFile) {
  FrameSettings s;
  // The file must exist for this: without one, ParseCommandLine refuses the same word as a size in
  // one word (see the refusals below).
  zolt::test::WriteWholeFile("800x600", "1024 768\n");
  ReadCommandLine({"800x600"}, s);
  EXPECT_EQ(s.width, 1024);
  EXPECT_EQ(UnusableValueLine(s), "");
  // A word that only looks a little like a size is a parameter file as ever.
  for (const char* word : {"800x", "x600", "800x600x2", "0x1A"}) {
    ::testing::internal::CaptureStderr();
    ReadCommandLine({word}, s);
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "") << word;
    EXPECT_EQ(UnusableValueLine(s), "") << word;
  }
}

TEST_F(ParameterFileTest, ReadsUpToFourValuesWithComments) {
  FrameSettings s;
  // Blanks and line ends separate values alike, and numbers take the same prefixes as arguments,
  // so $1E gives the rate 30. The 7 is a fifth value and has no effect.
  zolt::test::WriteWholeFile("rain.txt",
                             "# a big slow rain\n800 600   # the frame\n\t$1E # rate\n3\n7\n");
  ReadCommandLine({"rain.txt"}, s);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  EXPECT_EQ(s.rate, 30);
  EXPECT_EQ(s.minScrollSpeed, 3.0);
  EXPECT_EQ(s.columnCount, 38);

  // Values that a file leaves out come from the defaults, not from what rain.txt put into the same
  // settings.
  zolt::test::WriteWholeFile("short.txt", "1024\n");
  ReadCommandLine({"short.txt"}, s);
  EXPECT_EQ(s.width, 1024);
  EXPECT_EQ(s.height, 480);
  EXPECT_EQ(s.rate, 25);
  EXPECT_EQ(s.minScrollSpeed, 10.0);
}

using ParameterFileDeathTest = zolt::test::InTempDir;

TEST_F(ParameterFileDeathTest, AMinFromTheFileIsHeldAgainstTheFrameHeight) {
  FrameSettings s;
  zolt::test::WriteWholeFile("low.txt", "640 9\n");
  // This call runs in the test process itself, so a wrong refusal here would end the whole test
  // program.
  ParseCommandLine({"low.txt"}, s);
  EXPECT_EQ(s.height, 9);
  zolt::test::WriteWholeFile("fast.txt", "640 9 25 10\n");
  EXPECT_EXIT(ParseCommandLine({"fast.txt"}, s), ::testing::ExitedWithCode(kUsageExitCode),
              "minimum scroll speed 10 .*frame height 9");
}

TEST_F(ParameterFileTest, OnlyARegularFileIsReadAndOnlyItsFirst64Kilobytes) {
  FrameSettings s;
  for (const zolt::test::NotARegularFile& kind : zolt::test::NotRegularFiles()) {
    SCOPED_TRACE(kind.kind);
    kind.make("rain.txt");
    ::testing::internal::CaptureStderr();
    {
      const zolt::test::HangGuard guard;
      ReadCommandLine({"rain.txt"}, s);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "drizel: cannot read the parameter file \"rain.txt\"; using the defaults\n");
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    std::filesystem::remove("rain.txt");
  }
  // The rate lies just past the first 64 KB and is never read.
  const std::string frame = "800 600\n#";
  // The filler brings the text to exactly kParameterFileLimit bytes and keeps it inside the
  // comment. The line end and the 30 follow; had they been read, the rate would be 30.
  zolt::test::WriteWholeFile("rain.txt",
                             frame + std::string(kParameterFileLimit - frame.size(), '#') + "\n30");
  ReadCommandLine({"rain.txt"}, s);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  EXPECT_EQ(s.rate, 25);
}

TEST(RefuseUnusableValuesDeathTest, NamesTheValueAndTheLimit) {
  FrameSettings s;
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // With 60 columns the last stands at 59/60 of the width: 33323 gives 32767.6, rounded to 32768,
  // one too many. 33000 passes that check, but 33000 * 32540 * 2 bytes is 2147640000, above
  // 2147483647. The width 2147483647 breaks both limits and is reported for its column, so that
  // check comes first.
  const Case cases[] = {
      {{"20", "480"}, "frame width 20 .*21"},
      {{"h", "480"}, "frame width 0 .*21"},
      {{"640", "0"}, "frame height 0 .*1"},
      {{"640", "480", "-1"}, "frame rate -1 .*0"},
      {{"640", "480", "1001"}, "frame rate 1001 .*1000"},
      {{"640", "480", "25", "0"}, "minimum scroll speed 0 .*1"},
      {{"33000", "32540"}, "frame byte size 2147640000 .*32 bits"},
      {{"33323", "480"}, "frame width 33323 .*x 32768.*32767"},
      {{"2147483647", "1"}, "frame width 2147483647 .*32767"},
      {{"1260", "1", "25", "2147483647"}, "minimum scroll speed 2147483647 .*frame height 1"},
      {{"640", "480", "25", "481"}, "minimum scroll speed 481 .*frame height 480"},
      {{"640", "9", "25", "10"}, "minimum scroll speed 10 .*frame height 9"},
      {{"800x600"},
       "^drizel: \"800x600\" is a size in one word; give it as two values: drizel 800 600\n"},
      {{"1920X1080", "30"}, "\"1920X1080\" is a size .*: drizel 1920 1080\n"},
      {{"640", "480x2"}, "\"480x2\" is a size .*: drizel 480 2\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(ParseCommandLine(c.arguments, s), ::testing::ExitedWithCode(kUsageExitCode),
                c.message);
  }
}

TEST(ParseCommandLine, UsableValuesAtTheLimitsPass) {
  FrameSettings s;
  ParseCommandLine({"21", "1", "1000", "1"}, s);
  EXPECT_EQ(s.columnCount, 1);
  ParseCommandLine({"33322", "480", "25", "480"}, s);  // the last column at x 32767
  EXPECT_EQ(s.columnCount, 60);
  EXPECT_EQ(s.minScrollSpeed, 480.0);
  ParseCommandLine({"640", "480", "0"}, s);
  EXPECT_EQ(s.rate, 0);
  // The default MIN is no limit on a frame lower than it; only a given one is.
  for (const std::vector<std::string>& lowFrame :
       {std::vector<std::string>{"21", "1"}, {"640", "9"}, {"640", "9", "25"}}) {
    ParseCommandLine(lowFrame, s);
    EXPECT_EQ(s.height, ReadInteger(lowFrame[1]));
    EXPECT_EQ(s.minScrollSpeed, kDefaultMinScrollSpeed);
  }
}

TEST(Random, RealsLieInUnitIntervalAndIntegersAreTheirScaledIntegerPart) {
  SeedRandom(12345);
  for (int i = 0; i < 10000; ++i) {
    const double r = RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  SeedRandom(99);
  const double first = RandomReal();
  SeedRandom(99);
  // The same seed repeats the sequence, so the integer comes from the same first real r, as the
  // whole part of r * n. With r below 1 the result stays within 0 to n - 1, which keeps the
  // counts[] index below in range.
  EXPECT_EQ(RandomInteger(100), static_cast<int32_t>(first * 100));
  int counts[4] = {};
  for (int i = 0; i < 40000; ++i) ++counts[RandomInteger(4)];
  // For 40000 draws over four values the standard deviation of a count is about 87, so 600 leaves
  // room for nearly seven of them.
  for (int count : counts) EXPECT_NEAR(count, 10000, 600);
}

}  // namespace
}  // namespace drizel
