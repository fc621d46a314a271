#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <thread>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "core/memory.h"
#include "files/load_file.h"
#include "support/hostile_files.h"
#include "tools/bgf/bgf_commands.h"

namespace zolt {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

// Gives the tests a working folder of their own and one pair of streams that stands in for
// standard output and standard error.
class BgfTest : public test::ArchiveTest {
 protected:
  // Empties both streams before the command runs, so what a test compares afterwards comes from
  // this call alone.
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    return bgf::RunBgf(arguments, out_, err_);
  }
  // The names in a folder, so that a test sees any file left behind.
  static std::set<std::string> Entries(const std::filesystem::path& folder) {
    // Only the folder itself is listed, not what lies below it. Subfolders count as names too, and
    // the set makes comparisons independent of the order in which the file system returns entries.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // Runs the command in a child that has given up root's rights; returns its exit code and
  // puts its messages in err_.
  int RunAsAnotherUser(const std::vector<std::string>& arguments) {
    // The child's err_ is a copy in its own memory, so its text has to travel back through a pipe;
    // the exit code comes back through waitpid. What the child wrote to out_ is lost.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      // Rights given up here are gone for the child only; the parent stays root and can go on
      // preparing and cleaning up files.
      test::GiveUpRootRights();
      const int code = Run(arguments);
      const std::string text = err_.str();
      const bool sent =
          write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
      // _Exit skips destructors and the rest of the test, so the child cannot run the fixture's
      // clean-up on the folder the parent still uses. Code 91 marks messages that did not get
      // through the pipe whole.
      std::_Exit(sent ? code : 91);
    }
    // The parent's own write end must be closed before the loop below, or read would never report
    // the end of the data and the test would hang.
    close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    // The pipe is drained before waitpid: a child whose text filled the pipe would block in write
    // while the parent waited for it to exit.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    err_.str(text);
    // A child ended by a signal has no exit code and gives -1, the same value as a pipe that could
    // not be made.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ostringstream out_;
  std::ostringstream err_;
};

// User ids for the other users of a shared folder; the tests run as root, and the child that
// plays the user runs as 65534.
constexpr uid_t kUser = 65534;
// Different from kUser and from kFolderOwner, so that each ownership rule can be met or missed by
// itself.
constexpr uid_t kOtherUser = 65533;
constexpr uid_t kFolderOwner = 65532;

// Round trip from create to both ways back: the library's LoadSubFile, and the tool's own list and
// extract.
TEST_F(BgfTest, CreatedArchiveIsReadBackByTheLibraryByteForByte) {
  std::filesystem::create_directory("res");
  std::string binary(70000, '\0');
  // 31 is odd, so the pattern runs through all 256 byte values before it repeats, zero and line
  // ends included. The size of 70000 is more than 16 bits can hold, so a length cut to 16 bits
  // would show.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 31 + 5);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"res/Fonts.fnt", binary},
      {"res/empty.dat", ""},
      {"Arrow.spr", std::string("\0\x01\x02", 3)},
      {"x", "y"}};
  // Members are stored in the order of the arguments, which the listing below relies on.
  std::vector<std::string> arguments = {"create", "res.bgf"};
  for (const auto& [path, bytes] : files) {
    WriteWholeFile(path, bytes);
    arguments.push_back(path);
  }
  ASSERT_EQ(Run(arguments), bgf::kExitOk) << err_.str();
  for (const auto& [path, bytes] : files) {
    SCOPED_TRACE(path);
    void* block = nullptr;
    // Only the last part of the path is stored: res/Fonts.fnt is asked for as Fonts.fnt.
    const std::string name = std::filesystem::path(path).filename().string();
    ASSERT_EQ(LoadSubFile(name, "res.bgf", block), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::string(static_cast<const char*>(block), bytes.size()), bytes);
    // LoadSubFile hands the block to the caller, who has to free it.
    MemFree(block);
  }
  // None of the loads, not even that of the empty member, may have written a log.
  EXPECT_FALSE(std::filesystem::exists("ZOLT.LOG"));

  ASSERT_EQ(Run({"list", "res.bgf"}), bgf::kExitOk);
  // Stored names are upper case without their folder, and an empty file is still listed, with
  // length 0.
  EXPECT_EQ(out_.str(), "FONTS.FNT\t70000\nEMPTY.DAT\t0\nARROW.SPR\t3\nX\t1\n");

  // The member is found whatever the case of the request, but without an output path the file is
  // written under the name as typed, fonts.FNT, not as stored.
  ASSERT_EQ(Run({"extract", "res.bgf", "fonts.FNT"}), bgf::kExitOk) << err_.str();
  EXPECT_EQ(ReadWholeFile("fonts.FNT"), binary);
  ASSERT_EQ(Run({"extract", "res.bgf", "arrow.spr", "res/copy"}), bgf::kExitOk);
  EXPECT_EQ(ReadWholeFile("res/copy"), std::string("\0\x01\x02", 3));
}

