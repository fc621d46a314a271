/*
 * Maps 24-bit colours to those a terminal offers, and turns the change from one grid to the next
 * into escape codes. Update lets two copies of the writer encode the same change, one row by row
 * and one ink by ink, and keeps the shorter text together with the copy that made it. Both ways
 * call MoveTo before Put, which sets the pen if the cell needs it. The cursor and pen fields
 * describe the terminal after the bytes appended so far, so the caller must send those bytes whole
 * and in order. Redraw puts terminal and fields into a common state, so it comes before the first
 * Update.
 */
#include "app/terminal_frame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace drizel {

namespace {

constexpr char kEscape[] = "\x1b[";
// The levels of each channel in the 256-colour palette's cube, and its grey ramp.
constexpr std::array<int32_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
// The cube's 216 entries run from 16 to 231 and the 24 greys from 232 to 255, at levels 8, 18 and
// so on to 238.
constexpr int32_t kCubeStart = 16;
constexpr int32_t kGreyStart = 232;
constexpr int32_t kGreySteps = 24;
constexpr int32_t kGreyFirst = 8;
constexpr int32_t kGreyStep = 10;
// With 16 colours: a brightness from which a cell is bright and bold, and below which faint.
constexpr int32_t kBrightFrom = 230;
constexpr int32_t kFaintBelow = 100;
// Also the distance from a colour's index to that of its bright form: green is 2, bright green 10.
constexpr int32_t kBrightColours = 8;

int32_t Channel(uint32_t rgb, int shift) {
  return static_cast<int32_t>((rgb >> shift) & 0xFF);
}

int32_t Squared(int32_t value) {
  return value * value;
}

// At most 3 * 255 * 255 = 195075, well within 32 bits.
int32_t DistanceSquared(uint32_t a, uint32_t b) {
  return Squared(Channel(a, 16) - Channel(b, 16)) + Squared(Channel(a, 8) - Channel(b, 8)) +
         Squared(Channel(a, 0) - Channel(b, 0));
}

// A tie goes to the lower level, as a later one must be strictly nearer: 115 lies 20 from both 95
// and 135 and gives step 1, the 95.
int32_t NearestCubeStep(int32_t level) {
  int32_t best = 0;
  for (int32_t i = 1; i < static_cast<int32_t>(kCubeLevels.size()); ++i) {
    if (std::abs(kCubeLevels[i] - level) < std::abs(kCubeLevels[best] - level)) best = i;
  }
  return best;
}

uint32_t Rgb(int32_t red, int32_t green, int32_t blue) {
  return static_cast<uint32_t>(red << 16 | green << 8 | blue);
}

std::string Number(int32_t value) {
  return std::to_string(value);
}

// The parameters of the SGR code that sets the ink's colour.
std::string ColourParameters(const TerminalInk& ink, TerminalColours colours) {
  switch (colours) {
    case TerminalColours::k24:
      return "38;2;" + Number(Channel(ink.colour, 16)) + ";" + Number(Channel(ink.colour, 8)) +
             ";" + Number(Channel(ink.colour, 0));
    case TerminalColours::k256:
      return "38;5;" + Number(static_cast<int32_t>(ink.colour));
    case TerminalColours::k16:
      break;
  }
  const auto index = static_cast<int32_t>(ink.colour);
  // Indexes 0 to 7 become codes 30 to 37, and 8 to 15 become 90 to 97: index 10 gives 92.
  return index < kBrightColours ? Number(30 + index) : Number(90 + index - kBrightColours);
}

// With 256 colours this is the cube's first entry, black by its levels, rather than entry 0, which
// terminals let their users recolour.
std::string BlackBackground(TerminalColours colours) {
  switch (colours) {
    case TerminalColours::k24:
      return "48;2;0;0;0";
    case TerminalColours::k256:
      return "48;5;16";
    case TerminalColours::k16:
      break;
  }
  return "40";
}

int32_t Brightest(uint32_t rgb) {
  return std::max({Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0)});
}

// Of the eight colours: each channel that holds at least half of the brightest one.
constexpr uint32_t kWhiteHue = 7;
// Red is bit 0, green bit 1 and blue bit 2, the order of the terminal's own colour numbers. For
// 0x40FF40 the brightest is 255; red and blue, doubled to 128, fall short of it, so the result is
// 2, green.
uint32_t HueOf(uint32_t rgb) {
  const int32_t brightest = Brightest(rgb);
  const auto holds = [brightest](int32_t channel) { return channel * 2 >= brightest ? 1u : 0u; };
  return holds(Channel(rgb, 16)) | holds(Channel(rgb, 8)) << 1 | holds(Channel(rgb, 0)) << 2;
}

