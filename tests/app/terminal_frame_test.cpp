/*
 * Checks the bytes that turn one grid of character cells into the next on a terminal, and the inks
 * chosen for them. The one-row cases compare the output of Update with exact bytes, so a longer
 * update fails even if it draws the right cells. The random run instead feeds the output to
 * ScreenModel and compares only the resulting screen. Both send a Redraw before the first Update,
 * because the cursor and pen left by one call are where the next one starts. The other tests cover
 * InkOf and the colour depth picked from two strings.
 */
#include "app/terminal_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace drizel {
namespace {

constexpr char32_t kWo = U'\uFF66';  // half-width katakana wo, three bytes in UTF-8
const TerminalInk kGreen{0x00FF00, kPlainInk};
// 0x60 is 96, hence the 0;96;0 in the expected pens below.
const TerminalInk kDim{0x006000, kPlainInk};

// A row of cells from a text: '.' blank, 'g' a green wo, 'd' a dim wo, 'x' a green x.
TerminalGrid Row(const std::string& text) {
  // One column for each byte of the text, in a single row; any other letter leaves its cell as the
  // grid made it.
  TerminalGrid grid(static_cast<int32_t>(text.size()), 1);
  for (int32_t c = 0; c < grid.columns; ++c) {
    if (text[c] == 'g') grid.At(c, 0) = {kWo, kGreen};
    if (text[c] == 'd') grid.At(c, 0) = {kWo, kDim};
    if (text[c] == 'x') grid.At(c, 0) = {U'x', kGreen};
  }
  return grid;
}

// The bytes of an update from `before` to `after`, after a redraw of `before`.
std::string UpdateBytes(const TerminalGrid& before, const TerminalGrid& after,
                        TerminalColours colours = TerminalColours::k24) {
  // One writer has to make both calls: the bytes of the redraw are dropped, but they decide the
  // cursor and pen that the update starts from. This is why "x..." to "xx.x" is expected as just
  // "x x", with no move and no colour code.
  TerminalWriter writer(colours);
  std::string ignored;
  writer.Redraw(before, ignored);
  std::string out;
  writer.Update(before, after, out);
  return out;
}

// The name becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct UpdateCase {
  const char* name;
  std::string before;
  std::string after;
  std::string bytes;
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
  *os << c.name;
}

class TerminalUpdate : public testing::TestWithParam<UpdateCase> {};

TEST_P(TerminalUpdate, WritesOnlyTheChangedCellsInTheFewestBytes) {
  const UpdateCase& row = GetParam();
  EXPECT_EQ(UpdateBytes(Row(row.before), Row(row.after)), row.bytes);
}

const std::string kWoBytes = "\xEF\xBD\xA6";
const std::string kGreenPen = "\x1b[38;2;0;255;0m";

