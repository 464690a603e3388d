// The terminal text canvas: cells of 8 x 14 pixels, texts laid out so that
// none overwrites another, cut at the terminal's edges, control characters
// made harmless, everything written at once.
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "platform/window/TextCanvas.h"

namespace orka::platform {
namespace {

const std::string c_start = "\x1b[1;37;40m";
const std::string c_end = "\x1b[0m";

// What an 80 x 25 terminal receives for the calls.
std::vector<std::string> written(const std::function<void(TextCanvas&)>& calls) {
  std::vector<std::string> out;
  {
    TerminalTextCanvas canvas(80, 25, [&](const std::string& bytes) { out.push_back(bytes); });
    calls(canvas);
    EXPECT_TRUE(out.empty()) << "written before the canvas ended";
  }
  return out;
}

TEST(TerminalTextCanvas, TextsGoToTheirCells) {
  struct Case {
    int32_t x, y;
    std::string text, expected;
  };
  const Case cases[] = {
      {8, 30, "abc", "\x1b[3;2Habc"},                          // (8, 30): column 1, row 2
      {13 + 4, 30 + 4, "FPS", "\x1b[3;3HFPS"},                 // inside a cell
      {0, 0, "x", "\x1b[1;1Hx"},
      {632, 0, "left", "\x1b[1;77Hleft"},                      // past the right edge: moved left
      {-16, 14, "abcd", "\x1b[2;1Hcd"},                        // left of the screen
      {0, 14, "a\x1b[2Jb\x07\x7f", "\x1b[2;1Ha?[2Jb??"},       // no escape reaches the terminal
      {0, 350, "below", ""},                                   // row 25 is past the last
      {640, 0, "right", "\x1b[1;76Hright"},
      {0, 0, std::string(90, 'w'), "\x1b[1;1H" + std::string(80, 'w')},  // wider than the terminal: cut
      {0, -1, "above", ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> out = written([&](TextCanvas& canvas) { canvas.drawText(c.x, c.y, c.text); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c_start + c.expected + c_end) << c.x << "," << c.y;
  }
}

// The rows an 80 x 25 terminal shows for the texts, without trailing blanks.
std::vector<std::string> shown(const std::vector<TerminalText>& texts, int32_t columns = 80, int32_t rows = 25) {
  std::vector<std::string> screen(static_cast<size_t>(rows), std::string(static_cast<size_t>(columns), ' '));
  for (const PlacedText& text : layOutTerminalTexts(texts, columns, rows)) {
    std::string& row = screen[static_cast<size_t>(text.row)];
    EXPECT_EQ(row.substr(static_cast<size_t>(text.column), text.text.size()), std::string(text.text.size(), ' '))
        << "written over: " << text.text;
    row.replace(static_cast<size_t>(text.column), text.text.size(), text.text);
  }
  for (std::string& row : screen) row.erase(row.find_last_not_of(' ') + 1);
  while (!screen.empty() && screen.back().empty()) screen.pop_back();
  return screen;
}

// The statistics' own positions (the text mode's, 13 and 30 pixels on): the
// figures of one line stay apart, lines 10 or 12 pixels apart get rows of
// their own, a long gap shrinks to one blank row, and a text drawn twice at
// one place shows once.
TEST(TerminalLayout, NoTextOverwritesAnotherAndEveryLineHasItsRow) {
  const std::vector<TerminalText> texts = {
      {17, 34, "FPS: 60.0"},         {87, 34, "59.6"},           {133, 34, "(60.1, 59.0, 1.2%)"},
      {113, 34, "CollFaces: 0"},     {273, 34, "Particles: 3"},  {273, 34, "Particles: 4"},
      {17, 54, "MSF: 16.7"},         {113, 70, "CheckObjects: 0"}, {113, 90, "CheckVecs: 0"},
      {21, 130, "Allocs: 10"},       {21, 142, "Allocs calls: 20"}, {21, 154, "Calls/frame: 1"},
      {21, 166, "NumObjects: 5"},    {17, 380, "Time:  1.00 / 600.00"}, {17, 390, "NrOfPlayers: 2/32"},
  };
  const std::vector<std::string> expected = {
      "",
      "",
      "  FPS: 60.0  59.6  CollFaces: 0  (60.1, 59.0, 1.2%)  Particles: 4",
      "  MSF: 16.7",
      "",
      "              CheckObjects: 0",
      "              CheckVecs: 0",
      "",
      "  Allocs: 10",
      "  Allocs calls: 20",
      "  Calls/frame: 1",
      "  NumObjects: 5",
      "",
      "  Time:  1.00 / 600.00",
      "  NrOfPlayers: 2/32",
  };
  EXPECT_EQ(shown(texts), expected);
}

// A text that would run past the right edge moves left when it is alone on
// its row, and goes to a row of its own below when others hold the row.
TEST(TerminalLayout, WhatDoesNotFitMovesLeftOrDown) {
  const std::string line = "C:1 P:007 ms S:(20.0 p/s|2.0 kB/s|1.5) R:(10.0 p/s|1.0 kB/s|0.5)";
  const std::vector<TerminalText> texts = {
      {217, 230, line}, {417, 230, "C:19 P:000"}, {17, 242, "NumANetw. 4"}, {600, 256, "right edge"}};
  struct Where {
    int32_t column, row;
  };
  // The line ends at the right edge; the second of its pixel row goes below,
  // at its own column; the rows after follow; a text alone moves left.
  const Where expected[] = {{16, 16}, {52, 17}, {2, 18}, {70, 19}};
  const std::vector<PlacedText> placed = layOutTerminalTexts(texts, 80, 25);
  ASSERT_EQ(placed.size(), std::size(expected));
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].text, texts[i].text);
    EXPECT_EQ(placed[i].column, expected[i].column) << placed[i].text;
    EXPECT_EQ(placed[i].row, expected[i].row) << placed[i].text;
  }
  // Past the last row is cut.
  EXPECT_EQ(layOutTerminalTexts(texts, 80, 18).size(), 2u);
}

TEST(TerminalTextCanvas, FillClearsTheCoveredCells) {
  const std::vector<std::string> out =
      written([](TextCanvas& canvas) { canvas.fillRect({8, 30, 640, 350}, 0); });
  ASSERT_EQ(out.size(), 1u);
  std::string expected = c_start;
  for (int row = 3; row <= 25; ++row) expected += "\x1b[" + std::to_string(row) + ";2H" + std::string(79, ' ');
  EXPECT_EQ(out[0], expected + c_end);

  // Nothing outside the screen, nothing for an empty rectangle.
  EXPECT_EQ(written([](TextCanvas& canvas) {
              canvas.fillRect({700, 0, 900, 20}, 0);
              canvas.fillRect({10, 10, 10, 40}, 0);
            })[0],
            c_start + c_end);
}

TEST(TerminalTextCanvas, ClientAreaIsTheTerminalInPixels) {
  TerminalTextCanvas canvas(100, 40, nullptr);
  const TextRect area = canvas.clientRect();
  EXPECT_EQ(area.right, 800);
  EXPECT_EQ(area.bottom, 560);
  EXPECT_TRUE(canvas.selectFont(TextFontDesc{}));
}

// The screen writes a frame only when it changed, not more often than its
// interval, and then only the rows that changed, each whole.
TEST(TerminalScreen, WritesOnlyChangedRowsAndNotTooOften) {
  using namespace std::chrono_literals;
  std::vector<std::string> out;
  TerminalScreen::Clock::time_point now{};
  TerminalScreen screen([&](const std::string& bytes) { out.push_back(bytes); }, 250ms, [&] { return now; });
  screen.resize(20, 4);
  auto draw = [&](const std::string& first, const std::string& second) {
    ScreenTextCanvas canvas(screen);
    canvas.fillRect(canvas.clientRect(), 0);
    canvas.drawText(0, 0, first);
    canvas.drawText(8, 14, second);
  };
  draw("FPS: 60.5", "players 1/32");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], c_start + "\x1b[2J\x1b[1;1HFPS: 60.5\x1b[K\x1b[2;1H players 1/32\x1b[K" + c_end);

  // Nothing changed: nothing written until the refresh is due, then every row
  // again (something else may have written over them).
  now += 1s;
  draw("FPS: 60.5", "players 1/32");
  now += 1s;
  draw("FPS: 60.5", "players 1/32");
  EXPECT_EQ(out.size(), 1u);
  now += TerminalScreen::c_refreshInterval;
  draw("FPS: 60.5", "players 1/32");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], c_start + "\x1b[1;1HFPS: 60.5\x1b[K\x1b[2;1H players 1/32\x1b[K\x1b[3;1H\x1b[K\x1b[4;1H\x1b[K" + c_end);

  // A shorter figure leaves no digits of the longer one behind; only its row is written.
  out.clear();
  now += 1s;
  draw("FPS: 9.5", "players 1/32");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], c_start + "\x1b[1;1HFPS: 9.5\x1b[K" + c_end);

  // Changes within the interval wait; the next present after it shows the last.
  out.clear();
  now += 100ms;
  draw("FPS: 30.0", "players 2/32");
  now += 100ms;
  draw("FPS: 31.0", "players 2/32");
  EXPECT_TRUE(out.empty());
  now += 60ms;
  screen.present();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], c_start + "\x1b[1;1HFPS: 31.0\x1b[K\x1b[2;1H players 2/32\x1b[K" + c_end);

  // A new size draws everything again.
  out.clear();
  screen.resize(20, 4);
  draw("FPS: 31.0", "players 2/32");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].rfind(c_start + "\x1b[2J", 0), 0u);
}

