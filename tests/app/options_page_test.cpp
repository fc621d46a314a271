// The options page of the manual lists every option of the option table with its help, so
// that the page cannot drift from what the program takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/options.h"
#include "support/temp_dir.h"

namespace drizel {
namespace {

constexpr char kBegin[] = "<!-- options: made from the option table; the unit tests check it -->";
constexpr char kEnd[] = "<!-- end of options -->";

// Markdown reads a '|' as a column break, even inside backticks.
std::string EscapeBars(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '|') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// One row of the table: the option's spellings with its value, and its help lines as one.
std::string PageRow(const OptionRow& row) {
  std::string option = "`";
  if (row.alias != nullptr) option += std::string(row.alias) + "`, `";
  option += row.name;
  if (row.valueName != nullptr) option += std::string(" ") + row.valueName;
  option += "`";
  std::string help;
  std::istringstream lines(row.help);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (!help.empty()) help += ' ';
    help += line.substr(first);
  }
  return "| " + EscapeBars(option) + " | " + EscapeBars(help) + " |\n";
}

std::string PageTable() {
  std::string table = "| option | what it does |\n|---|---|\n";
  for (const OptionRow& row : OptionTable()) table += PageRow(row);
  return table;
}

// The text between the page's two marks, or "" when they are missing.
std::string MarkedPart(const std::string& page) {
  const std::size_t begin = page.find(kBegin);
  const std::size_t end = page.find(kEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) return "";
  const std::size_t start = page.find('\n', begin) + 1;
  return page.substr(start, end - start);
}

// The page with its marked part made anew from the table.
std::string RewrittenPage(const std::string& page) {
  const std::size_t start = page.find('\n', page.find(kBegin)) + 1;
  return page.substr(0, start) + PageTable() + page.substr(page.find(kEnd));
}

TEST(OptionsPage, ListsEveryOptionOfTheTableWithItsHelp) {
  const std::string page = zolt::test::ReadWholeFile(DRIZEL_OPTIONS_PAGE);
  ASSERT_FALSE(page.empty()) << DRIZEL_OPTIONS_PAGE;
  ASSERT_NE(page.find(kBegin), std::string::npos) << "no mark " << kBegin;
  ASSERT_NE(page.find(kEnd), std::string::npos) << "no mark " << kEnd;
  if (MarkedPart(page) != PageTable() && std::getenv("DRIZEL_UPDATE_DOCS") != nullptr) {
    std::ofstream(DRIZEL_OPTIONS_PAGE, std::ios::binary | std::ios::trunc) << RewrittenPage(page);
    return;
  }
  EXPECT_EQ(MarkedPart(page), PageTable())
      << "docs/options.md is behind the option table; DRIZEL_UPDATE_DOCS=1 app_test "
         "--gtest_filter='OptionsPage.*' writes the table into it";
}

TEST(OptionsPage, RowsKeepValuesAndAliasesAndEscapeBars) {
  const OptionRow zoom{
      "--zoom", nullptr, "N|auto", "", "first line\n  second line", nullptr, OptionRequest::kRun};
  EXPECT_EQ(PageRow(zoom), "| `--zoom N\\|auto` | first line second line |\n");
  const OptionRow help{"--help", "-h", nullptr, "", "this help", nullptr, OptionRequest::kHelp};
  EXPECT_EQ(PageRow(help), "| `-h`, `--help` | this help |\n");
}

}  // namespace
}  // namespace drizel