// The codes count columns from 1, the texts from 0: in FarCellByColumn the last x has index 40,
// hence 41G. In OneBlankIsASpace the redraw leaves the cursor after the g, at index 2, so a
// backspace and a space blank index 1.
INSTANTIATE_TEST_SUITE_P(
    Cells, TerminalUpdate,
    testing::Values(
        UpdateCase{"Nothing", "g.g", "g.g", ""},
        UpdateCase{"FirstCell", "...", "g..", "\x1b[H" + kGreenPen + kWoBytes},
        UpdateCase{"NeighboursShareThePen", "....", ".gg.",
                   "\x1b[1;2H" + kGreenPen + kWoBytes + kWoBytes},
        UpdateCase{"BlankBetweenIsWrittenAgain", "x...", "xx.x", "x x"},
        UpdateCase{"FarCellByColumn", "x" + std::string(40, '.'), "x" + std::string(39, '.') + "x",
                   "\x1b[41Gx"},
        UpdateCase{"NewColourOnlyWhereItChanges", "gg", "dd",
                   "\x1b[H\x1b[38;2;0;96;0m" + kWoBytes + kWoBytes},
        UpdateCase{"OneBlankIsASpace", "xg.", "x..", "\b "},
        UpdateCase{"BlankToTheEndIsOneErase", "xggg", "x...", "\x1b[1;2H\x1b[K"},
        // Inks that take turns: each colour set once, the cursor moved between its cells.
        UpdateCase{"InkByInkWhereColoursTakeTurns", "......", "gdgdgd",
                   "\x1b[H" + kGreenPen + kWoBytes + "\x1b[C" + kWoBytes + "\x1b[C" + kWoBytes +
                       "\x1b[2G\x1b[38;2;0;96;0m" + kWoBytes + "\x1b[C" + kWoBytes + "\x1b[C" +
                       kWoBytes}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

// The colour in the expected ink is an RGB value for k24 but a palette number for k256 and k16.
// With 16 colours rainColour decides the hue: 0x000400 alone is a dark green, yet with the amber
// 0xFFB000 it has to give yellow, number 3.
struct InkCase {
  uint32_t rgb;
  uint32_t rainColour;
  TerminalColours colours;
  TerminalInk ink;
  std::string pen;  // the code that a writer sets it with, after a redraw
};

void PrintTo(const InkCase& c, std::ostream* os) {
  *os << "rgb " << std::hex << c.rgb;
}

class TerminalInks : public testing::TestWithParam<InkCase> {};

TEST_P(TerminalInks, TakeTheNearestColourOffered) {
  const InkCase& row = GetParam();
  const TerminalInk ink = InkOf(row.rgb, row.colours, row.rainColour);
  EXPECT_EQ(ink, row.ink);
  TerminalGrid grid(1, 1);
  grid.At(0, 0) = {U'x', ink};
  TerminalWriter writer(row.colours);
  std::string out;
  writer.Redraw(grid, out);
  // The pen must stand directly before the character, so a code sent between the two fails the
  // test.
  EXPECT_NE(out.find(row.pen + "x"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TerminalInks,
    testing::Values(
        InkCase{0x12AB34,
                0x12AB34,
                TerminalColours::k24,
                {0x12AB34, kPlainInk},
                "\x1b[38;2;18;171;52m"},
        InkCase{0x00FF00, 0x00FF00, TerminalColours::k256, {46, kPlainInk}, "\x1b[38;5;46m"},
        InkCase{0x00D700, 0x00FF00, TerminalColours::k256, {40, kPlainInk}, "\x1b[38;5;40m"},
        InkCase{0x808080, 0xFFFFFF, TerminalColours::k256, {244, kPlainInk}, "\x1b[38;5;244m"},
        // 16 colours: a head near white in green is bright white and bold, the colour itself
        // plain green, a dark tail faint green; amber is yellow, also where a dark cell has
        // lost its red.
        InkCase{0xC5FFC5, 0x00FF00, TerminalColours::k16, {15, kBoldInk}, "\x1b[1;97m"},
        InkCase{0x00D600, 0x00FF00, TerminalColours::k16, {2, kPlainInk}, "\x1b[32m"},
        InkCase{0x004000, 0x00FF00, TerminalColours::k16, {2, kFaintInk}, "\x1b[2;32m"},
        InkCase{0xD69300, 0xFFB000, TerminalColours::k16, {3, kPlainInk}, "\x1b[33m"},
        InkCase{0x000400, 0xFFB000, TerminalColours::k16, {3, kFaintInk}, "\x1b[2;33m"}));

// The first string wins when it names 24-bit colour; otherwise a "256color" name in the second
// gives k256. Null pointers are valid input for both and end in k16.
TEST(TerminalColoursOfTerminal, FollowTheEnvironment) {
  EXPECT_EQ(ColoursOfTerminal("truecolor", "xterm"), TerminalColours::k24);
  EXPECT_EQ(ColoursOfTerminal("24bit", nullptr), TerminalColours::k24);
  EXPECT_EQ(ColoursOfTerminal(nullptr, "tmux-256color"), TerminalColours::k256);
  EXPECT_EQ(ColoursOfTerminal("", "xterm"), TerminalColours::k16);
  EXPECT_EQ(ColoursOfTerminal(nullptr, nullptr), TerminalColours::k16);
}

// A terminal that knows only the codes the writer may send, as a reference to check the
// writer's bytes against: the screen it shows after them.
class ScreenModel {
 public:
  ScreenModel(int32_t columns, int32_t rows) : screen_(columns, rows) {}

  // Cursor and pen carry over from call to call, as on a real terminal. An escape sequence must be
  // whole within one call, since at() throws on one that is cut off.
  void Take(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = TakeEscape(bytes, i);
      } else if (byte == '\r' || byte == '\n' || byte == '\b') {
        // A line feed moves down and keeps the column; only a carriage return goes back to column
        // 0.
        column_ = byte == '\r' ? 0 : byte == '\b' ? column_ - 1 : column_;
        row_ += byte == '\n' ? 1 : 0;
        EXPECT_TRUE(row_ < screen_.rows && column_ >= 0) << "a move that scrolls or wraps";
        ++i;
      } else {
        i = TakeCharacter(bytes, i);
      }
    }
  }
  const TerminalGrid& Screen() const { return screen_; }

 private:
  // Takes the sequence that starts at i and returns the index just after it, where Take goes on.
  std::size_t TakeEscape(const std::string& bytes, std::size_t i) {
    if (bytes.at(i + 1) == 'M') {  // reverse index
      --row_;
      EXPECT_GE(row_, 0) << "a move that scrolls";
      return i + 2;
    }
    EXPECT_EQ(bytes.at(i + 1), '[');
    std::size_t end = i + 2;
    while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
    const std::string parameters = bytes.substr(i + 2, end - i - 2);
    std::vector<int32_t> values;
    std::size_t at = 0;
    // An empty field counts as 0 and no parameters give an empty list. For "1;2" the fields start
    // at 0 and 2, then at becomes 4, past the size of 3, and the loop ends.
    while (!parameters.empty() && at <= parameters.size()) {
      const std::size_t next = std::min(parameters.find(';', at), parameters.size());
      values.push_back(next == at ? 0 : std::stoi(parameters.substr(at, next - at)));
      at = next + 1;
    }
    // The value used when a code has no parameters: a bare H goes to the top left cell and a bare
    // C moves by one.
    const auto first = [&values](int32_t none) { return values.empty() ? none : values[0]; };
    switch (bytes.at(end)) {
      case 'H':
        row_ = first(1) - 1;
        column_ = values.size() > 1 ? values[1] - 1 : 0;
        break;
      case 'G':
        column_ = first(1) - 1;
        break;
      case 'A':
        row_ -= first(1);
        break;
      case 'B':
        row_ += first(1);
        break;
      case 'C':
        column_ += first(1);
        break;
      case 'D':
        column_ -= first(1);
        break;
      case 'K':
        // Erased cells become default cells, the same as those TakeCharacter stores for a space,
        // so both ways of blanking compare equal with the expected frame.
        for (int32_t c = column_; c < screen_.columns; ++c) screen_.At(c, row_) = TerminalCell{};
        break;
      case 'J':
        screen_.Clear();
        break;
      case 'm':
        TakePen(values);
        break;
      default:
        ADD_FAILURE() << "unexpected code " << bytes.at(end);
    }
    return end + 1;
  }

  void TakePen(const std::vector<int32_t>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      // The values after 38;2 are red, green and blue. They are skipped with k so that none is
      // read as an attribute: a green of 1 would otherwise change the pen.
      if (values[k] == 38 && values.at(k + 1) == 2) {
        pen_.colour = static_cast<uint32_t>(values.at(k + 2) << 16 | values.at(k + 3) << 8 |
                                            values.at(k + 4));
        k += 4;
      } else if (values[k] == 48) {
        // Backgrounds are not modelled; their values are only stepped over, four after 48;2 and
        // two after other forms.
        k += values.at(k + 1) == 2 ? 4 : 2;
      } else if (values[k] == 0 || values[k] == 22) {
        pen_.attribute = kPlainInk;
      } else {
        pen_.attribute = static_cast<uint8_t>(values[k]);
      }
    }
  }

  std::size_t TakeCharacter(const std::string& bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte, four for a three-byte character. EF BD A6
    // gives 0xF, then 0x3FD, then 0xFF66.
    char32_t character = size == 1 ? lead : lead & (0x3F >> (size - 1));
    for (std::size_t k = 1; k < size; ++k) character = character << 6 | (bytes.at(i + k) & 0x3F);
    EXPECT_TRUE(column_ >= 0 && column_ < screen_.columns && row_ >= 0 && row_ < screen_.rows)
        << "a character written outside the screen";
    if (column_ < screen_.columns) {
      screen_.At(column_, row_) =
          character == U' ' ? TerminalCell{} : TerminalCell{character, pen_};
    }
    // After the last column the cursor stands at screen_.columns and does not wrap, so the writer
    // must move it before the next character.
    ++column_;
    return i + size;
  }

  TerminalGrid screen_;
  // Both count from 0, so H and G subtract 1 from their parameters.
  int32_t column_ = 0;
  int32_t row_ = 0;
  TerminalInk pen_;
};

// Random frames like the rain's: most cells stay, some change character, ink or go blank.
TEST(TerminalWriterUpdate, LeavesTheScreenShowingEachFrame) {
  // A fixed seed gives the same frames in each run, so a failing turn can be repeated.
  std::mt19937 random(32);
  const TerminalInk inks[] = {kGreen, kDim, {0xC5FFC5, kPlainInk}};
  const char32_t characters[] = {kWo, U'7', U'Z'};
  TerminalGrid frame(23, 9);
  ScreenModel screen(frame.columns, frame.rows);
  TerminalWriter writer(TerminalColours::k24);
  std::string bytes;
  writer.Redraw(frame, bytes);
  screen.Take(bytes);
  for (int turn = 0; turn < 200; ++turn) {
    TerminalGrid next = frame;
    const int32_t changes = static_cast<int32_t>(random() % 40);
    for (int32_t k = 0; k < changes; ++k) {
      TerminalCell& cell = next.cells[random() % next.cells.size()];
      // About one change in four blanks its cell. The braces fix the order of the two random()
      // calls, character before ink, which keeps the sequence the same with every compiler.
      cell = random() % 4 == 0 ? TerminalCell{}
                               : TerminalCell{characters[random() % 3], inks[random() % 3]};
    }
    bytes.clear();
    writer.Update(frame, next, bytes);
    screen.Take(bytes);
    // Stops at the first wrong turn, as later updates build on a screen that is already off.
    ASSERT_EQ(screen.Screen().cells, next.cells) << "turn " << turn;
    frame = next;
  }
}

}  // namespace
}  // namespace drizel
