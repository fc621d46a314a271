// The screensaver's settings file, xscreensaver/drizel.xml: every command line it can make
// is one the program takes, read by the program's own option and command-line readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/glyph_sets.h"
#include "app/options.h"
#include "files/search_path.h"

namespace drizel {
namespace {

using Arguments = std::vector<std::string>;

std::string SettingsFile() {
  std::ifstream file(DRIZEL_SAVER_SETTINGS, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The value of each attribute of one element.
std::map<std::string, std::string> Attributes(const std::string& element) {
  static const std::regex attribute(R"re(([-_a-zA-Z]+)="([^"]*)")re");
  std::map<std::string, std::string> found;
  for (std::sregex_iterator it(element.begin(), element.end(), attribute), end; it != end; ++it) {
    found[(*it)[1]] = (*it)[2];
  }
  return found;
}

// Every element of that name, as its attributes.
std::vector<std::map<std::string, std::string>> Elements(const std::string& text,
                                                         const std::string& name) {
  const std::regex element("<" + name + R"(\s[^>]*>)");
  std::vector<std::map<std::string, std::string>> found;
  for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it) {
    found.push_back(Attributes(it->str()));
  }
  return found;
}

Arguments Words(const std::string& text) {
  std::istringstream in(text);
  Arguments words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The pieces a user's settings add to the command: each option's arg-set, each number's arg
// at its lowest, highest and default value.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (const auto& option : Elements(text, "option")) {
    if (option.count("arg-set") != 0) pieces.push_back(option.at("arg-set"));
  }
  for (const auto& boolean : Elements(text, "boolean")) {
    for (const char* key : {"arg-set", "arg-unset"}) {
      if (boolean.count(key) != 0) pieces.push_back(boolean.at(key));
    }
  }
  for (const auto& number : Elements(text, "number")) {
    const std::string arg = number.at("arg");
    for (const char* key : {"low", "high", "default"}) {
      std::string piece = arg;
      piece.replace(piece.find('%'), 1, number.at(key));
      pieces.push_back(piece);
    }
  }
  return pieces;
}

// Reads the command as the program does; "" when it would run, else what it refuses.
std::string Refusal(const Arguments& command) {
  Options found;
  Arguments positional;
  std::string error;
  if (ReadOptions(command, found, positional, error) != OptionRequest::kRun) return error;
  if (IsGlyphSetName(found.glyphFile)) {
    std::string path;
    if (!FindGlyphSet(found.glyphFile, path, error)) return error;
  }
  FrameSettings settings;
  ReadCommandLine(positional, settings);
  return UnusableValueLine(settings);
}

class SaverSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text_ = SettingsFile();
    ASSERT_FALSE(text_.empty()) << DRIZEL_SAVER_SETTINGS;
    savedFolders_ = zolt::dataFolders;
    zolt::dataFolders = {DRIZEL_BUILT_SHARE_DIR};
    for (const auto& command : Elements(text_, "command")) {
      for (const std::string& word : Words(command.at("arg"))) base_.push_back(word);
    }
  }
  void TearDown() override { zolt::dataFolders = savedFolders_; }

  std::string text_;
  Arguments base_;
  std::vector<std::string> savedFolders_;
};

TEST_F(SaverSettingsTest, NamesTheProgramAndDrawsTheGridWithAGlowOnTheRootWindow) {
  const auto saver = Elements(text_, "screensaver");
  ASSERT_EQ(saver.size(), 1u);
  EXPECT_EQ(saver[0].at("name"), "drizel");
  EXPECT_EQ(base_, (Arguments{"--root", "--style", "grid", "--glow"}));
  EXPECT_NE(text_.find("<_description>"), std::string::npos);
  EXPECT_EQ(Refusal(base_), "");
  // The first style offered is the one the command gives: it needs no argument of its own.
  const auto styles = Elements(text_, "option");
  const auto grid = std::find_if(styles.begin(), styles.end(),
                                 [](const auto& option) { return option.at("id") == "grid"; });
  ASSERT_NE(grid, styles.end());
  EXPECT_EQ(grid->count("arg-set"), 0u);
  EXPECT_LT(text_.find("id=\"grid\""), text_.find("id=\"trails\""));
  EXPECT_LT(text_.find("id=\"trails\""), text_.find("id=\"runs\""));
}

// The settings dialog warns of any argument that does not begin with a hyphen.
TEST_F(SaverSettingsTest, EveryArgumentBeginsWithAHyphen) {
  std::vector<std::string> arguments;
  for (const char* element : {"command", "number", "option", "boolean"}) {
    for (const auto& found : Elements(text_, element)) {
      for (const char* key : {"arg", "arg-set", "arg-unset"}) {
        if (found.count(key) != 0) arguments.push_back(found.at(key));
      }
    }
  }
  ASSERT_GT(arguments.size(), 20u);
  for (const std::string& argument : arguments) {
    EXPECT_EQ(argument.rfind('-', 0), 0u) << '"' << argument << '"';
  }
}

TEST_F(SaverSettingsTest, EverySettingMakesACommandTheProgramTakes) {
  const std::vector<std::string> pieces = Pieces(text_);
  for (const char* option : {"--rate %", "--zoom", "--colour", "--glyphs", "--style", "--density",
                             "--speed", "--fps", "--no-glow", "--depth", "--changes %"}) {
    EXPECT_NE(text_.find(option), std::string::npos) << "no setting for " << option;
  }
  Arguments all = base_;
  for (const std::string& piece : pieces) {
    Arguments command = base_;
    for (const std::string& word : Words(piece)) command.push_back(word);
    EXPECT_EQ(Refusal(command), "") << piece;
  }
  // One of each kind at once, as a user's choices come together: the last option, and the
  // number at its default.
  for (const auto& select : {"zoom", "style", "speed", "colour", "glyphs"}) {
    const std::regex block(std::string("<select id=\"") + select + R"("[\s\S]*?</select>)");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(text_, found, block)) << select;
    const auto options = Elements(found.str(), "option");
    ASSERT_FALSE(options.empty());
    for (const std::string& word : Words(options.back().at("arg-set"))) all.push_back(word);
  }
  for (const char* word : {"--no-glow", "--depth", "--rate", "25", "--changes", "0"}) {
    all.push_back(word);
  }
  EXPECT_EQ(Refusal(all), "");
}

}  // namespace
}  // namespace drizel