// Each set has something that cannot be stored. The old archive must survive, so create may not
// touch its output before the inputs have been accepted.
TEST_F(BgfTest, CreateRefusesBadSetsAndWritesNothing) {
  std::filesystem::create_directories("one");
  std::filesystem::create_directories("two");
  WriteWholeFile("one/a.txt", "1");
  WriteWholeFile("two/A.TXT", "2");
  // One character more than a stored name may have; the file of 50 characters beside it tests the
  // longest name allowed.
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
  // The longest allowed name replaces the old archive; the 4 in the listing is the length of
  // "fits".
  EXPECT_EQ(Run({"create", "res.bgf", std::string(50, 'n')}), bgf::kExitOk);
  EXPECT_EQ(Run({"list", "res.bgf"}), bgf::kExitOk);
  EXPECT_EQ(out_.str(), std::string(50, 'N') + "\t4\n");
}

TEST_F(BgfTest, ListAndExtractReportWhatIsWrong) {
  WriteWholeFile("plain.txt", "plain");
  std::string broken = test::Archive({{"GOOD", "g"}, {"BAD", "b"}});
  // Offset 2 within an entry is its length field, after the two-byte checksum. With 0x7FFFFFFF
  // there, BAD would reach far outside the file while GOOD stays intact.
  test::PatchUint32(broken, test::EntryPosition(broken, 2, 1) + 2, 0x7FFFFFFF);
  WriteWholeFile("broken.bgf", broken);
  WriteWholeFile("res.bgf", test::Archive({{"A", "a"}}));
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string out;
    std::string err;
  };
  // list prints the entries it can read before it stops at the broken one, so GOOD appears on
  // standard output although the exit code is 1. Entries are counted from 1 in the message. For
  // extract the same broken entry is simply not found.
  const Case cases[] = {
      {{"list", "none.bgf"}, 1, "", "bgf: cannot read none.bgf\n"},
      {{"list", "plain.txt"}, 1, "", "bgf: plain.txt is not a Bigfile\n"},
      {{"list", "broken.bgf"}, 1, "GOOD\t1\n", "bgf: entry 2 points outside the archive\n"},
      {{"extract", "none.bgf", "A"}, 1, "", "bgf: cannot read none.bgf\n"},
      {{"extract", "plain.txt", "A"}, 1, "", "bgf: plain.txt is not a Bigfile\n"},
      {{"extract", "res.bgf", "B"}, 1, "", "bgf: B not found in res.bgf\n"},
      {{"extract", "broken.bgf", "BAD"}, 1, "", "bgf: BAD not found in broken.bgf\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(Run(c.arguments), c.code);
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_EQ(err_.str(), c.err);
  }
  // A failed extract must not leave an empty output file under the requested name.
  EXPECT_FALSE(std::filesystem::exists("B"));
  EXPECT_FALSE(std::filesystem::exists("BAD"));
}

// Every way an output path can fail: the line names the path and nothing there changes;
// the temporary file beside it is gone again.
TEST_F(BgfTest, OutputThatCannotBeReplacedIsRefusedAndLeftAlone) {
  WriteWholeFile("res.bgf", test::Archive({{"A", "new"}}));
  WriteWholeFile("input.txt", "new");
  std::filesystem::create_directory("outdir");
  // A fifo can be opened by name like a file, but opening it for writing waits for a reader, and
  // none ever comes here.
  mkfifo("fifo", 0644);
  const std::vector<std::string> commands[] = {
      {"extract", "res.bgf", "A", "outdir"},       {"create", "outdir", "input.txt"},
      {"extract", "res.bgf", "A", "fifo"},         {"create", "fifo", "input.txt"},
      {"extract", "res.bgf", "A", "nofolder/out"},
  };
  for (const auto& arguments : commands) {
    // The output path stands second for create and fourth for extract.
    const std::string& output = arguments[arguments[0] == "create" ? 1 : 3];
    SCOPED_TRACE(output);
    {
      const test::HangGuard guard;
      EXPECT_EQ(Run(arguments), bgf::kExitFailure);
    }
    // rfind with position 0 tests whether the text starts this way. The reason after the path
    // differs from row to row, so it is left out of the comparison.
    EXPECT_EQ(err_.str().rfind("bgf: cannot write " + output + ": ", 0), 0u) << err_.str();
  }
  EXPECT_TRUE(std::filesystem::is_directory("outdir"));
  EXPECT_TRUE(std::filesystem::is_empty("outdir"));
  EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
  // The missing folder of the last command must not have been created either.
  EXPECT_EQ(Entries("."), (std::set<std::string>{"fifo", "input.txt", "outdir", "res.bgf"}));
}