// Rows to spare below the picture's text become the scroll region of other
// output (the log): set once, blanked, the cursor left at its bottom; later
// writes keep the log's cursor where it was; the end gives the region back.
TEST(TerminalScreen, TheRowsBelowThePictureScrollTheLog) {
  using namespace std::chrono_literals;
  std::vector<std::string> out;
  TerminalScreen::Clock::time_point now{};
  {
    TerminalScreen screen([&](const std::string& bytes) { out.push_back(bytes); }, 250ms, [&] { return now; });
    screen.resize(20, 6);
    auto draw = [&](const std::string& first) {
      ScreenTextCanvas canvas(screen);
      canvas.fillRect(canvas.clientRect(), 0);
      canvas.drawText(0, 0, first);
    };
    draw("FPS: 60.5");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c_start + "\x1b[2J\x1b[3;6r\x1b[1;1HFPS: 60.5\x1b[K\x1b[3;1H\x1b[K\x1b[4;1H\x1b[K"
                                "\x1b[5;1H\x1b[K\x1b[6;1H\x1b[K\x1b[6;1H" + c_end);
    now += 1s;
    draw("FPS: 9.5");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], "\x1b" "7" + c_start + "\x1b[1;1HFPS: 9.5\x1b[K\x1b" "8" + c_end);
    out.clear();
  }
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], "\x1b[r\x1b[6;1H");
}

}  // namespace
}  // namespace orka::platform
