/*
 * Checks the path from a Windows screen saver's arguments to the program's own command line.
 * ReadSaverArguments turns a list of strings into a mode and a window number, or into an empty
 * optional when it refuses them. SaverCommandLine joins that pair with the settings, a list of
 * strings addressed by index. SaverValuesProblem judges the same list and answers with an empty
 * string when it finds nothing wrong.
 */
#include "app/windows_saver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drizel {
namespace {

TEST(SaverArguments, WindowsSpellingsOfTheThreeModes) {
  struct Case {
    std::vector<std::string> arguments;
    SaverMode mode;
    uint64_t window;
  };
  const Case cases[] = {
      {{}, SaverMode::kSettings, 0},
      {{"/s"}, SaverMode::kFullScreen, 0},
      {{"/S"}, SaverMode::kFullScreen, 0},
      {{"-s"}, SaverMode::kFullScreen, 0},
      {{"/p", "1234"}, SaverMode::kPreview, 1234},
      {{"/P:66052"}, SaverMode::kPreview, 66052},
      {{"/c"}, SaverMode::kSettings, 0},
      {{"/c:4242"}, SaverMode::kSettings, 4242},
      {{"/c", "77"}, SaverMode::kSettings, 77},
  };
  for (const Case& c : cases) {
    const std::optional<SaverRequest> request = ReadSaverArguments(c.arguments);
    // This must be an ASSERT: the lines below dereference the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(request.has_value()) << testing::PrintToString(c.arguments);
    EXPECT_EQ(request->mode, c.mode) << testing::PrintToString(c.arguments);
    EXPECT_EQ(request->window, c.window) << testing::PrintToString(c.arguments);
  }
}

TEST(SaverArguments, APreviewNeedsItsWindowAndUnknownLettersAreRefused) {
  // A preview window must be a nonzero number, so "/p:0" and "/p:" fail like a bare "/p". "s"
  // lacks its slash or dash, and "/sx" runs on past a known letter.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"/p"}, {"/p", "x12"}, {"/p:0"}, {"/p:"}, {"/x"}, {"s"}, {"/sx"}, {"/"}}) {
    EXPECT_FALSE(ReadSaverArguments(arguments).has_value()) << testing::PrintToString(arguments);
  }
}

TEST(SaverCommandLine, FullScreenAndPreviewCarryTheSettings) {
  SaverValues values = DefaultSaverValues();
  // Index 0 is the style, 2 the density and 6 the frame rate, which goes last, after the size. The
  // speed at index 3 keeps its default, and the expected line has no --speed.
  values[0] = "trails";
  values[2] = "40";
  values[6] = "30";
  EXPECT_EQ(SaverCommandLine(values, {SaverMode::kFullScreen, 0}),
            (std::vector<std::string>{"--fullscreen", "--no-welcome", "--style", "trails",
                                      "--colour", "green", "--zoom", "auto", "--glyphs", "drizel",
                                      "--density", "40", "--", "640", "480", "30"}));
  const std::vector<std::string> preview =
      SaverCommandLine(DefaultSaverValues(), {SaverMode::kPreview, 66052});
  EXPECT_EQ(std::vector<std::string>(preview.begin(), preview.begin() + 2),
            (std::vector<std::string>{"--window-id", "66052"}));
  EXPECT_EQ(preview.back(), "25");
}

TEST(SaverCommandLine, TheProgramsOwnChecksJudgeTheSettings) {
  EXPECT_EQ(SaverValuesProblem(DefaultSaverValues()), "");
  EXPECT_EQ(SaverValuesProblem({}), "") << "missing values take their defaults";
  struct Case {
    int index;
    std::string value;
    std::string problem;  // a part of the line
  };
  const Case cases[] = {
      {0, "zigzag", "--style"},
      {1, "mauve", "--colour"},
      {2, "0", "--density"},
      {3, "12:4", "--speed"},
      {4, "9", "--zoom"},
      {6, "1001", "frames per second"},
      {6, "fast", "frames per second"},
      {5, "klingon", "glyph set"},
  };
  for (const Case& c : cases) {
    SaverValues values = DefaultSaverValues();
    // Each case starts from the defaults and spoils one value, so the reported problem can only
    // come from that value.
    values[static_cast<std::size_t>(c.index)] = c.value;
    EXPECT_NE(SaverValuesProblem(values).find(c.problem), std::string::npos)
        << c.value << ": " << SaverValuesProblem(values);
  }
}

}  // namespace
}  // namespace drizel
