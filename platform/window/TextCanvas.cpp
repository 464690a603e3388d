// The terminal text canvas, the recording canvas and the choice between them.
#include "platform/window/TextCanvas.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <utility>

namespace orka::platform {

namespace {

constexpr int32_t c_defaultColumns = 80;
constexpr int32_t c_defaultRows = 25;
constexpr const char* c_boldWhiteOnBlack = "\x1b[1;37;40m";
constexpr const char* c_plain = "\x1b[0m";

void writeStandardOutput(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Rounds towards minus infinity, so that a position left of or above the
// first cell does not land in it.
int32_t cellOf(int32_t pixels, int32_t cell) { return pixels >= 0 ? pixels / cell : -((-pixels + cell - 1) / cell); }

// The cells a rectangle covers on the screen; false when none.
bool fillCells(const TextRect& rect, int32_t columns, int32_t rows, int32_t& left, int32_t& top, int32_t& right,
               int32_t& bottom) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
  left = std::max(cellOf(rect.left, TerminalTextCanvas::c_cellWidth), 0);
  top = std::max(cellOf(rect.top, TerminalTextCanvas::c_cellHeight), 0);
  right = std::min(cellOf(rect.right - 1, TerminalTextCanvas::c_cellWidth) + 1, columns);
  bottom = std::min(cellOf(rect.bottom - 1, TerminalTextCanvas::c_cellHeight) + 1, rows);
  return left < right && top < bottom;
}

std::string harmless(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return text;
}

std::string moveText(int32_t column, int32_t row) {
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

std::vector<PlacedText> layOutTerminalTexts(std::vector<TerminalText> texts, int32_t columns, int32_t rows) {
  constexpr int32_t c_gap = 2;
  std::vector<TerminalText> unique;
  for (TerminalText& text : texts) {
    auto same = std::find_if(unique.begin(), unique.end(),
                             [&](const TerminalText& earlier) { return earlier.x == text.x && earlier.y == text.y; });
    if (same != unique.end())
      same->text = std::move(text.text);
    else
      unique.push_back(std::move(text));
  }
  std::stable_sort(unique.begin(), unique.end(), [](const TerminalText& a, const TerminalText& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::vector<PlacedText> placed;
  bool first = true;
  int32_t lastY = 0, lastCellRow = 0, row = 0;
  int32_t rowEnd = -1;  // the column after the row's last text; -1 while the row is empty
  for (const TerminalText& text : unique) {
    if (text.text.empty()) continue;
    const int32_t cellRow = cellOf(text.y, TerminalTextCanvas::c_cellHeight);
    if (first) {
      row = cellRow;
    } else if (text.y != lastY) {
      row += cellRow - lastCellRow > 1 ? 2 : 1;
      rowEnd = -1;
    }
    first = false;
    lastY = text.y;
    lastCellRow = cellRow;
    std::string shown = harmless(text.text);
    int32_t column = cellOf(text.x, TerminalTextCanvas::c_cellWidth);
    if (column < 0) {
      // Left of the first cell: what is there is cut.
      if (static_cast<size_t>(-column) >= shown.size()) continue;
      shown.erase(0, static_cast<size_t>(-column));
      column = 0;
    }
    const auto length = static_cast<int32_t>(std::min<size_t>(shown.size(), static_cast<size_t>(columns)));
    if (rowEnd >= 0) column = std::max(column, rowEnd + c_gap);
    if (column + length > columns) {
      if (rowEnd >= 0) {
        ++row;
        column = std::max(cellOf(text.x, TerminalTextCanvas::c_cellWidth), 0);
      }
      column = std::max(std::min(column, columns - length), 0);
    }
    shown.resize(static_cast<size_t>(length));
    if (row >= 0 && row < rows) placed.push_back({column, row, shown});
    rowEnd = column + length;
  }
  return placed;
}

std::unique_ptr<TextCanvas> openTextCanvas(NativeWindow /*window*/) {
  // A dedicated server opens the canvas every frame: what standard output is
  // never changes, and the terminal's size is read again once a second, not
  // at every opening (each a call into the kernel).
  static const bool s_terminal = ::isatty(STDOUT_FILENO) != 0;
  if (!s_terminal) return nullptr;
  static int32_t columns = c_defaultColumns, rows = c_defaultRows;
  static std::chrono::steady_clock::time_point s_sizeRead;
  const auto now = std::chrono::steady_clock::now();
  if (s_sizeRead == std::chrono::steady_clock::time_point{} || now - s_sizeRead >= std::chrono::seconds(1)) {
    s_sizeRead = now;
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      columns = size.ws_col;
      rows = size.ws_row;
    }
  }
  // Redrawing every frame would send megabytes a minute to the terminal.
  static TerminalScreen s_screen(writeStandardOutput, std::chrono::milliseconds(250));
  if (columns != s_screen.columns() || rows != s_screen.rows()) s_screen.resize(columns, rows);
  return std::make_unique<ScreenTextCanvas>(s_screen);
}

TerminalScreen::TerminalScreen(Sink sink, Clock::duration interval, Now now)
    : m_sink(std::move(sink)), m_interval(interval), m_now(std::move(now)) {}

TerminalScreen::~TerminalScreen() {
  if (m_regionTop != -1 && m_sink) m_sink("\x1b[r" + moveText(0, m_rows - 1));
}

void TerminalScreen::resize(int32_t columns, int32_t rows) {
  if (m_regionTop != -1) m_regionTop = -2;
  m_columns = std::max(columns, 1);
  m_rows = std::max(rows, 1);
  m_wanted.assign(static_cast<size_t>(m_rows), std::string(static_cast<size_t>(m_columns), ' '));
  m_shown.clear();
  m_cleared = false;
  m_everWritten = false;  // the resized terminal shows the picture at once
}

void TerminalScreen::present() {
  const Clock::time_point now = m_now();
  // Log lines on the same terminal may have covered rows that did not change:
  // now and then every row is written again.
  const bool refresh = m_cleared && now - m_lastRefresh >= c_refreshInterval;
  if (m_wanted == m_shown && m_cleared && !refresh) return;
  if (m_everWritten && now - m_lastWrite < m_interval) return;
  // The rows below the last one with text, but one, are the log's when there are enough.
  int32_t used = 0;
  for (int32_t row = 0; row < m_rows; ++row)
    if (m_wanted[static_cast<size_t>(row)].find_first_not_of(' ') != std::string::npos) used = row + 1;
  const bool region = m_rows - (used + 1) >= c_minLogRows;
  const int32_t regionTop = region ? used + 1 : -1;
  const bool regionChanged = regionTop != m_regionTop;
  std::string out;
  if (region && !regionChanged) out += "\x1b" "7";  // where the log's next line goes
  out += c_boldWhiteOnBlack;
  if (!m_cleared) out += "\x1b[2J";
  if (regionChanged)
    out += region ? "\x1b[" + std::to_string(regionTop + 1) + ';' + std::to_string(m_rows) + 'r' : std::string("\x1b[r");
  if (refresh || !m_cleared) m_lastRefresh = now;
  const size_t picture = region ? static_cast<size_t>(regionTop) : m_wanted.size();
  for (size_t row = 0; row < picture; ++row) {
    if (m_cleared && !refresh && row < m_shown.size() && m_shown[row] == m_wanted[row]) continue;
    // A changed row is written whole, so each line reads complete in a capture too.
    const std::string& line = m_wanted[row];
    const size_t last = line.find_last_not_of(' ');
    if (!m_cleared && last == std::string::npos) continue;
    out += moveText(0, static_cast<int32_t>(row));
    if (last != std::string::npos) out.append(line, 0, last + 1);
    out += "\x1b[K";  // the rest of the row blank
  }
  if (region) {
    if (regionChanged) {
      // A new region's rows are blank, and the log goes on at its bottom.
      for (int32_t row = regionTop; row < m_rows; ++row) out += moveText(0, row) + "\x1b[K";
      out += moveText(0, m_rows - 1);
    } else {
      out += "\x1b" "8";
    }
  }
  m_regionTop = regionTop;
  out += c_plain;
  m_shown = m_wanted;
  m_cleared = true;
  m_everWritten = true;
  m_lastWrite = now;
  if (m_sink) m_sink(out);
}

ScreenTextCanvas::~ScreenTextCanvas() {
  for (const PlacedText& text : layOutTerminalTexts(std::move(m_texts), m_screen.columns(), m_screen.rows()))
    m_screen.picture()[static_cast<size_t>(text.row)].replace(static_cast<size_t>(text.column), text.text.size(),
                                                              text.text);
  m_screen.present();
}

TextRect ScreenTextCanvas::clientRect() {
  return {0, 0, m_screen.columns() * TerminalTextCanvas::c_cellWidth,
          m_screen.rows() * TerminalTextCanvas::c_cellHeight};
}

void ScreenTextCanvas::fillRect(const TextRect& rect, uint32_t /*colour*/) {
  int32_t left, top, right, bottom;
  if (!fillCells(rect, m_screen.columns(), m_screen.rows(), left, top, right, bottom)) return;
  for (int32_t row = top; row < bottom; ++row)
    m_screen.picture()[static_cast<size_t>(row)].replace(static_cast<size_t>(left), static_cast<size_t>(right - left),
                                                         static_cast<size_t>(right - left), ' ');
}

void ScreenTextCanvas::drawText(int32_t x, int32_t y, const std::string& text) { m_texts.push_back({x, y, text}); }

TerminalTextCanvas::TerminalTextCanvas(int32_t columns, int32_t rows, Sink sink)
    : m_columns(std::max(columns, 1)), m_rows(std::max(rows, 1)), m_sink(std::move(sink)) {
  m_out = c_boldWhiteOnBlack;
}

TerminalTextCanvas::~TerminalTextCanvas() {
  for (const PlacedText& text : layOutTerminalTexts(std::move(m_texts), m_columns, m_rows)) {
    moveTo(text.column, text.row);
    m_out += text.text;
  }
  m_out += c_plain;
  if (m_sink) m_sink(m_out);
}

void TerminalTextCanvas::moveTo(int32_t column, int32_t row) { m_out += moveText(column, row); }

void TerminalTextCanvas::fillRect(const TextRect& rect, uint32_t /*colour*/) {
  // Only black is ever filled: the cells are cleared to the background.
  int32_t left, top, right, bottom;
  if (!fillCells(rect, m_columns, m_rows, left, top, right, bottom)) return;
  const std::string blank(static_cast<size_t>(right - left), ' ');
  for (int32_t row = top; row < bottom; ++row) {
    moveTo(left, row);
    m_out += blank;
  }
}

void TerminalTextCanvas::drawText(int32_t x, int32_t y, const std::string& text) { m_texts.push_back({x, y, text}); }

RecordingTextCanvas::RecordingTextCanvas(std::shared_ptr<Log> log, TextRect client, bool takesFonts)
    : m_log(std::move(log)), m_client(client), m_takesFonts(takesFonts) {}

RecordingTextCanvas::~RecordingTextCanvas() {
  TextCanvasCall call;
  call.kind = TextCanvasCall::Closed;
  m_log->push_back(call);
}

bool RecordingTextCanvas::selectFont(const TextFontDesc& font) {
  TextCanvasCall call;
  call.kind = TextCanvasCall::Font;
  call.text = font.face;
  call.first = static_cast<uint32_t>(font.height);
  call.second = static_cast<uint32_t>(font.weight);
  m_log->push_back(call);
  return m_takesFonts;
}

void RecordingTextCanvas::setColours(uint32_t text, uint32_t background) {
  TextCanvasCall call;
  call.kind = TextCanvasCall::Colours;
  call.first = text;
  call.second = background;
  m_log->push_back(call);
}

void RecordingTextCanvas::fillRect(const TextRect& rect, uint32_t colour) {
  TextCanvasCall call;
  call.kind = TextCanvasCall::Fill;
  call.rect = rect;
  call.first = colour;
  m_log->push_back(call);
}

void RecordingTextCanvas::drawText(int32_t x, int32_t y, const std::string& text) {
  TextCanvasCall call;
  call.kind = TextCanvasCall::Text;
  call.x = x;
  call.y = y;
  call.text = text;
  m_log->push_back(call);
}

}  // namespace orka::platform
