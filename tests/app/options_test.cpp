/*
 * Checks how arguments and the screensaver's variable turn into an Options, and that the help text
 * and the manual page agree with the tables behind them. The parsing tests go through Read and
 * look at the request returned, the fields set and the error line. ReadRowSpeeds, ReadColour and
 * ApplyEnvironment are called directly, while TakeOptions runs in a child process because it can
 * exit. The documentation tests walk OptionTable() and kExitCodes, so a new row is checked without
 * a change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/command_line.h"
#include "app/options.h"
#include "platform/exit_codes.h"
#include "support/temp_dir.h"

namespace drizel {
namespace {

using Arguments = std::vector<std::string>;

// Resets `found` so that no value leaks from one call into the next; a mode left over could look
// like a choice the arguments never made. `positional` goes in as the last call left it, and tests
// that reuse it expect only the latest call's values in it.
OptionRequest Read(const Arguments& arguments, Options& found, Arguments& positional,
                   std::string& error) {
  found = Options{};
  return ReadOptions(arguments, found, positional, error);
}

TEST(ReadOptions, TakesOptionsOffAndKeepsThePositionalValuesInOrder) {
  Options found;
  Arguments positional;
  std::string error;
  // --zoom takes the "2" after it, so 800, 600 and 25 remain, in the order they were typed around
  // the options.
  ASSERT_EQ(Read({"--window", "800", "--zoom", "2", "600", "25"}, found, positional, error),
            OptionRequest::kRun);
  EXPECT_EQ(positional, (Arguments{"800", "600", "25"}));
  EXPECT_EQ(found.mode, WindowMode::kWindow);
  EXPECT_EQ(found.zoom, 2);
  ASSERT_EQ(Read({"--zoom=auto"}, found, positional, error), OptionRequest::kRun);
  EXPECT_EQ(found.zoom, kAutoZoom);

  // The "--" is dropped and ends the options, so "--window" and "-x" after it are plain values.
  // Before it, a lone dash and a dash followed by a digit or a "$" are values too, whereas "-x" in
  // that place is refused as an unknown option.
  ASSERT_EQ(Read({"-5", "-", "-$10", "--", "--window", "-x"}, found, positional, error),
            OptionRequest::kRun);
  EXPECT_EQ(positional, (Arguments{"-5", "-", "-$10", "--window", "-x"}));
  EXPECT_EQ(found.mode, WindowMode::kFullScreen);
  EXPECT_FALSE(found.modeGiven);
}

TEST(ReadOptions, EachOptionSetsItsValue) {
  Options found;
  Arguments positional;
  std::string error;
  ASSERT_EQ(Read({"--window-id", "0x1a00007", "--no-welcome", "--aspect=keep", "--colour", "amber",
                  "--glyphs", "mine.txt"},
                 found, positional, error),
            OptionRequest::kRun)
      << error;
  EXPECT_EQ(found.mode, WindowMode::kEmbedded);
  EXPECT_EQ(found.windowId, 0x1a00007u);
  EXPECT_FALSE(found.welcome);
  EXPECT_EQ(found.aspect, Aspect::kKeep);
  EXPECT_EQ(found.colour, 0xFFB000u);
  EXPECT_TRUE(found.recolour);
  EXPECT_EQ(found.glyphFile, "mine.txt");
  EXPECT_TRUE(positional.empty());

  // The last mode given wins; green is the sheet's own colour and needs no re-tint.
  ASSERT_EQ(Read({"--root", "--fullscreen", "--colour=green"}, found, positional, error),
            OptionRequest::kRun);
  EXPECT_EQ(found.mode, WindowMode::kFullScreen);
  EXPECT_TRUE(found.modeGiven);
  EXPECT_FALSE(found.recolour);
  // --root alone sets its mode, which shows that --fullscreen overrode it above and that it was
  // not merely ignored.
  ASSERT_EQ(Read({"--root"}, found, positional, error), OptionRequest::kRun);
  EXPECT_EQ(found.mode, WindowMode::kRoot);
}

TEST(ReadOptions, HelpWinsOverVersionAndTheHelpWordsStayPositional) {
  Options found;
  Arguments positional;
  std::string error;
  EXPECT_EQ(Read({"--help"}, found, positional, error), OptionRequest::kHelp);
  EXPECT_EQ(Read({"800", "-h"}, found, positional, error), OptionRequest::kHelp);
  EXPECT_EQ(Read({"--version"}, found, positional, error), OptionRequest::kVersion);
  // -h comes second here and last in the line before, so help wins by its kind and not by its
  // position.
  EXPECT_EQ(Read({"--version", "-h"}, found, positional, error), OptionRequest::kHelp);
  // These words give no help request at this stage; they come back as ordinary positional values.
  for (const char* word : {"?", "h", "help", "/h", "/?", "/help", "HELP"}) {
    EXPECT_EQ(Read({word}, found, positional, error), OptionRequest::kRun);
    EXPECT_EQ(positional, Arguments{word});
  }
}

TEST(ReadOptions, RefusesUnknownOptionsAndBadValuesWithOneLine) {
  struct Case {
    Arguments arguments;
    const char* error;
  };
  // Several values lie just past a limit: 3001 for --changes and 101 for --density are refused
  // where TheRainsTuning passes 3000 and 100, and 0x100000000 needs 33 bits. An option without a
  // value becomes unknown once "=" follows it, and is quoted whole. The id typed as 4194312 is
  // reported as 0x400008, so ids are compared and printed as numbers, not as the text given.
  const Case cases[] = {
      {{"--nonsense"}, "unknown option \"--nonsense\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"-root"}, "unknown option \"-root\""},
      {{"--window=1"}, "unknown option \"--window=1\""},
      {{"--zoom"}, "option --zoom needs a value"},
      {{"--zoom", "0"}, "bad value \"0\" for --zoom"},
      {{"--zoom", "9"}, "bad value \"9\" for --zoom"},
      {{"--zoom", "2x"}, "bad value \"2x\" for --zoom"},
      {{"--zoom", "Auto"}, "bad value \"Auto\" for --zoom"},
      {{"--zoom=-2"}, "bad value \"-2\" for --zoom"},
      {{"--window-id", "0"}, "bad value \"0\" for --window-id"},
      {{"--window-id", "0x"}, "bad value \"0x\" for --window-id"},
      {{"--window-id", "12ab"}, "bad value \"12ab\" for --window-id"},
      {{"--window-id", "0x100000000"}, "bad value \"0x100000000\" for --window-id"},
      {{"--aspect", "wide"}, "bad value \"wide\" for --aspect"},
      {{"--colour", "purple"}, "bad value \"purple\" for --colour"},
      {{"--colour", "#12345"}, "bad value \"#12345\" for --colour"},
      {{"--colour", "#-12345"}, "bad value \"#-12345\" for --colour"},
      {{"--glyphs="}, "bad value \"\" for --glyphs"},
      {{"--style", "rain"}, "bad value \"rain\" for --style"},
      {{"--changes", "3001"}, "bad value \"3001\" for --changes"},
      {{"--changes=-1"}, "bad value \"-1\" for --changes"},
      {{"--glow=1"}, "unknown option \"--glow=1\""},
      {{"--rate", "1001"}, "bad value \"1001\" for --rate"},
      {{"--density", "0"}, "bad value \"0\" for --density"},
      {{"--density", "101"}, "bad value \"101\" for --density"},
      {{"--density=50%"}, "bad value \"50%\" for --density"},
      {{"--fps=1"}, "unknown option \"--fps=1\""},
      {{"--speed", "6"}, "bad value \"6\" for --speed"},
      {{"--window", "--root"}, "--window and --root contradict each other"},
      {{"--root", "--no-welcome", "--window"}, "--window and --root contradict each other"},
      {{"--window-id", "7", "--window"}, "--window and --window-id contradict each other"},
      {{"--window", "--window-id=0x7"}, "--window and --window-id contradict each other"},
      {{"--window-id", "0x400007", "--window-id", "4194312"},
       "--window-id 0x400007 and --window-id 0x400008 contradict each other"},
      {{"--root", "--terminal"}, "--terminal and --root contradict each other"},
      {{"--terminal", "--glow"}, "--glow draws in a window only, not with --terminal"},
      {{"--terminal-colours", "8"}, "bad value \"8\" for --terminal-colours"},
  };
  for (const Case& c : cases) {
    Options found;
    Arguments positional;
    std::string error;
    EXPECT_EQ(Read(c.arguments, found, positional, error), OptionRequest::kRefused)
        << c.arguments[0];
    // rfind from position 0 tests for a prefix, which leaves room for a hint behind it: "-root" is
    // also told about --root. The exact text of hints is checked in
    // AMisspeltOptionIsToldTheNearestOne.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(ReadOptions, TheTerminal) {
  Options found;
  Arguments positional;
  std::string error;
  ASSERT_EQ(
      Read({"--terminal", "--terminal-colors=256", "--style", "grid"}, found, positional, error),
      OptionRequest::kRun)
      << error;
  EXPECT_TRUE(found.terminal);
  EXPECT_EQ(found.terminalColours, 256);
  // A saver's window is not drawn in by a rain in the terminal.
  EXPECT_EQ(ApplyEnvironment("0x400007", found, error), OptionRequest::kRun);
  // The id is valid and no mode was given, so it is the terminal option still held in `found` that
  // keeps the default mode here.
  EXPECT_EQ(found.mode, WindowMode::kFullScreen);
}

TEST(ReadOptions, TheRainsTuning) {
  Options found;
  Arguments positional;
  std::string error;
  ASSERT_EQ(Read({"--style", "trails", "--density=1", "--speed", "0.5:12", "--fps"}, found,
                 positional, error),
            OptionRequest::kRun)
      << error;
  EXPECT_EQ(found.style, RainStyle::kTrails);
  EXPECT_EQ(found.density, 1);
  EXPECT_EQ(found.slowestRows, 0.5);
  EXPECT_EQ(found.fastestRows, 12.0);
  EXPECT_TRUE(found.showFrameRate);
  // Leaves out --speed, --fps and --changes, so the checks below see their defaults and not the
  // values of the call before.
  ASSERT_EQ(Read({"--style=runs", "--density", "100"}, found, positional, error),
            OptionRequest::kRun);
  EXPECT_EQ(found.style, RainStyle::kRuns);
  EXPECT_EQ(found.density, 100);
  EXPECT_EQ(found.fastestRows, 0.0);  // MIN's pixels per frame
  EXPECT_FALSE(found.showFrameRate);
  EXPECT_EQ(found.changes, kDefaultChanges);
  EXPECT_FALSE(found.depth || found.glow);
  ASSERT_EQ(Read({"--style=grid", "--changes", "0", "--depth", "--glow"}, found, positional, error),
            OptionRequest::kRun);
  EXPECT_EQ(found.style, RainStyle::kGrid);
  EXPECT_EQ(found.changes, 0);
  EXPECT_TRUE(found.depth && found.glow);
  // --no-glow comes after --glow and takes it back. 3000 and 0 are values at the edge that must
  // still be accepted.
  ASSERT_EQ(Read({"--changes=3000", "--color", "red", "--glow", "--no-glow", "--rate", "0"}, found,
                 positional, error),
            OptionRequest::kRun);
  EXPECT_EQ(found.changes, 3000);
  EXPECT_FALSE(found.glow);
  EXPECT_EQ(found.rate, 0);
  EXPECT_EQ(found.colour, 0xFF2020u);
}

TEST(ReadOptions, AMisspeltOptionIsToldTheNearestOne) {
  // A null second entry means that no hint is expected. --dens lacks three letters and still gets
  // one, while --glowing-rain, which begins with a whole option, gets none.
  const std::pair<const char*, const char*> cases[] = {
      {"--colur", "--colour"},
      {"--colr", "--colour"},
      {"-root", "--root"},
      {"--dens", "--density"},
      {"--stlye", "--style"},
      {"--no-welcom", "--no-welcome"},
      {"--Glow", "--glow"},
      {"--chnages=5", "--changes"},
      {"--window-di", "--window-id"},
      {"--nonsense", nullptr},
      {"-x", nullptr},
      {"--zz", nullptr},
      {"--glowing-rain", nullptr},
      {"---", nullptr},
  };
  for (const auto& [spelt, nearest] : cases) {
    Options found;
    Arguments positional;
    std::string error;
    ASSERT_EQ(Read({spelt}, found, positional, error), OptionRequest::kRefused) << spelt;
    // The hint names the bare option even when a value was typed: "--chnages=5" gives unknown
    // option "--chnages=5" (did you mean --changes?).
    const std::string hint = nearest ? std::string(" (did you mean ") + nearest + "?)" : "";
    // Without a "=", find returns npos and substr keeps the whole text. The result only labels a
    // failure.
    const std::string option = std::string(spelt).substr(0, std::string(spelt).find('='));
    EXPECT_EQ(error, "unknown option \"" + std::string(spelt) + "\"" + hint) << option;
  }
}

TEST(ReadRowSpeeds, TwoDecimalsInRangeSlowFirst) {
  // Both ends of the range, 0.1 and 100, are allowed, as are equal speeds. A number may lack the
  // digits on one side of its point, as ".5" and "2." do.
  const std::tuple<const char*, double, double> good[] = {
      {"4:12", 4, 12}, {"6:6", 6, 6}, {"0.1:100", 0.1, 100}, {".5:2.", 0.5, 2}};
  for (const auto& [text, slow, fast] : good) {
    double slowest = 0, fastest = 0;
    EXPECT_TRUE(ReadRowSpeeds(text, slowest, fastest)) << text;
    EXPECT_EQ(slowest, slow) << text;
    EXPECT_EQ(fastest, fast) << text;
  }
  // A reader such as strtod would accept "+1", "1e1", "nan" and "inf", but here the form itself is
  // refused: "1e1:20" would be 10 to 20 and well within the range. "12:4" has two good numbers in
  // the wrong order.
  for (const char* bad : {"", ":", "4", "4:", ":4", "12:4", "0:4", "0.09:1", "1:100.5", "-1:4",
                          "+1:4", "1e1:20", "1:2:3", "1..2:3", "4 :12", "nan:1", "inf:inf"}) {
    // The 7 is there to be kept: a refused text must leave `slowest` as the caller had it.
    double slowest = 7, fastest = 7;
    EXPECT_FALSE(ReadRowSpeeds(bad, slowest, fastest)) << bad;
    EXPECT_EQ(slowest, 7) << bad;
  }
}

TEST(ReadColour, NamesAndHexTriples) {
  const std::pair<const char*, uint32_t> good[] = {
      {"green", 0x00FF00}, {"red", 0xFF2020},     {"white", 0xFFFFFF},
      {"cyan", 0x00FFFF},  {"#1a2B3c", 0x1A2B3C}, {"#000000", 0},
  };
  for (const auto& [text, rgb] : good) {
    // Starts at 1, which no row expects, so "#000000" passes only if its 0 is really written.
    uint32_t found = 1;
    EXPECT_TRUE(ReadColour(text, found)) << text;
    EXPECT_EQ(found, rgb) << text;
  }
  // Names must be in lower case, although hex digits may be in either. A triple needs the "#" and
  // exactly six digits; "#12 456" has the right length but a space among them.
  for (const char* bad : {"", "#", "GREEN", "#1234567", "1a2b3c", "#12 456", "#gg0000"}) {
    uint32_t found = 0;
    EXPECT_FALSE(ReadColour(bad, found)) << bad;
  }
}

TEST(ApplyEnvironment, TheSaverWindowCountsWithoutAModeOptionOrWithRoot) {
  Options found;
  std::string error;
  // A null pointer stands for a variable that is not set; it leaves the mode and modeGiven alone,
  // so the next call can use the same object.
  EXPECT_EQ(ApplyEnvironment(nullptr, found, error), OptionRequest::kRun);
  EXPECT_EQ(found.mode, WindowMode::kFullScreen);
  EXPECT_EQ(ApplyEnvironment("4194311", found, error), OptionRequest::kRun);
  EXPECT_EQ(found.mode, WindowMode::kEmbedded);
  EXPECT_EQ(found.windowId, 4194311u);

  Options windowed;
  // Set by hand to what Read leaves after --window. modeGiven is what tells a mode that was chosen
  // from the default one.
  windowed.mode = WindowMode::kWindow;
  windowed.modeGiven = true;
  EXPECT_EQ(ApplyEnvironment("0x400007", windowed, error), OptionRequest::kRun);
  EXPECT_EQ(windowed.mode, WindowMode::kWindow);

  // Unlike --window, a chosen root mode gives way: the saver's window replaces the root window as
  // the place to draw.
  Options root;
  root.mode = WindowMode::kRoot;
  root.modeGiven = true;
  EXPECT_EQ(ApplyEnvironment("0x400007", root, error), OptionRequest::kRun);
  EXPECT_EQ(root.mode, WindowMode::kEmbedded);
  EXPECT_EQ(root.windowId, 0x400007u);

  Options bad;
  // No option was typed that the error could quote, so it has to name the variable.
  EXPECT_EQ(ApplyEnvironment("window", bad, error), OptionRequest::kRefused);
  EXPECT_NE(error.find("XSCREENSAVER_WINDOW"), std::string::npos);

  // Exported but empty, it names no window and counts as unset.
  Options empty;
  EXPECT_EQ(ApplyEnvironment("", empty, error), OptionRequest::kRun);
  EXPECT_EQ(empty.mode, WindowMode::kFullScreen);
}

TEST(ReadOptions, OneWindowTwiceOrAModeWithHelpIsNoContradiction) {
  Options found;
  Arguments positional;
  std::string error;
  // 0x400007 and 4194311 are the same number, so the second id repeats the first instead of
  // contradicting it.
  EXPECT_EQ(Read({"--window-id", "0x400007", "--window-id", "4194311"}, found, positional, error),
            OptionRequest::kRun);
  EXPECT_EQ(found.windowId, 0x400007u);
  EXPECT_EQ(Read({"--window", "--fullscreen"}, found, positional, error), OptionRequest::kRun);
  // --window with --root is refused on its own; the request for help is answered before that
  // contradiction counts.
  EXPECT_EQ(Read({"--window", "--root", "--help"}, found, positional, error), OptionRequest::kHelp);
}

TEST(TakeOptionsDeathTest, HelpAndVersionExitZeroAndRefusalsExitTwo) {
  Options taken;
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program and
  // `taken` stays unchanged here.
  EXPECT_EXIT(TakeOptions({"--help"}, taken), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(TakeOptions({"-h"}, taken), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(TakeOptions({"--version"}, taken), ::testing::ExitedWithCode(0), "");
  // The pattern is matched against stderr and anchored at both ends, so nothing but this one line
  // may be printed there.
  EXPECT_EXIT(TakeOptions({"--nonsense"}, taken), ::testing::ExitedWithCode(kUsageExitCode),
              "^drizel: unknown option \"--nonsense\"; see drizel --help\n$");
}

// The lines of `text` from the one that begins with `first` up to the next empty line.
std::vector<std::string> Section(const std::string& text, const std::string& first) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    // Set before the push below, so the heading line itself becomes the first entry.
    if (line.rfind(first, 0) == 0) inside = true;
    // An empty line ends the result only once the section has begun; those before it are passed
    // over. Without a matching heading the result is empty.
    if (inside && line.empty()) break;
    if (inside) lines.push_back(line);
  }
  return lines;
}

TEST(OptionTable, EveryRowIsReadAndListedInTheHelpWithinItsWidth) {
  const std::string help = HelpText();
  const std::vector<std::string> section = Section(help, "Options:");
  ASSERT_FALSE(section.empty());
  for (const std::string& line : section) EXPECT_LE(line.size(), kHelpTextWidth) << line;
  for (const OptionRow& row : OptionTable()) {
    // Every help line of the row stands in the options section, the first beside its name.
    std::istringstream lines(row.help);
    std::string helpLine;
    bool first = true;
    while (std::getline(lines, helpLine)) {
      // Compares the ends of the lines, because indentation or the option's name may stand in
      // front of the help text.
      const auto found = std::find_if(section.begin(), section.end(), [&](const std::string& l) {
        return l.size() >= helpLine.size() &&
               l.compare(l.size() - helpLine.size(), helpLine.size(), helpLine) == 0;
      });
      ASSERT_NE(found, section.end()) << row.name << ": " << helpLine;
      if (first) {
        const bool beside = found->find(row.name) != std::string::npos;
        // A name may also have the line above to itself, indented by two characters, which is why
        // find must give 2. The test against begin() has to come first, as found[-1] does not
        // exist for the first line.
        const bool above = found != section.begin() && found[-1].find(row.name) == 2;
        EXPECT_TRUE(beside || above) << row.name;
      }
      first = false;
    }
    // Rows without an apply function are checked in the help only; the calls below expect a plain
    // run or a missing value.
    if (row.apply == nullptr) continue;
    Options found;
    Arguments positional;
    std::string error;
    if (row.valueName == nullptr) {
      EXPECT_EQ(Read({row.name}, found, positional, error), OptionRequest::kRun) << row.name;
    } else {
      // The name is the last argument, so there is nothing after it to take as the value.
      EXPECT_EQ(Read({row.name}, found, positional, error), OptionRequest::kRefused);
      EXPECT_EQ(error, std::string("option ") + row.name + " needs a value");
    }
  }
}

// True when a tag line of a .TP paragraph in the OPTIONS section of `page` names `option`
// ("\-" is a "-" there).
bool PageDescribes(const std::string& page, const std::string& option) {
  std::istringstream in(page);
  std::string line;
  bool inOptions = false;
  bool tag = false;
  while (std::getline(in, line)) {
    // Each .SH line decides anew, so any other heading ends the OPTIONS section.
    if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
    if (tag && inOptions) {
      std::string plain;
      for (std::size_t i = 0; i < line.size(); ++i) {
        // Steps over the backslash so that only the dash is copied: "\-\-help" becomes "--help".
        // Other escapes keep their backslash.
        if (line.compare(i, 2, "\\-") == 0) ++i;
        plain += line[i];
      }
      // Goes on after a failed match, since the first one may lie inside a longer name and a later
      // one may stand alone.
      for (std::size_t at = plain.find(option); at != std::string::npos;
           at = plain.find(option, at + 1)) {
        const bool startsWord = at == 0 || plain[at - 1] == ' ' || plain[at - 1] == '"';
        const std::size_t end = at + option.size();
        // A dash after the match means a longer option: "--window" in "--window-id" is followed by
        // "-" and does not count. A quote, comma or space ends the word.
        const bool endsWord = end == plain.size() || (std::isalnum(plain[end]) == 0 &&
                                                      plain[end] != '-' && plain[end] != '\\');
        if (startsWord && endsWord) return true;
      }
    }
    // Set at the end of the round, so it holds for the next line alone. Text further down in the
    // paragraph is no tag, which is why "--root" in the sample is not found.
    tag = line == ".TP";
  }
  return false;
}

TEST(OptionTable, TheManPageDescribesEveryOption) {
  const std::string page = zolt::test::ReadWholeFile(DRIZEL_MAN_PAGE);
  ASSERT_FALSE(page.empty()) << DRIZEL_MAN_PAGE;
  for (const OptionRow& row : OptionTable()) {
    EXPECT_TRUE(PageDescribes(page, row.name)) << row.name << " is missing from man/drizel.1";
    if (row.alias != nullptr) {
      EXPECT_TRUE(PageDescribes(page, row.alias)) << row.alias;
    }
  }
  // Only a tag in the OPTIONS section counts, and a longer option does not stand for a
  // shorter one.
  const std::string sample =
      ".SH OPTIONS\n.TP\n.BI \\-\\-window\\-id \" ID\"\nDraw, unlike \\-\\-root.\n.TP\n"
      ".BR \\-h \", \" \\-\\-help\n.SH EXAMPLES\n.TP\n.B drizel \\-\\-version\n";
  EXPECT_TRUE(PageDescribes(sample, "--window-id"));
  EXPECT_TRUE(PageDescribes(sample, "-h"));
  EXPECT_TRUE(PageDescribes(sample, "--help"));
  EXPECT_FALSE(PageDescribes(sample, "--window"));
  EXPECT_FALSE(PageDescribes(sample, "--root"));
  // Both times "--" occurs in a tag here, a letter follows it, so it never ends as a word.
  EXPECT_FALSE(PageDescribes(sample, "--"));
  EXPECT_FALSE(PageDescribes(sample, "--version"));
}

// The tags of the .TP paragraphs in the section `heading` of a man page.
std::vector<std::string> SectionTags(const std::string& page, const std::string& heading) {
  std::vector<std::string> tags;
  std::istringstream in(page);
  std::string line;
  bool inside = false;
  bool tag = false;
  while (std::getline(in, line)) {
    // The whole line must equal the heading, so a quoted or longer heading does not open the
    // section.
    if (line.rfind(".SH", 0) == 0) inside = line == ".SH " + heading;
    // Tags are kept as they stand in the source, with macro and escapes, unlike in PageDescribes.
    // ExitCodes compares them with lines such as ".B 2".
    if (tag && inside) tags.push_back(line);
    tag = line == ".TP";
  }
  return tags;
}

TEST(ExitCodes, TheManPageAndTheHelpListEveryCodeOnce) {
  const std::vector<std::string> tags =
      SectionTags(zolt::test::ReadWholeFile(DRIZEL_MAN_PAGE), "EXIT STATUS");
  std::vector<std::string> codes;
  for (const zolt::platform::ExitCodeRow& row : zolt::platform::kExitCodes) {
    codes.push_back(".B " + std::to_string(row.code));
    // Names the code that is missing; the comparison of the whole lists below then also catches
    // extra, repeated or reordered codes.
    EXPECT_NE(std::find(tags.begin(), tags.end(), codes.back()), tags.end())
        << "exit code " << row.code << " (" << row.name << ") is missing from man/drizel.1";
  }
  EXPECT_EQ(tags, codes) << "man/drizel.1 lists another code, or in another order";

  // The help lists them in the table's order, each beside its meaning, within the width.
  const std::vector<std::string> section = Section(HelpText(), "Exit codes:");
  std::string paragraph;
  for (const std::string& line : section) {
    EXPECT_LE(line.size(), kHelpTextWidth) << line;
    // Joins the lines with spaces, so that a meaning broken over two lines can still be found as
    // one text.
    paragraph += (paragraph.empty() ? "" : " ") + line;
  }
  std::size_t at = 0;
  for (const zolt::platform::ExitCodeRow& row : zolt::platform::kExitCodes) {
    // Each search starts at the match before, so a code listed ahead of its predecessor is not
    // found. The space in front keeps a code 2 from matching the end of a 12. After a miss `at` is
    // npos, and the remaining codes fail as well.
    at = paragraph.find(" " + std::to_string(row.code) + " " + row.meaning, at);
    EXPECT_NE(at, std::string::npos) << row.code;
  }
}

TEST(VersionText, NamesTheProgramAndTheLibrary) {
  // Compared in full, so a change of either version number has to be made here too.
  EXPECT_EQ(VersionText(), "drizel 2.1\nzolt 2.0\n");
}

}  // namespace
}  // namespace drizel