// The cheapest of the codes that take a cursor to (column, row), all counted from 0.
std::string CursorPosition(int32_t column, int32_t row) {
  // The codes count from 1 and take a left-out number as 1, so the first column needs no column
  // number and the top left corner no number at all.
  if (column == 0) return row == 0 ? std::string(kEscape) + "H" : kEscape + Number(row + 1) + "H";
  return kEscape + Number(row + 1) + ";" + Number(column + 1) + "H";
}

// A count of 1 is left out, being the default, which saves a byte.
std::string CountedMove(int32_t count, char code) {
  return kEscape + (count == 1 ? std::string() : Number(count)) + code;
}

std::string Repeated(const std::string& text, int32_t count) {
  std::string repeated;
  for (int32_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// Must agree with the bytes AppendUtf8 writes, since HorizontalMove weighs a rewrite by these
// sizes before making it.
std::size_t Utf8Size(char32_t character) {
  if (character < 0x80) return 1;
  if (character < 0x800) return 2;
  if (character < 0x10000) return 3;
  return 4;
}

bool IsBlank(const TerminalCell& cell) {
  return cell.character == U' ';
}

// The first column of the row from which every cell of the grid is blank.
int32_t BlankFrom(const TerminalGrid& grid, int32_t row) {
  // Ends at 0 for a row wholly blank, and at grid.columns when the last cell holds a character.
  int32_t column = grid.columns;
  while (column > 0 && IsBlank(grid.At(column - 1, row))) --column;
  return column;
}

int32_t ChangesFrom(const TerminalGrid& before, const TerminalGrid& after, int32_t column,
                    int32_t row) {
  int32_t count = 0;
  for (int32_t c = column; c < after.columns; ++c)
    count += before.At(c, row) == after.At(c, row) ? 0 : 1;
  return count;
}

}  // namespace

// The counts are widened before they are multiplied, so the product is not formed in 32 bits.
TerminalGrid::TerminalGrid(int32_t columnCount, int32_t rowCount)
    : columns(columnCount),
      rows(rowCount),
      cells(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount)) {}

void TerminalGrid::Clear() {
  std::fill(cells.begin(), cells.end(), TerminalCell{});
}

// Takes the nearest cube colour and the nearest grey and keeps the closer, the cube on a tie. For
// 0x808080 the cube offers 135 in each channel, a distance of 3 * 49 = 147; the grey step is (128
// - 8 + 5) / 10 = 12, whose level is exactly 128, so the index is 232 + 12 = 244.
uint8_t PaletteIndex(uint32_t rgb) {
  const int32_t red = NearestCubeStep(Channel(rgb, 16));
  const int32_t green = NearestCubeStep(Channel(rgb, 8));
  const int32_t blue = NearestCubeStep(Channel(rgb, 0));
  const uint32_t cube = Rgb(kCubeLevels[red], kCubeLevels[green], kCubeLevels[blue]);
  const int32_t mean = (Channel(rgb, 16) + Channel(rgb, 8) + Channel(rgb, 0)) / 3;
  // Adding half a step rounds to the nearest grey. The clamp matters at the bright end: a mean of
  // 255 gives 25, past the last step, 23.
  const int32_t grey =
      std::clamp((mean - kGreyFirst + kGreyStep / 2) / kGreyStep, 0, kGreySteps - 1);
  const int32_t greyLevel = kGreyFirst + grey * kGreyStep;
  if (DistanceSquared(rgb, Rgb(greyLevel, greyLevel, greyLevel)) < DistanceSquared(rgb, cube)) {
    return static_cast<uint8_t>(kGreyStart + grey);
  }
  return static_cast<uint8_t>(kCubeStart + 36 * red + 6 * green + blue);
}

TerminalInk InkOf(uint32_t rgb, TerminalColours colours, uint32_t rainColour) {
  // The mask clears the top byte, so no such ink can equal the colour of kResetPen and be taken as
  // already set.
  if (colours == TerminalColours::k24) return {rgb & 0xFFFFFF, kPlainInk};
  if (colours == TerminalColours::k256) return {PaletteIndex(rgb), kPlainInk};
  const int32_t brightest = Brightest(rgb);
  // Other than white, the cell's own hue is ignored. With a rain of 0x00FF00, a cell of 0x60FF60
  // has hue 2 and a brightness of 255, and so becomes bold colour 10; one of 0x005000 has a
  // brightness of 80 and becomes faint colour 2.
  const uint32_t hue = HueOf(rgb) == kWhiteHue ? kWhiteHue : HueOf(rainColour);
  if (brightest >= kBrightFrom) return {hue + kBrightColours, kBoldInk};
  return {hue, brightest < kFaintBelow ? kFaintInk : kPlainInk};
}

