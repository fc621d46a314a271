// Writes the fuzz targets' seed corpora: small valid files made with the project's own
// writers (the archive writer of bgf, the PCX writer, SaveSprite) and the broken files that
// the unit tests use, one directory per target.
//   make_fuzz_seeds fuzz/corpus
// Regression inputs of findings are added to the same directories by hand and kept.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/image.h"
#include "fuzz_support.h"
#include "images/pcx_writer.h"
#include "images/sprite_file.h"
#include "tools/bgf/archive_writer.h"

namespace zolt::fuzz {

namespace fs = std::filesystem;

using Seeds = std::vector<std::pair<std::string, std::string>>;

// Zero bytes and values above 0x7F go in unchanged, and the length is the number of values listed;
// a plain C string would end at the first zero.
std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Overwrites two bytes in little-endian order, so 0x1234 becomes 34 12. The string is not grown:
// at + 1 must already lie inside it.
void PutUint16(std::string& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// The low half goes first, which keeps the whole value little-endian; four bytes from at must
// exist.
void PutUint32(std::string& bytes, std::size_t at, uint32_t value) {
  PutUint16(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
  PutUint16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// ---- Archives ----

// Where BuildArchive puts the trailer and the entries.
std::size_t TrailerAt(const std::string& archive) {
  // The last 10 bytes are a 2-byte entry count, a 4-byte directory distance and ".BGF". A shorter
  // string would make the unsigned subtraction wrap.
  return archive.size() - 10;
}
std::size_t EntryAt(const std::string& archive, std::size_t count, std::size_t index) {
  // Entries take 10 bytes each and end where the trailer begins, so the place is counted back from
  // there. With count 2, index 0 lies 20 bytes before the trailer and index 1 lies 10 before it;
  // count must be the number the archive was built with.
  return TrailerAt(archive) - (count - index) * 10;
}

// One sub file behind a directory of count entries, all of them pointing at it; only the last
// carries its name's checksum, so a lookup reads the whole directory, longer than one of the
// reader's runs of entries.
std::string LongDirectory(uint16_t count) {
  const std::string name = "LAST";
  const std::string data = "found after the long directory";
  // The name is padded with blanks to a 50-byte field and the data follows directly, so the
  // directory will start at byte 80: 50 for the name and 30 for the data.
  std::string archive = name + std::string(50 - name.size(), ' ') + data;
  // Distances count back from the file's last byte. After the directory's first byte come the rest
  // of its 10 * count bytes and the 10-byte trailer, hence 10 * count + 9; for 401 entries that is
  // 4019. The data ends where the directory begins, so the same number serves the entries and the
  // trailer.
  const uint32_t distance = 10u * count + 9u;
  uint16_t checksum = 0;
  // The checksum is the plain sum of all 50 bytes, padding included: 308 for the letters of LAST
  // plus 46 blanks of 32 gives 1780. Leaving out the blanks would give a sum that does not match
  // the field.
  for (std::size_t i = 0; i < 50; ++i) checksum += static_cast<uint8_t>(archive[i]);
  for (uint16_t i = 0; i < count; ++i) {
    std::string entry(10, '\0');
    // An entry holds the checksum at 0, the data length at 2 and the end distance at 6. A checksum
    // of 0 cannot equal 1780, so the earlier entries do not match the name.
    PutUint16(entry, 0, i + 1 == count ? checksum : 0);
    PutUint32(entry, 2, static_cast<uint32_t>(data.size()));
    PutUint32(entry, 6, distance);
    archive += entry;
  }
  std::string trailer(6, '\0');
  PutUint16(trailer, 0, count);
  PutUint32(trailer, 2, distance);
  return archive + trailer + ".BGF";
}

// Most broken archives here are copies of one good two-member archive with a single field changed,
// so each of those seeds differs from a valid file in one place. The offsets below follow from the
// layout that TrailerAt and EntryAt describe.
Seeds ArchiveSeeds() {
  const std::string good = bgf::BuildArchive({{"ONE", "first"}, {"TWO", "second"}});
  const std::size_t count = TrailerAt(good);
  const std::size_t distance = count + 2;
  // The length is taken from the first entry and the end distance from the second, so the two
  // kinds of damage fall on different members.
  const std::size_t length0 = EntryAt(good, 2, 0) + 2;
  const std::size_t end1 = EntryAt(good, 2, 1) + 6;
  // Works on a copy, so good stays whole for the next call. Width 2 writes a 16-bit field and any
  // other width a 32-bit one.
  const auto patched = [&good](std::size_t at, int width, uint32_t value) {
    std::string archive = good;
    if (width == 2) {
      PutUint16(archive, at, static_cast<uint16_t>(value));
    } else {
      PutUint32(archive, at, value);
    }
    return archive;
  };
  // Both members have the same name, and only the first gets a length far beyond the file; the
  // second entry stays as it was built.
  std::string brokenThenSound = bgf::BuildArchive({{"A", "broken"}, {"A", "sound"}});
  PutUint32(brokenThenSound, EntryAt(brokenThenSound, 2, 0) + 2, 0x7FFFFFFF);
  // The patched distances are chosen against the layout: 0 is the last byte, 5 falls inside the
  // 10-byte trailer, and 19 is 10 * 1 + 9, so the directory would begin at the second entry and
  // its declared count of two would run into the trailer. A length of 6 is one more than the five
  // bytes of "first", which moves the start of the data, counted back from its end, one byte
  // earlier.
  return {
      {"two-members.bgf", good},
      {"three-members.bgf",
       bgf::BuildArchive(
           {{"FONTS.FNT", std::string(64, '\x81')}, {"LETTERS4.PCX", "picture"}, {"EMPTY", ""}})},
      {"no-members.bgf", bgf::BuildArchive({})},
      {"bytes-before.bgf", "leading bytes the reader never looks at" + good},
      {"same-name-twice.bgf", bgf::BuildArchive({{"A", "earlier"}, {"A", "later"}})},
      {"lower-case-name-field.bgf", bgf::BuildArchive({{"fonts.fnt", "never found"}})},
      {"sixty-character-name.bgf", bgf::BuildArchive({{std::string(60, 'N'), "long"}})},
      {"directory-before-the-file.bgf", patched(distance, 4, 0xFFFFFFF0u)},
      {"directory-inside-the-trailer.bgf", patched(distance, 4, 5)},
      {"directory-at-the-last-byte.bgf", patched(distance, 4, 0)},
      {"directory-from-the-second-entry.bgf", patched(distance, 4, 19)},
      {"more-entries-than-the-file-holds.bgf", patched(count, 2, 0xFFFF)},
      {"no-entries.bgf", patched(count, 2, 0)},
      {"huge-length.bgf", patched(length0, 4, 0x7FFFFFFF)},
      {"negative-length.bgf", patched(length0, 4, 0x80000000u)},
      {"name-field-before-the-file.bgf", patched(length0, 4, 6)},
      {"end-distance-past-the-start.bgf", patched(end1, 4, 0xFFFFFFFFu)},
      {"data-at-the-end.bgf", patched(end1, 4, 0)},
      {"broken-entry-then-sound.bgf", brokenThenSound},
      {"directory-longer-than-one-read.bgf", LongDirectory(401)},
      {"not-a-bigfile", "not an archive at all"},
      {"three-bytes", ".BG"},
      {"short-trailer", "xx.BGF"},
  };
}

// ---- PCX pictures ----

// The 128-byte header with the fields that matter, then the data.
std::string PcxFile(uint16_t width, uint16_t height, const std::string& data,
                    uint8_t manufacturer = 10, uint8_t encoding = 1, uint8_t planes = 3,
                    uint16_t bytesPerLine = 0) {
  // Header bytes not set below stay zero, among them the left and top edges at 4 and 6. The
  // defaults describe a compressed file of three planes with 8 bits per value.
  std::string file(128, '\0');
  file[0] = static_cast<char>(manufacturer);
  file[1] = 5;
  file[2] = static_cast<char>(encoding);
  file[3] = 8;
  // The header stores the last column and row, not the size, so with the edges at 0 a width of 2
  // is stored as 1. A width of 0 wraps to 65535, which a reader takes as 65536 columns.
  PutUint16(file, 8, static_cast<uint16_t>(width - 1));
  PutUint16(file, 10, static_cast<uint16_t>(height - 1));
  file[65] = static_cast<char>(planes);
  PutUint16(file, 66, bytesPerLine);
  return file + data;
}

// Gives the RGB form of EncodePcx three bytes per pixel. The pattern climbs by 7 or 8 modulo 256,
// so neighbouring bytes differ, and from i = 26, which gives 192, it reaches values that PCX can
// store only as runs.
std::string Encoded(int32_t width, int32_t height) {
  std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 / 5);
  const std::vector<uint8_t> pcx = EncodePcx(width, height, rgb);
  return std::string(pcx.begin(), pcx.end());
}

// Goes through the other form of EncodePcx, which takes 16-bit pixels from an Image. The sums are
// cut to 16 bits, so pixel 1 is 0xF81F + 0x1234 = 0x0A53. The encoder returns its own vector, so
// the image can be freed before the bytes are copied.
std::string EncodedImage() {
  Image image;
  CreateImage(image, 5, 3, true);
  for (int32_t i = 0; i < 15; ++i) image.pixels[i] = static_cast<uint16_t>(0x1234 * i + 0xF81F);
  const std::vector<uint8_t> pcx = EncodePcx(image);
  FreeImage(image);
  return std::string(pcx.begin(), pcx.end());
}

Seeds PictureSeeds() {
  // The data gives red 0xFF twice, green 0x80 and 0x40, and blue 0x08 twice. Moving the edges to
  // columns 10 to 11 and row 300 keeps the size at 2 x 1, so the same data still fits.
  std::string withOffset = PcxFile(2, 1, Bytes({0xC2, 0xFF, 0x80, 0x40, 0xC2, 0x08}));
  PutUint16(withOffset, 4, 10);
  PutUint16(withOffset, 8, 11);
  PutUint16(withOffset, 6, 300);
  PutUint16(withOffset, 10, 300);
  std::string upsideDown = PcxFile(2, 2, "");
  // Left edge 5 and right edge 4 give a width of 4 - 5 + 1 = 0 while the height stays 2.
  PutUint16(upsideDown, 4, 5);
  PutUint16(upsideDown, 8, 4);
  // Odd widths are padded to even, so a 1-pixel line carries a second value, 0x33 here, unless the
  // line field equals the odd width as in the 3 x 2 seed. 0xC4 is a run of four and so covers the
  // padding column of a 3-pixel line; 0xFF is a run of 63, more than the 12 values of a 2 x 2
  // picture; 0xC0 0x55 is a run of none. The six-byte header passes its length because the literal
  // contains zeros.
  return {
      {"written-16x8.pcx", Encoded(16, 8)},
      {"written-3x2-odd.pcx", Encoded(3, 2)},
      {"written-1x1.pcx", Encoded(1, 1)},
      {"written-from-image-5x3.pcx", EncodedImage()},
      {"two-by-one.pcx", PcxFile(2, 1, Bytes({0xC2, 0xFF, 0x80, 0x40, 0xC2, 0x08}))},
      {"one-by-one-padding.pcx", PcxFile(1, 1, Bytes({0x10, 0x33, 0x20, 0x33, 0x30, 0x33}))},
      {"odd-width-unpadded-lines.pcx",
       PcxFile(3, 2,
               Bytes({0x08, 0x10, 0x18, 0x04, 0x08, 0x0C, 0x08, 0x10, 0x18, 0xC3, 0xF8, 0xC3, 0xFC,
                      0xC3, 0xF8}),
               10, 1, 3, 3)},
      {"run-over-padding.pcx", PcxFile(3, 1, Bytes({0xC4, 0x80, 0xC4, 0x40, 0xC4, 0x20}))},
      {"run-across-lines.pcx", PcxFile(2, 2, Bytes({0xFF, 0x99, 0x01}))},
      {"zero-count-run.pcx",
       PcxFile(2, 1, Bytes({0xC0, 0x55, 0x10, 0x20, 0xC2, 0x30, 0xC2, 0x40}))},
      {"offset-window.pcx", withOffset},
      {"not-pcx.pcx", PcxFile(2, 1, Bytes({1, 2, 3, 4, 5, 6}), 0)},
      {"not-compressed.pcx", PcxFile(2, 1, Bytes({1, 2, 3, 4, 5, 6}), 10, 0)},
      {"one-plane.pcx", PcxFile(2, 1, Bytes({1, 2, 3, 4, 5, 6}), 10, 1, 1)},
      {"every-header-fault.pcx", PcxFile(2, 1, "", 0, 0, 1)},
      {"data-ends-in-red.pcx", PcxFile(2, 2, Bytes({0x80}))},
      {"data-ends-in-green.pcx", PcxFile(2, 2, Bytes({0xC2, 0xFF, 0x80}))},
      {"run-without-value.pcx", PcxFile(2, 2, Bytes({0xC2, 0xFF, 0xC2}))},
      {"no-data.pcx", PcxFile(2, 2, "")},
      {"xmax-below-xmin.pcx", upsideDown},
      {"largest-size.pcx", PcxFile(0, 0, "")},  // 65536 x 65536 does not fit 32-bit sizes
      {"too-large-for-memory.pcx", PcxFile(2000, 2000, "")},
      {"shorter-than-header.pcx", std::string("\x0A\x05\x01\x08\x00\x00", 6)},
      {"empty.pcx", ""},
  };
}

Seeds PictureArchiveSeeds() {
  Seeds seeds;
  for (const auto& [name, picture] : PictureSeeds()) {
    // rfind from position 0 is a test for the prefix. The picture goes in as the second member, so
    // a lookup has to pass an entry that is not a picture.
    if (name.rfind("written-", 0) == 0 || name == "two-by-one.pcx" || name == "no-data.pcx") {
      seeds.push_back({name + ".bgf", bgf::BuildArchive({{"FIRST.SPR", "not a picture"},
                                                         {"PICTURE.PCX", picture}})});
    }
  }
  // The remaining seeds fail before any picture is decoded: no member of that name, a bare PCX
  // file in place of an archive, and a member whose length runs past the file.
  seeds.push_back({"member-missing.bgf", bgf::BuildArchive({{"OTHER.PCX", Encoded(2, 2)}})});
  seeds.push_back({"not-a-bigfile.bgf", Encoded(2, 2)});
  std::string broken = bgf::BuildArchive({{"PICTURE.PCX", Encoded(2, 2)}});
  PutUint32(broken, EntryAt(broken, 1, 0) + 2, 0x7FFFFFFF);
  seeds.push_back({"member-length-past-the-file.bgf", broken});
  return seeds;
}

// ---- Sprites ----

// The bytes SaveSprite writes for a width x height image of distinct pixels.
std::string SavedSprite(int32_t width, int32_t height) {
  // SaveSprite writes to a path, so the bytes make a round trip through a temporary file. The
  // factor 0x0841 is odd, so pixel values stay distinct after the cut to 16 bits for up to 65536
  // pixels.
  Image image;
  CreateImage(image, width, height, true);
  for (int32_t i = 0; i < width * height; ++i) {
    image.pixels[i] = static_cast<uint16_t>(i * 0x0841 + 0x1F);
  }
  const fs::path file = fs::temp_directory_path() / "zolt-seed.spr";
  // Removed first so that a save that writes nothing yields an empty string instead of the bytes
  // of an earlier sprite.
  fs::remove(file);
  SaveSprite(file.string(), image);
  FreeImage(image);
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Closed before the removal, since some systems do not delete a file that is still open.
  in.close();
  fs::remove(file);
  return bytes;
}

Seeds SpriteSeeds() {
  std::string shortBody = SavedSprite(4, 4);
  // Cuts 20 bytes from the pixels and leaves the end of the file, where the size stands, so it
  // still declares 4 x 4 and its 32 bytes of pixels.
  shortBody.erase(6, 20);
  // The handmade sizes are little-endian pairs at the end: 2 x 2 needs 8 bytes but has 40 before
  // it, 65535 x 65535 needs over 8 billion, and 0x0400 x 0x0400 is 1024 x 1024, or 2 MiB.
  return {
      {"saved-3x2.spr", SavedSprite(3, 2)},
      {"saved-16x16.spr", SavedSprite(16, 16)},
      {"saved-1x1.spr", SavedSprite(1, 1)},
      {"saved-0x0.spr", SavedSprite(0, 0)},
      {"body-shorter-than-trailer.spr", shortBody},
      {"longer-body.spr", std::string(40, '\x77') + Bytes({2, 0, 2, 0})},
      {"too-large-for-32-bits.spr", Bytes({1, 2, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"too-large-for-memory.spr", Bytes({0x00, 0x04, 0x00, 0x04})},
      {"two-bytes.spr", Bytes({3, 1})},
      {"empty.spr", ""},
      // Taken as an archive too: its member fuzz.spr.
      {"archive-of-a-sprite.bgf",
       bgf::BuildArchive({{"OTHER", "xyz"}, {"FUZZ.SPR", SavedSprite(3, 2)}})},
      {"archive-of-a-short-sprite.bgf", bgf::BuildArchive({{"FUZZ.SPR", "ab"}})},
  };
}

// ---- Fonts ----

Seeds FontSeeds() {
  std::string font(3504, '\0');
  // i * 13 alone would repeat every 256 bytes; mixing in i >> 3 stretches that to 2048, so a read
  // that is off by 256 gives different bytes.
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = static_cast<char>((i * 13) ^ (i >> 3));
  return {
      {"whole.fnt", font},
      {"face-8x8-only.fnt", font.substr(0, 2048)},
      {"longer.fnt", font + std::string(200, '\xEE')},
      {"one-byte.fnt", "\x18"},
      {"empty.fnt", ""},
      // Taken as an archive too: its member Fonts.fnt.
      {"archive-of-a-font.bgf", bgf::BuildArchive({{"FONTS.FNT", font.substr(0, 300)}})},
      {"archive-without-a-font.bgf", bgf::BuildArchive({{"FONT.FNT", font.substr(0, 30)}})},
  };
}

// ---- Command line ----

Seeds IntegerSeeds() {
  // The prefixes choose the base: $280 is 640, %1010 is 10 and &777 is 511. The decimal limits sit
  // on either side of the 32-bit range: -2147483648 fits, 2147483648 is one too many.
  return {
      {"decimal", "640"},         {"blanks", " \t 800"},       {"hex", "$280"},
      {"hex-lower", "$1e0"},      {"binary", "%1010"},         {"octal", "&777"},
      {"least", "-2147483648"},   {"too-large", "2147483648"}, {"trailing-letter", "640x"},
      {"plus-hex", "+$7FFFFFFF"}, {"sign-only", "-"},          {"empty", ""},
  };
}

Seeds ParameterFileSeeds() {
  // The words stand for width, height, rate and lowest speed, in that order. The commented file
  // gives only three of them, 1024, 768 and 50, and bases.par reads as 640, 480, 25 and 5 with
  // carriage returns between.
  return {
      {"four-values.par", "800 600 30 5\n"},
      {"comments.par", "# frame size\n1024 768 # wide\n50\n#no speed\n"},
      {"bases.par", "$280\t$1E0\r\n&31 %101\r\n"},
      {"bad-number.par", "640x 480"},
      {"one-value.par", "320"},
      {"empty.par", ""},
  };
}

// Glyph sheets as --glyphs reads them: sound ones of the smallest size, odd and even, and
// each kind of broken sheet the program refuses.
Seeds GlyphSheetSeeds() {
  const std::string sound = Encoded(30, 30);
  std::string palette = Encoded(40, 30);
  // Byte 65 is the plane count; the rest of the 40 x 30 sheet stays as encoded.
  palette[65] = 1;
  // 29 x 30 is one column below the smallest sheet. 32000 x 32000 takes 2,048,000,000 bytes at two
  // per pixel, which still fits a signed 32-bit size, and the 2700 uncompressed bytes are exactly
  // 30 * 30 * 3.
  return {
      {"sound-30x30.pcx", sound},
      {"sound-31x33-odd.pcx", Encoded(31, 33)},
      {"header-only.pcx", sound.substr(0, 128)},
      {"cut-in-half.pcx", sound.substr(0, sound.size() / 2)},
      {"one-plane.pcx", palette},
      {"declares-4000x4000.pcx", PcxFile(4000, 4000, Bytes({0xC1, 0x00}))},
      {"declares-32000x32000.pcx", PcxFile(32000, 32000, "")},
      {"declares-65535x30.pcx", PcxFile(65535, 30, "")},
      {"too-small-29x30.pcx", Encoded(29, 30)},
      {"not-compressed.pcx", PcxFile(30, 30, std::string(2700, '\x10'), 10, 0)},
      {"text.pcx", "@ 0\n.......\n"},
  };
}

// Replaces files of the same name and leaves others alone, which is what keeps inputs added by
// hand.
void WriteSeeds(const fs::path& directory, const Seeds& seeds) {
  fs::create_directories(directory);
  for (const auto& [name, bytes] : seeds) {
    // Binary mode keeps line ends as given, and truncation drops the tail of a longer earlier
    // seed. The temporary stream closes at the end of the statement, so each file is flushed
    // before the next.
    std::ofstream(directory / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::cout << directory.string() << ": " << seeds.size() << " seeds\n";
}

}  // namespace zolt::fuzz

// Each set is built in full before its directory is written. The directory names tie a set to its
// target, so renaming one here separates the seeds from the target that reads them.
int main(int argc, char** argv) {
  using namespace zolt::fuzz;
  if (argc != 2) {
    std::cerr << "usage: make_fuzz_seeds CORPUS_DIRECTORY\n";
    return 2;
  }
  zolt::fuzz::StartReaders();
  const fs::path corpus = argv[1];
  WriteSeeds(corpus / "bigfile", ArchiveSeeds());
  WriteSeeds(corpus / "pcx_disk", PictureSeeds());
  WriteSeeds(corpus / "pcx_archive", PictureArchiveSeeds());
  WriteSeeds(corpus / "sprite", SpriteSeeds());
  WriteSeeds(corpus / "font", FontSeeds());
  WriteSeeds(corpus / "read_integer", IntegerSeeds());
  WriteSeeds(corpus / "parameter_file", ParameterFileSeeds());
  WriteSeeds(corpus / "glyph_sheet", GlyphSheetSeeds());
  return 0;
}