// Renaming a new file over an old one needs write permission for the folder only, not for the
// file. The tool therefore has to respect the file's own read-only mode itself, and this test
// fails if it does not.
TEST_F(BgfTest, ReadOnlyFileIsNotReplacedByAUserWhoMayNotWriteIt) {
  WriteWholeFile("res.bgf", test::Archive({{"A", "new"}}));
  WriteWholeFile("kept.bin", "old");
  // A folder anyone may write, holding a file nobody but its owner may.
  std::filesystem::permissions(".", std::filesystem::perms::all);
  std::filesystem::permissions("kept.bin", std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
  // In the fast style the child is a plain fork that goes straight on with the statement and finds
  // the files prepared above. The threadsafe style would start the test program again and run this
  // test from its beginning.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Rights are given up in the death test's child, so the checks after it still run as root. The
  // comparison is folded into exit code 0 or 1 because the child's err_ is not visible here.
  EXPECT_EXIT(
      {
        test::GiveUpRootRights();
        std::_Exit(Run({"extract", "res.bgf", "A", "kept.bin"}) == bgf::kExitFailure &&
                           err_.str() ==
                               "bgf: cannot write kept.bin: it may not be written; nothing "
                               "there was changed\n"
                       ? 0
                       : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EQ(ReadWholeFile("kept.bin"), "old");
  EXPECT_EQ(Entries("."), (std::set<std::string>{"kept.bin", "res.bgf"}));
}

TEST_F(BgfTest, FullDiskLeavesTheArchiveThatWasThere) {
  // A real file system with little room makes the write itself fail part way, which a permission
  // error could not show.
  test::SmallFileSystem disk("disk", 64);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  const std::string kept = test::Archive({{"KEEP", "kept"}});
  WriteWholeFile("disk/keep.bgf", kept);
  // The input lies outside the small disk, so only the output can run out of space.
  WriteWholeFile("big.bin", std::string(100000, 'b'));
  EXPECT_EQ(Run({"create", "disk/keep.bgf", "big.bin"}), bgf::kExitFailure);
  EXPECT_EQ(err_.str(),
            "bgf: cannot write disk/keep.bgf: No space left on device; nothing there was "
            "changed\n");
  EXPECT_EQ(ReadWholeFile("disk/keep.bgf"), kept);
  // The partly written temporary file must be gone as well, or it would go on filling the disk.
  EXPECT_EQ(Entries("disk"), std::set<std::string>{"keep.bgf"});
}

// Replacing the path itself would turn link.bin into a plain file and leave target.bin old. The
// new bytes have to land in the target, whose mode 0600 must not widen to the default for new
// files.
TEST_F(BgfTest, ReplacesThroughALinkAndKeepsTheFilesPermissions) {
  WriteWholeFile("res.bgf", test::Archive({{"A", "new"}}));
  WriteWholeFile("target.bin", "old");
  std::filesystem::permissions(
      "target.bin", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink("target.bin", "link.bin");
  ASSERT_EQ(Run({"extract", "res.bgf", "A", "link.bin"}), bgf::kExitOk) << err_.str();
  EXPECT_TRUE(std::filesystem::is_symlink("link.bin"));
  EXPECT_EQ(ReadWholeFile("target.bin"), "new");
  EXPECT_EQ(std::filesystem::status("target.bin").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(Entries("."), (std::set<std::string>{"link.bin", "res.bgf", "target.bin"}));
}

// A link planted in a sticky folder that anyone may write is followed only when the user or
// the folder's owner made it, as the kernel's own rule has it; the file it points to is left
// alone otherwise.
TEST_F(BgfTest, LinkInASharedFolderIsFollowedOnlyWhenTheUserOrTheFolderOwnerMadeIt) {
  WriteWholeFile("input.txt", "new");
  WriteWholeFile("notes.txt", "notes");
  std::filesystem::permissions(".", std::filesystem::perms::all);
  std::filesystem::create_directory("shared");
  std::filesystem::permissions("shared",
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  // The target belongs to the user who runs the command, so its own permissions would allow the
  // write; a refusal can then only come from the rule about links.
  ASSERT_EQ(chown("notes.txt", kUser, kUser), 0);
  // A relative target would be looked up from the link's folder, as shared/notes.txt, so the link
  // holds the full path.
  const std::string victim = (std::filesystem::current_path() / "notes.txt").string();
  struct Case {
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  };
  // Neither the user nor the folder's owner made the link in the first two rows. In the third the
  // user made it, in the fourth the folder's owner did, and either one is enough.
  const Case cases[] = {
      {0, kOtherUser, false},
      {kFolderOwner, kOtherUser, false},
      {0, kUser, true},
      {kFolderOwner, kFolderOwner, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.folderOwner) + " " + std::to_string(c.linkOwner));
    // A followed link has replaced the text with an archive, so each round starts from the old
    // bytes again.
    WriteWholeFile("notes.txt", "notes");
    ASSERT_EQ(chown("shared", c.folderOwner, 0), 0);
    std::filesystem::create_symlink(victim, "shared/o.bgf");
    // lchown changes the owner of the link itself; chown would follow it and change notes.txt.
    if (lchown("shared/o.bgf", c.linkOwner, c.linkOwner) != 0) GTEST_SKIP() << "not root";
    const int code = RunAsAnotherUser({"create", "shared/o.bgf", "input.txt"});
    if (c.followed) {
      EXPECT_EQ(code, bgf::kExitOk) << err_.str();
      EXPECT_EQ(ReadWholeFile("notes.txt"), test::Archive({{"INPUT.TXT", "new"}}));
    } else {
      EXPECT_EQ(code, bgf::kExitFailure);
      EXPECT_EQ(err_.str(),
                "bgf: cannot write shared/o.bgf: it is a link in the shared folder "
                "shared made by another user (user id " +
                    std::to_string(c.linkOwner) +
                    "), which is not followed; nothing there was changed\n");
      EXPECT_EQ(ReadWholeFile("notes.txt"), "notes");
    }
    // Followed or refused, the link stays a link and nothing is left beside it.
    EXPECT_TRUE(std::filesystem::is_symlink("shared/o.bgf"));
    EXPECT_EQ(Entries("shared"), std::set<std::string>{"o.bgf"});
    // remove takes away the link and not its target; the next round could not create its link
    // while this one exists.
    std::filesystem::remove("shared/o.bgf");
  }
}

// In a folder that someone else may write (sticky, open to all, or open to a group), that
// someone can plant a name for root to write through: their own file, a second name of a
// file of root's, or a link. None of them is written; what they lead to stays as it was.
TEST_F(BgfTest, NothingAnotherUserPlantedInAFolderTheyMayWriteIsWrittenThrough) {
  const test::LinkProtectionsOff protections;
  if (!protections.off()) GTEST_SKIP() << protections.why();
  namespace fs = std::filesystem;
  WriteWholeFile("res.bgf", test::Archive({{"A", "new"}}));
  fs::permissions(".", fs::perms::all);
  // A set-user-id program of root's in a folder everyone may search.
  fs::create_directory("pub");
  WriteWholeFile("pub/tool", "tool");
  ASSERT_EQ(chmod("pub/tool", 04755), 0);
  const std::string tool = (fs::current_path() / "pub/tool").string();
  const struct {
    const char* folder;
    mode_t mode;
  } folders[] = {{"sticky", 01777}, {"open", 0777}, {"group", 0770}};
  const struct {
    const char* what;
    std::function<bool(const std::string& name)> plant;
    std::string why;
  } plants[] = {
      {"their own file",
       [](const std::string& name) {
         const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
         return file >= 0 && write(file, "theirs", 6) == 6 && close(file) == 0 &&
                chmod(name.c_str(), 0666) == 0;
       },
       "it belongs to another user (user id " + std::to_string(kOtherUser) +
           ") in a folder that others may write, so it is not filled for them"},
      {"a second name of root's program",
       [&tool](const std::string& name) { return link(tool.c_str(), name.c_str()) == 0; },
       "it has other names and lies in a folder that others may write, so it is not written "
       "where it lies"},
      {"a link to root's program",
       [&tool](const std::string& name) { return symlink(tool.c_str(), name.c_str()) == 0; },
       "it is a link in the shared folder FOLDER made by another user (user id " +
           std::to_string(kOtherUser) + "), which is not followed"},
  };
  for (const auto& folder : folders) {
    fs::create_directory(folder.folder);
    ASSERT_EQ(chown(folder.folder, 0, kOtherUser), 0);
    ASSERT_EQ(chmod(folder.folder, folder.mode), 0);
    for (const auto& plant : plants) {
      const std::string out = std::string(folder.folder) + "/out";
      SCOPED_TRACE(out + ": " + plant.what);
      ASSERT_TRUE(test::DoAsUser(kOtherUser, [&] { return plant.plant(out); }));
      struct stat before {};
      ASSERT_EQ(lstat(out.c_str(), &before), 0);
      EXPECT_EQ(Run({"extract", "res.bgf", "A", out}), bgf::kExitFailure);
      std::string why = plant.why;
      if (const auto at = why.find("FOLDER"); at != std::string::npos) {
        why.replace(at, 6, folder.folder);
      }
      EXPECT_EQ(err_.str(),
                "bgf: cannot write " + out + ": " + why + "; nothing there was changed\n");
      struct stat after {};
      ASSERT_EQ(lstat(out.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
      if (S_ISREG(after.st_mode) && after.st_nlink == 1) {
        EXPECT_EQ(ReadWholeFile(out), "theirs");
      }
      fs::remove(out);
    }
  }
  // A link on the way: the output's folder, planted as a link to a folder of root's.
  const std::string pub = (fs::current_path() / "pub").string();
  for (const auto& folder : folders) {
    const std::string dir = std::string(folder.folder) + "/dir";
    SCOPED_TRACE(dir);
    ASSERT_TRUE(test::DoAsUser(kOtherUser, [&] { return symlink(pub.c_str(), dir.c_str()) == 0; }));
    EXPECT_EQ(Run({"extract", "res.bgf", "A", dir + "/out"}), bgf::kExitFailure);
    EXPECT_EQ(err_.str(), "bgf: cannot write " + dir + "/out: its folder " + dir +
                              " cannot be opened: it is a link in the shared folder " +
                              folder.folder + " made by another user (user id " +
                              std::to_string(kOtherUser) +
                              "), which is not followed; nothing there was changed\n");
  }
  EXPECT_EQ(Entries("pub"), std::set<std::string>{"tool"});
  struct stat program {};
  ASSERT_EQ(stat("pub/tool", &program), 0);
  EXPECT_EQ(ReadWholeFile("pub/tool"), "tool");
  EXPECT_EQ(program.st_mode & 07777, 04755u);
}

// New content is never set-user-id or set-group-id, whether it takes the file's place or is
// written where the file lies (for its other names).
TEST_F(BgfTest, ReplacedContentKeepsNoSetIdBit) {
  WriteWholeFile("res.bgf", test::Archive({{"A", "new"}}));
  for (const bool otherName : {false, true}) {
    SCOPED_TRACE(otherName ? "written in place" : "renamed over");
    WriteWholeFile("tool", "tool");
    ASSERT_EQ(chmod("tool", 06755), 0);
    if (otherName) std::filesystem::create_hard_link("tool", "tool-too");
    ASSERT_EQ(Run({"extract", "res.bgf", "A", "tool"}), bgf::kExitOk) << err_.str();
    struct stat status {};
    ASSERT_EQ(stat("tool", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
    EXPECT_EQ(ReadWholeFile("tool"), "new");
    EXPECT_EQ(status.st_nlink, otherName ? 2u : 1u);
    std::filesystem::remove("tool");
    std::filesystem::remove("tool-too");
  }
}

// An input that is another user's link in a shared folder is not read through: it could
// lead to a file only root may read, which would then be packed into an archive for all.
// A new archive gets the mode that the umask leaves.
TEST_F(BgfTest, CreateReadsNoLinkOfAnotherUserAndFollowsTheUmask) {
  const test::LinkProtectionsOff protections;
  if (!protections.off()) GTEST_SKIP() << protections.why();
  namespace fs = std::filesystem;
  fs::permissions(".", fs::perms::all);
  fs::create_directory("private");
  WriteWholeFile("private/secret", "secret");
  fs::permissions("private", fs::perms::owner_all);
  const std::string secret = (fs::current_path() / "private/secret").string();
  fs::create_directory("shared");
  fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
  ASSERT_TRUE(
      test::DoAsUser(kOtherUser, [&] { return symlink(secret.c_str(), "shared/in") == 0; }));
  EXPECT_EQ(Run({"create", "out.bgf", "shared/in"}), bgf::kExitFailure);
  EXPECT_EQ(err_.str(), "bgf: cannot read shared/in\n");
  EXPECT_FALSE(fs::exists("out.bgf"));

  WriteWholeFile("input.txt", "x");
  const mode_t earlier = umask(027);
  const int code = Run({"create", "out.bgf", "input.txt"});
  umask(earlier);
  ASSERT_EQ(code, bgf::kExitOk) << err_.str();
  struct stat status {};
  ASSERT_EQ(stat("out.bgf", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A name swapped between a file and a FIFO while create reads it never makes create wait:
// what was opened is checked, and the open itself does not block.
TEST_F(BgfTest, InputSwappedForAFifoNeverHangsCreate) {
  WriteWholeFile("plain", "x");
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  const pid_t swapper = fork();
  if (swapper == 0) {
    // Ends with the test, also when an alarm ends a create that hangs.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // "in" is always there, in turn the file and the FIFO.
    for (;;) {
      link("plain", "next");
      rename("next", "in");
      link("fifo", "next");
      rename("next", "in");
    }
  }
  int created = 0;
  for (int run = 0; run < 20000; ++run) {
    const test::HangGuard guard;
    if (Run({"create", "out.bgf", "in"}) == bgf::kExitOk) {
      ++created;
    } else {
      EXPECT_EQ(err_.str(), "bgf: cannot read in\n");
    }
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  RecordProperty("created", created);
}

// Sets this process's file-size limit (as ulimit -f does) to that many bytes.
void LimitFileSize(rlim_t bytes) {
  const struct rlimit limit = {bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(92);
}

// Past the file-size limit (ulimit -f) the write fails rather than killing bgf: the line says
// why, the temporary file goes, and the archive that was there stays.
TEST_F(BgfTest, FileSizeLimitLeavesTheArchiveThatWasThere) {
  const std::string kept = test::Archive({{"KEEP", "kept"}});
  WriteWholeFile("keep.bgf", kept);
  WriteWholeFile("big.bin", std::string(100000, 'b'));
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        LimitFileSize(50000);
        std::_Exit(Run({"create", "keep.bgf", "big.bin"}) == bgf::kExitFailure &&
                           err_.str() ==
                               "bgf: cannot write keep.bgf: it would pass the file-size limit "
                               "of this process (ulimit -f); nothing there was changed\n"
                       ? 0
                       : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EQ(ReadWholeFile("keep.bgf"), kept);
  EXPECT_EQ(Entries("."), (std::set<std::string>{"big.bin", "keep.bgf"}));
}

// Covers three things a freshly made file would lose: owner, group and mode; an access list; and
// further names of the same file.
TEST_F(BgfTest, ReplacedFileKeepsItsOwnerGroupModeAndOtherNames) {
  WriteWholeFile("res.bgf", test::Archive({{"A", "new"}}));
  WriteWholeFile("theirs.bin", "old");
  if (chown("theirs.bin", kOtherUser, kUser) != 0) GTEST_SKIP() << "not root";
  chmod("theirs.bin", 0640);
  ASSERT_EQ(Run({"extract", "res.bgf", "A", "theirs.bin"}), bgf::kExitOk) << err_.str();
  struct stat status {};
  ASSERT_EQ(stat("theirs.bin", &status), 0);
  EXPECT_EQ(ReadWholeFile("theirs.bin"), "new");
  EXPECT_EQ(status.st_uid, kOtherUser);
  EXPECT_EQ(status.st_gid, kUser);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0640u);

  // An access list that gives one more user the right to write.
  std::string list(4, '\0');
  list[0] = 2;  // the version
  // Appends one entry of eight bytes: tag, permissions and id, low byte first. add(0x02, 6, 65532)
  // gives 02 00 06 00 FC FF 00 00. UINT32_MAX fills the id of entries that name no particular user
  // or group. The entries must come in the order of their tags, and one that names a user needs a
  // mask beside it, or the kernel refuses the list.
  const auto add = [&list](uint16_t tag, uint16_t permissions, uint32_t id) {
    for (int i = 0; i < 2; ++i) list += static_cast<char>((tag >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i) list += static_cast<char>((permissions >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i) list += static_cast<char>((id >> (8 * i)) & 0xFF);
  };
  add(0x01, 6, UINT32_MAX);  // owner
  add(0x02, 6, kFolderOwner);
  add(0x04, 4, UINT32_MAX);  // group
  add(0x10, 6, UINT32_MAX);  // mask
  add(0x20, 0, UINT32_MAX);  // others
  WriteWholeFile("listed.bin", "old");
  if (setxattr("listed.bin", "system.posix_acl_access", list.data(), list.size(), 0) == 0) {
    ASSERT_EQ(Run({"extract", "res.bgf", "A", "listed.bin"}), bgf::kExitOk) << err_.str();
    // The list is 4 + 5 * 8 = 44 bytes long. The 16 spare bytes leave room for two more entries,
    // so a list that grew is read back and shown as a difference instead of failing for lack of
    // space.
    std::string kept(list.size() + 16, '\0');
    const ssize_t size =
        getxattr("listed.bin", "system.posix_acl_access", kept.data(), kept.size());
    ASSERT_GT(size, 0);
    EXPECT_EQ(kept.substr(0, static_cast<std::size_t>(size)), list);
    std::filesystem::remove("listed.bin");
  }

  // Two names of one file: both see the new bytes, and the file stays one.
  WriteWholeFile("linked.bin", "a longer old content");
  // A new file renamed over linked.bin would part the two names: other-name.bin would keep the old
  // bytes and each count would be 1. The bytes have to be written into the existing file.
  std::filesystem::create_hard_link("linked.bin", "other-name.bin");
  ASSERT_EQ(Run({"extract", "res.bgf", "A", "linked.bin"}), bgf::kExitOk) << err_.str();
  // The old content has 20 bytes and the new one 3, so an old tail that was not cut off would show
  // here.
  EXPECT_EQ(ReadWholeFile("linked.bin"), "new");
  EXPECT_EQ(ReadWholeFile("other-name.bin"), "new");
  EXPECT_EQ(std::filesystem::hard_link_count("linked.bin"), 2u);
  EXPECT_EQ(Entries("."),
            (std::set<std::string>{"linked.bin", "other-name.bin", "res.bgf", "theirs.bin"}));
}

// A user who may write a file of someone else's (through its group) cannot give a new file
// its owner: the file is left as it is rather than handed over to the user.
TEST_F(BgfTest, FileWhoseOwnerCannotBeKeptIsRefused) {
  WriteWholeFile("res.bgf", test::Archive({{"A", "new"}}));
  WriteWholeFile("shared.bin", "old");
  std::filesystem::permissions(".", std::filesystem::perms::all);
  if (chown("shared.bin", 0, kUser) != 0) GTEST_SKIP() << "not root";
  chmod("shared.bin", 0664);
  // The group's write permission (0664) and the open folder let the child write, but only a
  // privileged process may give a file to user 0. The refusal thus concerns the owner, not the
  // write.
  EXPECT_EQ(RunAsAnotherUser({"extract", "res.bgf", "A", "shared.bin"}), bgf::kExitFailure);
  EXPECT_EQ(err_.str(),
            "bgf: cannot write shared.bin: its owner (user id 0, group id " +
                std::to_string(kUser) +
                ") could not be kept: Operation not permitted; nothing there was changed\n");
  EXPECT_EQ(ReadWholeFile("shared.bin"), "old");
  EXPECT_EQ(Entries("."), (std::set<std::string>{"res.bgf", "shared.bin"}));
}

TEST_F(BgfTest, ReadOnlyFolderIsNamed) {
  WriteWholeFile("input.txt", "x");
  std::filesystem::create_directory("ro");
  std::filesystem::permissions(".", std::filesystem::perms::all);
  // Mode 0755: the child may enter the folder and read it but not add a file, so the temporary
  // file cannot be made.
  std::filesystem::permissions(
      "ro", std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                std::filesystem::perms::others_exec);
  EXPECT_EQ(RunAsAnotherUser({"create", "ro/x.bgf", "input.txt"}), bgf::kExitFailure);
  EXPECT_EQ(err_.str(),
            "bgf: cannot write ro/x.bgf: no new file can be made in its folder ro: Permission "
            "denied; nothing there was changed\n");
  EXPECT_TRUE(std::filesystem::is_empty("ro"));
}

// True once the process holds a temporary file of the current folder open: unnamed (its name
// under /proc ends in " (deleted)") or named beside the archive. Sets unnamed to say which.
bool HoldsTemporary(pid_t process, bool& unnamed) {
  const std::string here = std::filesystem::current_path().string() + "/";
  std::error_code error;
  for (const auto& descriptor :
       std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
    std::error_code ignored;
    const std::string target = std::filesystem::read_symlink(descriptor.path(), ignored).string();
    if (target.rfind(here, 0) != 0) continue;
    unnamed = target.find(" (deleted)") != std::string::npos;
    if (unnamed || target.find(".bgf-") != std::string::npos) return true;
  }
  return false;
}

// An ending signal in the middle of a long create removes the temporary file and ends the
// process by that signal; the archive that was there stays. Where the temporary file has no
// name, even SIGKILL leaves nothing behind.
TEST_F(BgfTest, EndingSignalDuringCreateLeavesNoTemporaryFile) {
  WriteWholeFile("big.bin", std::string(48 << 20, 'b'));
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signalNumber);
    WriteWholeFile("res.bgf", "old");
    const pid_t child = fork();
    if (child == 0) std::_Exit(Run({"create", "res.bgf", "big.bin"}));
    // Waits for the temporary file to appear, then signals.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool unnamed = false;
    while (!HoldsTemporary(child, unnamed) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, signalNumber);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the create ended before the signal came";
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_TRUE(ReadWholeFile("res.bgf") == "old");
    if (signalNumber == SIGKILL && !unnamed) {
      for (const std::string& name : Entries(".")) {
        if (name != "big.bin" && name != "res.bgf") std::filesystem::remove(name);
      }
      GTEST_SKIP() << "this file system has no unnamed temporary files, so SIGKILL leaves one";
    }
    EXPECT_EQ(Entries("."), (std::set<std::string>{"big.bin", "res.bgf"}));
  }
}

// Without an output path the stored name is where extract writes: a name that leads out of
// the current folder is refused; with an output path the user chose the place.
TEST_F(BgfTest, StoredNamesLeadingOutOfTheFolderNeedAnOutputPath) {
  std::filesystem::create_directories("a/b");
  // Two levels down, ../../X still lies within the test's own folder, where the listing at the end
  // would show it.
  std::filesystem::current_path("a/b");
  const std::vector<std::string> names = {"../../X", "/ABS", "SUB/../../X", ".."};
  std::vector<bgf::ArchiveMember> members;
  for (const std::string& name : names) members.push_back({name, "data"});
  WriteWholeFile("odd.bgf", test::Archive(members));
  ASSERT_EQ(Run({"list", "odd.bgf"}), bgf::kExitOk);
  EXPECT_EQ(out_.str(), "../../X\t4\n/ABS\t4\nSUB/../../X\t4\n..\t4\n");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run({"extract", "odd.bgf", name}), bgf::kExitFailure);
    // The hint holds the words NAME and OUT as they stand; only the archive's path is filled in.
    EXPECT_EQ(err_.str(), "bgf: " + name +
                              " would be written outside the current folder; give an output "
                              "path: bgf extract odd.bgf NAME OUT\n");
    // The same member is extracted once a path is given, so the refusal concerns the place and not
    // the name.
    ASSERT_EQ(Run({"extract", "odd.bgf", name, "out"}), bgf::kExitOk) << err_.str();
    EXPECT_EQ(ReadWholeFile("out"), "data");
  }
  EXPECT_EQ(Entries("."), (std::set<std::string>{"odd.bgf", "out"}));
  EXPECT_EQ(Entries("../.."), std::set<std::string>{"a"});
  EXPECT_FALSE(std::filesystem::exists("/ABS"));
}

// A fifo or a similar file could block the reader or deliver data without end, so every command
// has to refuse it before reading.
TEST_F(BgfTest, InputsAndArchivesThatAreNoRegularFilesAreRefusedAtOnce) {
  WriteWholeFile("input.txt", "x");
  for (const test::NotARegularFile& kind : test::NotRegularFiles()) {
    SCOPED_TRACE(kind.kind);
    kind.make("odd");
    const test::HangGuard guard;
    // The first input is fine, so the refusal comes from the second, and no res.bgf may be left
    // with just the first one.
    EXPECT_EQ(Run({"create", "res.bgf", "input.txt", "odd"}), bgf::kExitFailure);
    EXPECT_EQ(err_.str(), "bgf: cannot read odd\n");
    EXPECT_EQ(Run({"list", "odd"}), bgf::kExitFailure);
    EXPECT_EQ(err_.str(), "bgf: cannot read odd\n");
    EXPECT_EQ(Run({"extract", "odd", "A", "out"}), bgf::kExitFailure);
    EXPECT_EQ(err_.str(), "bgf: cannot read odd\n");
    std::filesystem::remove("odd");
  }
  EXPECT_EQ(Entries("."), std::set<std::string>{"input.txt"});
}

// Names with control characters, a backslash and a zero byte: list shows them escaped, one
// line each, and extract finds each member by exactly what list showed.
TEST_F(BgfTest, ListEscapesStoredNamesAndExtractTakesThemBack) {
  // Each pair holds the stored name and its listed form. A tab has its own short escape, a
  // backslash is doubled, and the other control bytes, the line end included, become \x with two
  // hex digits. The name with the zero byte gives its length of 9 because a plain literal would
  // end at ZERO.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"CLEAR\x1b[2J", "CLEAR\\x1b[2J"}, {"TAB\tNAME", "TAB\\tNAME"},
      {"BACK\\SLASH", "BACK\\\\SLASH"},  {std::string("ZERO\0BYTE", 9), "ZERO\\x00BYTE"},
      {"DEL\x7f\n", "DEL\\x7f\\x0a"},
  };
  std::vector<bgf::ArchiveMember> members;
  std::string listing;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Member i holds i + 1 bytes, so every length differs and an extract that picked the wrong
    // member would be noticed.
    members.push_back({names[i].first, std::string(i + 1, 'd')});
    listing += names[i].second + "\t" + std::to_string(i + 1) + "\n";
  }
  WriteWholeFile("odd.bgf", test::Archive(members));
  ASSERT_EQ(Run({"list", "odd.bgf"}), bgf::kExitOk);
  EXPECT_EQ(out_.str(), listing);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].second);
    ASSERT_EQ(Run({"extract", "odd.bgf", names[i].second, "out"}), bgf::kExitOk) << err_.str();
    EXPECT_EQ(ReadWholeFile("out"), std::string(i + 1, 'd'));
  }
  // A backslash that starts no escape is taken as it is.
  WriteWholeFile("plain.bgf", test::Archive({{"A\\B", "ab"}}));
  // The text \b is not an escape here, so both characters are kept. The lower-case request still
  // finds A\B, as names are compared after the request is put in upper case.
  EXPECT_EQ(Run({"extract", "plain.bgf", "a\\b", "out"}), bgf::kExitOk) << err_.str();
  EXPECT_EQ(ReadWholeFile("out"), "ab");
}

TEST_F(BgfTest, WrongCommandLinesShowTheUsage) {
  // Too few and too many arguments for each command. The word help without dashes is no command
  // either and counts as a mistake.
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
  // create with an archive but no files must not have made an empty archive.
  EXPECT_FALSE(std::filesystem::exists("res.bgf"));
}

// Help that was asked for is a success and goes to standard output, while the same text after a
// mistake goes to standard error with the usage code.
TEST_F(BgfTest, HelpShowsTheUsageOnStandardOutput) {
  for (const char* word : {"--help", "-h"}) {
    EXPECT_EQ(Run({word}), bgf::kExitOk) << word;
    EXPECT_EQ(out_.str().rfind("usage: bgf create ARCHIVE FILE...", 0), 0u) << word;
    EXPECT_EQ(err_.str(), "") << word;
  }
}

}  // namespace
}  // namespace zolt
