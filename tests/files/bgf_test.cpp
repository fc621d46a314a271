#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "core/memory.h"
#include "files/load_file.h"
#include "tools/bgf/bgf_commands.h"

namespace zolt {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

class BgfTest : public test::ArchiveTest {
 protected:
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    return bgf::RunBgf(arguments, out_, err_);
  }
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(BgfTest, CreatedArchiveIsReadBackByTheLibraryByteForByte) {
  std::filesystem::create_directory("res");
  std::string binary(70000, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 31 + 5);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"res/Fonts.fnt", binary},
      {"res/empty.dat", ""},
      {"Arrow.spr", std::string("\0\x01\x02", 3)},
      {"x", "y"}};
  std::vector<std::string> arguments = {"create", "res.bgf"};
  for (const auto& [path, bytes] : files) {
    WriteWholeFile(path, bytes);
    arguments.push_back(path);
  }
  ASSERT_EQ(Run(arguments), bgf::kExitOk) << err_.str();
  for (const auto& [path, bytes] : files) {
    SCOPED_TRACE(path);
    void* block = nullptr;
    const std::string name = std::filesystem::path(path).filename().string();
    ASSERT_EQ(LoadSubFile(name, "res.bgf", block), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::string(static_cast<const char*>(block), bytes.size()), bytes);
    MemFree(block);
  }
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));

  ASSERT_EQ(Run({"list", "res.bgf"}), bgf::kExitOk);
  EXPECT_EQ(out_.str(), "FONTS.FNT\t70000\nEMPTY.DAT\t0\nARROW.SPR\t3\nX\t1\n");

  ASSERT_EQ(Run({"extract", "res.bgf", "fonts.FNT"}), bgf::kExitOk) << err_.str();
  EXPECT_EQ(ReadWholeFile("fonts.FNT"), binary);
  ASSERT_EQ(Run({"extract", "res.bgf", "arrow.spr", "res/copy"}), bgf::kExitOk);
  EXPECT_EQ(ReadWholeFile("res/copy"), std::string("\0\x01\x02", 3));
}

TEST_F(BgfTest, CreateRefusesBadSetsAndWritesNothing) {
  std::filesystem::create_directories("one");
  std::filesystem::create_directories("two");
  WriteWholeFile("one/a.txt", "1");
  WriteWholeFile("two/A.TXT", "2");
  const std::string name51(51, 'n');
  WriteWholeFile(name51, "long");
  WriteWholeFile(std::string(50, 'n'), "fits");
  WriteWholeFile("res.bgf", "old");
  struct Case {
    std::vector<std::string> files;
    std::string message;
  };
  const Case cases[] = {
      {{"one/a.txt", "two/A.TXT"},
       "bgf: one/a.txt and two/A.TXT would both be stored as \"A.TXT\"\n"},
      {{"one/a.txt", name51},
       "bgf: " + name51 + ": stored name \"" + std::string(51, 'N') +
           "\" is 51 characters long; it must be 1 to 50\n"},
      {{"one/a.txt", "missing"}, "bgf: cannot read missing\n"},
      {{"one"}, "bgf: cannot read one\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> arguments = {"create", "res.bgf"};
    arguments.insert(arguments.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(Run(arguments), bgf::kExitFailure);
    EXPECT_EQ(err_.str(), c.message);
    EXPECT_EQ(ReadWholeFile("res.bgf"), "old");
  }
  EXPECT_EQ(Run({"create", "res.bgf", std::string(50, 'n')}), bgf::kExitOk);
  EXPECT_EQ(Run({"list", "res.bgf"}), bgf::kExitOk);
  EXPECT_EQ(out_.str(), std::string(50, 'N') + "\t4\n");
}

TEST_F(BgfTest, ListAndExtractReportWhatIsWrong) {
  WriteWholeFile("plain.txt", "plain");
  std::string broken = test::Archive({{"GOOD", "g"}, {"BAD", "b"}});
  test::PatchUint32(broken, test::EntryPosition(broken, 2, 1) + 2, 0x7FFFFFFF);
  WriteWholeFile("broken.bgf", broken);
  WriteWholeFile("res.bgf", test::Archive({{"A", "a"}}));
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"list", "none.bgf"}, 1, "", "bgf: cannot read none.bgf\n"},
      {{"list", "plain.txt"}, 1, "", "bgf: plain.txt is not a Bigfile\n"},
      {{"list", "broken.bgf"}, 1, "GOOD\t1\n", "bgf: entry 2 points outside the archive\n"},
      {{"extract", "none.bgf", "A"}, 1, "", "bgf: none.bgf: Bigfile not found\n"},
      {{"extract", "plain.txt", "A"}, 1, "", "bgf: plain.txt: File is not a Bigfile\n"},
      {{"extract", "res.bgf", "B"}, 1, "", "bgf: B not found in res.bgf\n"},
      {{"extract", "broken.bgf", "BAD"}, 1, "", "bgf: BAD not found in broken.bgf\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(Run(c.arguments), c.code);
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_EQ(err_.str(), c.err);
  }
  EXPECT_FALSE(std::filesystem::exists("B"));
  EXPECT_FALSE(std::filesystem::exists("BAD"));
}

TEST_F(BgfTest, WrongCommandLinesShowTheUsage) {
  const std::vector<std::string> cases[] = {
      {},
      {"help"},
      {"create", "res.bgf"},
      {"list"},
      {"list", "a", "b"},
      {"extract", "a"},
      {"extract", "a", "b", "c", "d"},
  };
  for (const auto& arguments : cases) {
    EXPECT_EQ(Run(arguments), bgf::kExitUsage);
    EXPECT_EQ(err_.str().rfind("usage: bgf create ARCHIVE FILE...", 0), 0u) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
  EXPECT_FALSE(std::filesystem::exists("res.bgf"));
}

TEST_F(BgfTest, HelpShowsTheUsageOnStandardOutput) {
  for (const char* word : {"--help", "-h"}) {
    EXPECT_EQ(Run({word}), bgf::kExitOk) << word;
    EXPECT_EQ(out_.str().rfind("usage: bgf create ARCHIVE FILE...", 0), 0u) << word;
    EXPECT_EQ(err_.str(), "") << word;
  }
}

}  // namespace
}  // namespace zolt