// Either argument may be null, as for a variable that is not set. COLORTERM is asked first, since
// a terminal with 24-bit colour often has a TERM that names 256 colours.
TerminalColours ColoursOfTerminal(const char* colorTerm, const char* term) {
  if (colorTerm != nullptr &&
      (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
    return TerminalColours::k24;
  }
  if (term != nullptr && std::strstr(term, "256color") != nullptr) return TerminalColours::k256;
  return TerminalColours::k16;
}

// Switches to the alternate screen and hides the cursor; the black background comes with Redraw.
std::string EnterSequence() {
  return std::string(kEscape) + "?1049h" + kEscape + "?25l";
}

// Attributes are reset before the erase, because an erase fills with the background in force. The
// return to the main screen comes last, so that the clearing falls on the alternate one.
std::string LeaveSequence() {
  // The screen cleared first for a terminal without an alternate screen.
  return std::string(kEscape) + "0m" + kEscape + "2J" + kEscape + "H" + kEscape + "?25h" + kEscape +
         "?1049l";
}

// The first byte holds the length and the top bits, and each byte after it six bits more: U+30A2
// becomes E3 82 A2.
void AppendUtf8(char32_t character, std::string& out) {
  const auto c = static_cast<uint32_t>(character);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A space shows no foreground, so whatever pen is set will draw it.
bool TerminalWriter::PenFits(const TerminalCell& cell) const {
  return IsBlank(cell) || cell.ink == pen_;
}

// The absolute position is the price to beat, and the only choice while the cursor is unknown. A
// relative move goes to the row first, then along it with the bytes left over, and must be
// strictly shorter. From one row above and one column to the left, a line feed and the cell in
// between take 2 bytes where the pen fits and that cell is ASCII, against at least 6 for the
// position.
void TerminalWriter::MoveTo(const TerminalGrid& after, int32_t column, int32_t row,
                            std::string& out) {
  if (cursorKnown_ && cursorRow_ == row && cursorColumn_ == column) return;
  std::string best = CursorPosition(column, row);
  if (cursorKnown_) {
    std::string move = VerticalMove(row - cursorRow_);
    if (move.size() < best.size()) {
      move += HorizontalMove(after, column, row, best.size() - move.size());
      if (move.size() < best.size()) best = std::move(move);
    }
  }
  out += best;
  cursorKnown_ = true;
  cursorColumn_ = column;
  cursorRow_ = row;
}

// On a tie the counted form is taken. One row down is 1 byte as a line feed against 3; four rows
// down cost 4 bytes either way.
std::string TerminalWriter::VerticalMove(int32_t rows) const {
  if (rows == 0) return "";
  // A line feed moves straight down (the session writes without output processing) and a
  // reverse index straight up; neither scrolls, as the row moved to is on the screen.
  const std::string steps =
      rows > 0 ? std::string(static_cast<std::size_t>(rows), '\n') : Repeated("\x1bM", -rows);
  const std::string counted = CountedMove(rows > 0 ? rows : -rows, rows > 0 ? 'B' : 'A');
  return steps.size() < counted.size() ? steps : counted;
}

// Starts from cursorColumn_ even when the row has changed, because the vertical moves keep the
// column. A carriage return is a single byte, so nothing can beat it.
std::string TerminalWriter::HorizontalMove(const TerminalGrid& after, int32_t column, int32_t row,
                                           std::size_t within) const {
  if (column == cursorColumn_) return "";
  if (column == 0) return "\r";
  std::string best = kEscape + Number(column + 1) + "G";
  const auto consider = [&best](std::string move) {
    if (move.size() < best.size()) best = std::move(move);
  };
  if (column < cursorColumn_) {
    consider(std::string(static_cast<std::size_t>(cursorColumn_ - column), '\b'));
    consider(CountedMove(cursorColumn_ - column, 'D'));
  } else {
    consider(CountedMove(column - cursorColumn_, 'C'));
    // The cells in between written again as they are, where the pen draws them.
    const std::size_t limit = std::min(best.size(), within);
    std::size_t size = 0;
    bool fits = true;
    // Adds up the cost of the rewrite without building it, and gives up at the first cell that
    // needs another pen or once the limit is reached.
    for (int32_t c = cursorColumn_; c < column && fits && size < limit; ++c) {
      fits = PenFits(after.At(c, row));
      size += Utf8Size(after.At(c, row).character);
    }
    // The cells come from `after`, so this is right even over cells still waiting to be written:
    // they get their final content early.
    if (fits && size < limit) {
      best.clear();
      for (int32_t c = cursorColumn_; c < column; ++c) AppendUtf8(after.At(c, row).character, best);
    }
  }
  return best;
}

// Sends only what differs. From bold colour 10 to faint colour 2 the parameters are "22;2;32":
// bold ended, faint begun, the colour set.
void TerminalWriter::UsePen(const TerminalInk& ink, std::string& out) {
  if (ink == pen_) return;
  std::string parameters;
  if (ink.attribute != pen_.attribute) {
    // Bold and faint are both ended by one code.
    if (pen_.attribute != kPlainInk) parameters = "22";
    if (ink.attribute != kPlainInk) {
      parameters += (parameters.empty() ? "" : ";") + Number(ink.attribute);
    }
  }
  if (ink.colour != pen_.colour) {
    parameters += (parameters.empty() ? "" : ";") + ColourParameters(ink, colours_);
  }
  // There is at least one parameter here, as the inks differ in colour or attribute. An empty list
  // would mean a full reset and lose the black background.
  out += kEscape + parameters + "m";
  pen_ = ink;
}

// The cursor must already be at the cell, so MoveTo comes first. A blank leaves the pen as it was,
// which saves a colour change.
void TerminalWriter::Put(const TerminalGrid& after, int32_t column, int32_t row, std::string& out) {
  const TerminalCell& cell = after.At(column, row);
  if (!IsBlank(cell)) UsePen(cell.ink, out);
  AppendUtf8(cell.character, out);
  ++cursorColumn_;
  // A cursor past the last column waits to wrap, which terminals treat differently.
  if (cursorColumn_ >= after.columns) cursorKnown_ = false;
}

void TerminalWriter::Update(const TerminalGrid& before, const TerminalGrid& after,
                            std::string& out) {
  // Both trials must start from the same cursor and pen. The winner's state is taken over with its
  // bytes, or the next relative move would start from the wrong place.
  TerminalWriter byRows = *this;
  TerminalWriter byInks = *this;
  std::string rows, inks;
  byRows.WriteByRows(before, after, rows);
  byInks.WriteByInks(before, after, inks);
  const bool inksWin = inks.size() < rows.size();
  *this = inksWin ? byInks : byRows;
  out += inksWin ? inks : rows;
}

void TerminalWriter::WriteByInks(const TerminalGrid& before, const TerminalGrid& after,
                                 std::string& out) {
  // The changed cells, the blank ones first (they need no pen), then ink by ink in the order
  // the inks first come, each in the order of the screen.
  std::vector<TerminalInk> inks;
  // Place 0 is kept for blanks, so an ink's place is its index in `inks` plus 1.
  std::vector<std::pair<std::size_t, int32_t>> changed;  // (ink's place, cell), blank first
  for (std::size_t i = 0; i < after.cells.size(); ++i) {
    const TerminalCell& cell = after.cells[i];
    if (cell == before.cells[i]) continue;
    std::size_t place = 0;
    if (!IsBlank(cell)) {
      place =
          static_cast<std::size_t>(std::find(inks.begin(), inks.end(), cell.ink) - inks.begin());
      if (place == inks.size()) inks.push_back(cell.ink);
      ++place;
    }
    changed.emplace_back(place, static_cast<int32_t>(i));
  }
  // The sort must be stable: it compares places alone, and cells of one ink must stay in screen
  // order to keep the moves between them short.
  std::stable_sort(changed.begin(), changed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [place, index] : changed) {
    const int32_t column = index % after.columns;
    const int32_t row = index / after.columns;
    MoveTo(after, column, row, out);
    Put(after, column, row, out);
  }
}

void TerminalWriter::WriteByRows(const TerminalGrid& before, const TerminalGrid& after,
                                 std::string& out) {
  for (int32_t row = 0; row < after.rows; ++row) {
    const int32_t blankFrom = BlankFrom(after, row);
    for (int32_t column = 0; column < after.columns; ++column) {
      if (before.At(column, row) == after.At(column, row)) continue;
      // A row that ends blank where more than one cell went blank: one erase to its end,
      // which fills with the black background.
      if (column >= blankFrom && ChangesFrom(before, after, column, row) > 1) {
        MoveTo(after, column, row, out);
        // The erase leaves the cursor where it is, so the position MoveTo recorded still holds. It
        // takes 3 bytes, which is why a single blank is written as a space instead.
        out += kEscape;
        out += 'K';
        break;
      }
      MoveTo(after, column, row, out);
      Put(after, column, row, out);
    }
  }
}

void TerminalWriter::Redraw(const TerminalGrid& after, std::string& out) {
  // The black background is set before the erase so that the erase fills with it. Pens change the
  // foreground and attributes only, so it stays in force for later frames.
  out += std::string(kEscape) + "0m" + kEscape + BlackBackground(colours_) + "m" + kEscape + "2J";
  pen_ = kResetPen;
  cursorKnown_ = false;
  // Compared with a blank grid, the cells that differ are just those to draw. This relies on blank
  // cells having the default ink, since the comparison includes it.
  Update(TerminalGrid(after.columns, after.rows), after, out);
}

}  // namespace drizel
