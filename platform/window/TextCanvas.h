#pragma once
// Plain text output for a run without a 3D display (a dedicated server): a
// canvas takes texts at pixel positions of the game window for one drawing
// call. When standard output is a terminal the terminal canvas writes them
// there in character cells of 8 x 14 pixels; without a terminal there is no
// canvas. Tests record what a canvas was asked to do. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Window.h"

namespace orka::platform {

struct TextRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// What a font asks for; a canvas that cannot honour it keeps its own font.
struct TextFontDesc {
  int32_t height = 12;
  int32_t weight = 700;  // 700: bold
  std::string face = "courier new";
};

class TextCanvas {
 public:
  virtual ~TextCanvas() = default;
  // False when the canvas cannot take the font; drawing goes on with its current one.
  virtual bool selectFont(const TextFontDesc& font) = 0;
  // 0x00RRGGBB; the background fills behind each text.
  virtual void setColours(uint32_t text, uint32_t background) = 0;
  virtual void fillRect(const TextRect& rect, uint32_t colour) = 0;
  // (x, y): top left of the text in pixels.
  virtual void drawText(int32_t x, int32_t y, const std::string& text) = 0;
  // The drawing area in pixels.
  virtual TextRect clientRect() = 0;
};

// A text a terminal canvas was given, at its pixel position.
struct TerminalText {
  int32_t x = 0, y = 0;
  std::string text;
};

// A text as a terminal shows it: its first cell and what of it fits.
struct PlacedText {
  int32_t column = 0, row = 0;
  std::string text;
};

// Where a drawing call's texts go on a terminal of that size. Cells of 8 x 14
// pixels are coarser than a font's figures, so pixel positions alone would let
// texts overwrite each other: the first text's pixel row goes to its cell's
// row, and each further pixel row to a terminal row of its own below the one
// before, with one blank row between them where their cells have any (a
// terminal has few rows to spare); the texts of a
// pixel row stand left to right at their cell's column or two cells after the
// text before, and one that would run past the right edge moves left, or to a
// row of its own below when others hold the row. A text at the position of an
// earlier one replaces it, as it would be drawn over it. What still falls
// outside the terminal is cut; control characters are shown as '?'.
std::vector<PlacedText> layOutTerminalTexts(std::vector<TerminalText> texts, int32_t columns, int32_t rows);

// A canvas for one drawing call on the window: over standard output when it
// is a terminal (through one screen for the process, which writes only what
// changed, at most four times a second), else none. The window may be null.
std::unique_ptr<TextCanvas> openTextCanvas(NativeWindow window);

// Writes to a terminal with ANSI cursor moves, bold white on black. Fills
// become cells of 8 x 14 pixels; the texts are laid out as
// layOutTerminalTexts says when the canvas ends, over what was filled.
// Control characters in texts are shown as '?', so no text can move the
// cursor or change the terminal. Everything goes to the sink at once when the
// canvas ends.
class TerminalTextCanvas final : public TextCanvas {
 public:
  static constexpr int32_t c_cellWidth = 8;
  static constexpr int32_t c_cellHeight = 14;
  using Sink = std::function<void(const std::string&)>;

  TerminalTextCanvas(int32_t columns, int32_t rows, Sink sink);
  ~TerminalTextCanvas() override;

  bool selectFont(const TextFontDesc&) override { return true; }
  void setColours(uint32_t, uint32_t) override {}
  void fillRect(const TextRect& rect, uint32_t colour) override;
  void drawText(int32_t x, int32_t y, const std::string& text) override;
  TextRect clientRect() override { return {0, 0, m_columns * c_cellWidth, m_rows * c_cellHeight}; }

 private:
  void moveTo(int32_t column, int32_t row);

  int32_t m_columns, m_rows;
  Sink m_sink;
  std::string m_out;
  std::vector<TerminalText> m_texts;
};

// What a terminal shows between drawing calls, so that only what changed is
// written, and not more often than the interval allows: a frame that changes
// while the last write is recent waits for a later present. The first present
// (and the first after a size change) clears the terminal; every few seconds
// all rows are written again, as other output may have covered them. When
// rows are left below the picture's text, they become the terminal's scroll
// region: the program's log lines scroll there, under the picture, not
// through it; the region is given back when the screen ends.
class TerminalScreen {
 public:
  using Sink = std::function<void(const std::string&)>;
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  TerminalScreen(Sink sink, Clock::duration interval, Now now = &Clock::now);
  ~TerminalScreen();
  // Rows a scroll region for other output must have at least.
  static constexpr int32_t c_minLogRows = 3;

  // A new size keeps nothing: the next present writes everything.
  void resize(int32_t columns, int32_t rows);
  // Every row is written again this often, changed or not.
  static constexpr std::chrono::seconds c_refreshInterval{5};
  int32_t columns() const { return m_columns; }
  int32_t rows() const { return m_rows; }
  // The picture the next present shows, one string of `columns` characters per row.
  std::vector<std::string>& picture() { return m_wanted; }
  void present();

 private:
  Sink m_sink;
  Clock::duration m_interval;
  Now m_now;
  int32_t m_columns = 0, m_rows = 0;
  std::vector<std::string> m_wanted, m_shown;
  bool m_cleared = false;
  bool m_everWritten = false;
  Clock::time_point m_lastWrite;
  Clock::time_point m_lastRefresh;
  // The scroll region's first row as last set; -1 none set, -2 unknown (after a resize).
  int32_t m_regionTop = -1;
};

// A canvas for one drawing call that draws into the screen's picture (the same
// cells and layout as the terminal canvas) and presents it when it ends.
class ScreenTextCanvas final : public TextCanvas {
 public:
  explicit ScreenTextCanvas(TerminalScreen& screen) : m_screen(screen) {}
  ~ScreenTextCanvas() override;

  bool selectFont(const TextFontDesc&) override { return true; }
  void setColours(uint32_t, uint32_t) override {}
  void fillRect(const TextRect& rect, uint32_t colour) override;
  void drawText(int32_t x, int32_t y, const std::string& text) override;
  TextRect clientRect() override;

 private:
  TerminalScreen& m_screen;
  std::vector<TerminalText> m_texts;
};

// Keeps every call in a log that outlives the canvas (tests).
struct TextCanvasCall {
  enum Kind { Font, Colours, Fill, Text, Closed };
  Kind kind = Text;
  int32_t x = 0, y = 0;
  std::string text;  // the text, or the font's face
  uint32_t first = 0, second = 0;  // colours; the font's height and weight
  TextRect rect;
};

class RecordingTextCanvas final : public TextCanvas {
 public:
  using Log = std::vector<TextCanvasCall>;
  explicit RecordingTextCanvas(std::shared_ptr<Log> log, TextRect client = {0, 0, 800, 600},
                               bool takesFonts = true);
  ~RecordingTextCanvas() override;

  bool selectFont(const TextFontDesc& font) override;
  void setColours(uint32_t text, uint32_t background) override;
  void fillRect(const TextRect& rect, uint32_t colour) override;
  void drawText(int32_t x, int32_t y, const std::string& text) override;
  TextRect clientRect() override { return m_client; }

 private:
  std::shared_ptr<Log> m_log;
  TextRect m_client;
  bool m_takesFonts;
};

}  // namespace orka::platform
