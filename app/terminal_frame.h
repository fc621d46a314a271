// The rain as a terminal shows it: a grid of character cells, each a character in an ink of
// the terminal's colours, and the escape codes that turn the screen from one such grid into
// the next with as few bytes as they allow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drizel {

// The colours a terminal offers.
enum class TerminalColours {
  k16,   // the eight colours and their bright forms; bold and faint for more steps
  k256,  // the 6 x 6 x 6 cube and the grey ramp of the 256-colour palette
  k24,   // any 0xRRGGBB
};

// Text attributes of an ink, for colours that are few.
constexpr uint8_t kPlainInk = 0;
constexpr uint8_t kBoldInk = 1;
constexpr uint8_t kFaintInk = 2;

// A foreground colour in the terminal's terms: 0xRRGGBB with 24-bit colour, a palette index
// with 256 colours, 0 to 15 with 16 (8 to 15 the bright ones); and an attribute.
struct TerminalInk {
  uint32_t colour = 0;
  uint8_t attribute = kPlainInk;
  bool operator==(const TerminalInk&) const = default;
};

// One character cell. A blank cell shows the black background; its ink is always the default.
struct TerminalCell {
  char32_t character = U' ';
  TerminalInk ink;
  bool operator==(const TerminalCell&) const = default;
};

struct TerminalGrid {
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<TerminalCell> cells;  // row by row from the top

  // A grid of blank cells.
  TerminalGrid() = default;
  TerminalGrid(int32_t columnCount, int32_t rowCount);
  TerminalCell& At(int32_t column, int32_t row) { return cells[row * columns + column]; }
  const TerminalCell& At(int32_t column, int32_t row) const {
    return cells[row * columns + column];
  }
  // Every cell blank again.
  void Clear();
};

// The ink nearest to 0xRRGGBB among the colours offered. With 16 colours the hue is that of
// `rainColour` (which dark cells lose in the rounding of their channels), or white for a cell
// near white, and the brightness picks bright and bold (the brightest), the plain colour, or
// faint.
TerminalInk InkOf(uint32_t rgb, TerminalColours colours, uint32_t rainColour);
// The palette index of the 256-colour palette nearest to 0xRRGGBB.
uint8_t PaletteIndex(uint32_t rgb);

// The colours that the environment says the terminal offers: 24-bit when COLORTERM is
// "truecolor" or "24bit", 256 when TERM names a 256-colour terminal, 16 otherwise.
TerminalColours ColoursOfTerminal(const char* colorTerm, const char* term);

// What the terminal is sent on entering the run (the alternate screen, the cursor hidden, a
// black background) and on leaving it (attributes reset, the cursor shown, the main screen).
std::string EnterSequence();
std::string LeaveSequence();

// Turns grids into escape codes, keeping what the terminal's cursor and pen are known to be
// between the frames it writes. The first frame is a Redraw.
class TerminalWriter {
 public:
  explicit TerminalWriter(TerminalColours colours) : colours_(colours) {}
  // Appends the bytes that clear the screen to black and draw every cell that is not blank.
  void Redraw(const TerminalGrid& after, std::string& out);
  // Appends the bytes that turn the screen from `before` into `after` (of the same size),
  // writing only the cells that differ: row by row, or ink by ink where the cursor's moves
  // cost less than the colours changed between neighbours.
  void Update(const TerminalGrid& before, const TerminalGrid& after, std::string& out);

 private:
  void WriteByRows(const TerminalGrid& before, const TerminalGrid& after, std::string& out);
  void WriteByInks(const TerminalGrid& before, const TerminalGrid& after, std::string& out);
  void MoveTo(const TerminalGrid& after, int32_t column, int32_t row, std::string& out);
  // The cheapest relative moves of the cursor: down or up `rows`, then along the row to
  // `column`, the latter only when under `within` bytes (else anything longer).
  std::string VerticalMove(int32_t rows) const;
  std::string HorizontalMove(const TerminalGrid& after, int32_t column, int32_t row,
                             std::size_t within) const;
  void UsePen(const TerminalInk& ink, std::string& out);
  void Put(const TerminalGrid& after, int32_t column, int32_t row, std::string& out);
  bool PenFits(const TerminalCell& cell) const;

  TerminalColours colours_;
  bool cursorKnown_ = false;
  int32_t cursorColumn_ = 0;
  int32_t cursorRow_ = 0;
  // The pen after a reset: no colour of ours, so that the first ink sets its colour.
  static constexpr TerminalInk kResetPen{0xFFFFFFFF, kPlainInk};
  TerminalInk pen_ = kResetPen;
};

// Appends the UTF-8 form of the character.
void AppendUtf8(char32_t character, std::string& out);

}  // namespace drizel
