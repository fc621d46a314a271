/*
 * Checks the named glyph sets from the spelling of a name to a drawn frame. The fixture gives each
 * run a temporary folder with the program's files and points the data folder variable at the built
 * sheets. StartUp then fills the global atlas `glyphs`, which the tests read directly, so its
 * pictures must be counted or copied before ShutDown. Refused names end the process, so those
 * cases run as death tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/data_folders.h"
#include "app/drizel.h"
#include "app/glyph_atlas.h"
#include "app/glyph_sets.h"
#include "app/options.h"
#include "platform/headless/script.h"
#include "support/assets_dir.h"
#include "support/temp_dir.h"
#include "zolt.h"

namespace drizel {
namespace {

namespace fs = std::filesystem;

TEST(GlyphSetName, IsAValueWithoutSlashOrDot) {
  // Only the form of a name counts here: "nonsense" passes, and an unknown set is refused later,
  // in StartUp.
  for (const char* name : {"binary", "hex", "nonsense", "my-set"})
    EXPECT_TRUE(IsGlyphSetName(name));
  for (const char* file : {"binary.txt", "./binary", "sets/binary", "/tmp/x", ".", ""}) {
    EXPECT_FALSE(IsGlyphSetName(file)) << file;
  }
}

TEST(GlyphSetSources, AreExactlyTheNamedSets) {
  std::set<std::string> sources;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(zolt::test::AssetsDir() / "src/glyphs")) {
    sources.insert(entry.path().filename().string());
  }
  // Comparing whole sets catches a source without a name as well as a name without a source, in
  // whatever order the directory is listed.
  std::set<std::string> named;
  for (const char* name : kGlyphSetNames) named.insert(std::string(name) + ".txt");
  EXPECT_EQ(sources, named);
}

// The program's three files in the working directory, and the sets' sheets as the build made
// them in DRIZEL_DATA_DIR.
class GlyphSetRun : public zolt::test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    zolt::test::CopyProgramFiles();
    setenv(kDataDirVariable, DRIZEL_BUILT_SHARE_DIR, 1);
    zolt::headless::ResetScript();
    zolt::ClearKeyTable();
  }
  // The variable, the folder list and the frame rate belong to the whole process and would
  // otherwise carry over into the next test.
  void TearDown() override {
    unsetenv(kDataDirVariable);
    zolt::dataFolders.clear();
    zolt::SetFrameRate(0);
    InTempDir::TearDown();
  }

  Program program_;
};

// How many different pictures the 100 glyphs of the atlas hold.
std::size_t DistinctGlyphs() {
  // Glyphs with equal pixels collapse into one entry, so a sheet that repeats 4 shapes over its
  // 100 cells gives 4.
  std::set<std::vector<uint16_t>> pictures;
  for (auto& column : glyphs) {
    for (const zolt::Image& glyph : column) {
      pictures.emplace(glyph.pixels, glyph.pixels + int64_t{glyph.width} * glyph.height);
    }
  }
  return pictures.size();
}

int LitPixelsShown() {
  int lit = 0;
  const std::vector<uint8_t>& frame = zolt::headless::LastPresentedFrame();
  // A pixel is two bytes and is lit if either is non-zero, so byte order doesn't matter. Testing
  // `i + 1` keeps an empty frame from being read.
  for (std::size_t i = 0; i + 1 < frame.size(); i += 2) lit += (frame[i] | frame[i + 1]) != 0;
  return lit;
}

TEST_F(GlyphSetRun, EverySetLoadsWithItsOwnGlyphsAndDraws) {
  const std::pair<const char*, std::size_t> sets[] = {{"binary", 2}, {"hex", 16}, {"decimal", 10},
                                                      {"latin", 26}, {"dna", 4},  {"drizel", 100}};
  // A set added to the program's names fails here until it gets a row with its shape count.
  ASSERT_EQ(std::size(sets), kGlyphSetNames.size());
  for (const auto& [name, shapes] : sets) {
    SCOPED_TRACE(name);
    zolt::headless::ResetScript();
    StartUp(program_, {"--glyphs", name, "--no-welcome", "320", "240", "0"});
    EXPECT_EQ(DistinctGlyphs(), shapes);
    RunFrame(program_);
    RunFrame(program_);
    // At least 1537 of the 76800 pixels must be lit.
    EXPECT_GT(LitPixelsShown(), 320 * 240 / 50);
    ShutDown(program_);
    EXPECT_EQ(zolt::allocatedMemory, 0);
  }
}

TEST_F(GlyphSetRun, TheProgramsOwnSetIsItsSheet) {
  StartUp(program_, {"--glyphs", "drizel", "--no-welcome", "320", "240", "0"});
  std::vector<std::vector<uint16_t>> fromSet;
  for (auto& column : glyphs) {
    for (const zolt::Image& glyph : column) {
      fromSet.emplace_back(glyph.pixels, glyph.pixels + int64_t{glyph.width} * glyph.height);
    }
  }
  ShutDown(program_);
  StartUp(program_, {"--no-welcome", "320", "240", "0"});
  // Both loops walk the atlas in the same order, so `i` names the same cell in each run.
  std::size_t i = 0;
  for (auto& column : glyphs) {
    for (const zolt::Image& glyph : column) {
      EXPECT_EQ(
          std::vector<uint16_t>(glyph.pixels, glyph.pixels + int64_t{glyph.width} * glyph.height),
          fromSet[i++]);
    }
  }
  ShutDown(program_);
}

TEST_F(GlyphSetRun, ASetInTheWorkingDirectoryComesFirst) {
  fs::create_directory("glyphs");
  // The shape count tells which sheet was loaded: 4 for this copy, 2 for the built binary set.
  fs::copy_file(fs::path(DRIZEL_BUILT_SHARE_DIR) / "glyphs/dna.pcx", "glyphs/binary.pcx");
  StartUp(program_, {"--glyphs", "binary", "--no-welcome", "320", "240", "0"});
  EXPECT_EQ(DistinctGlyphs(), 4u);
  ShutDown(program_);
}

using GlyphSetDeathTest = GlyphSetRun;

TEST_F(GlyphSetDeathTest, AnUnknownOrMissingSetIsRefusedBeforeAnyWindow) {
  // The exit happens in a child process, so `program_` is never started here and needs no
  // ShutDown.
  EXPECT_EXIT(StartUp(program_, {"--glyphs", "klingon"}), ::testing::ExitedWithCode(kUsageExitCode),
              "^drizel: no glyph set \"klingon\" \\(the sets are binary, hex, decimal, latin, dna, "
              "drizel; a file name needs a '/' or a '\\.'\\)\n$");
  unsetenv(kDataDirVariable);
  EXPECT_EXIT(StartUp(program_, {"--glyphs", "hex"}), ::testing::ExitedWithCode(kUsageExitCode),
              "^drizel: glyph set \"hex\" not found: no glyphs/hex\\.pcx in the current directory");
  // The dot makes this a file name, so the error comes from reading a file and not from the set
  // lookup.
  EXPECT_EXIT(StartUp(program_, {"--glyphs", "hex.txt"}), ::testing::ExitedWithCode(kUsageExitCode),
              "cannot read the glyph file \"hex\\.txt\"");
}

}  // namespace
}  // namespace drizel
