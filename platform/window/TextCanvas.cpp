// The terminal text canvas, the recording canvas and the choice between them.
#include "platform/window/TextCanvas.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The part of a text that lands on the screen, control characters shown as
// '?', and its first cell; empty when nothing does.
std::string textCells(int32_t x, int32_t y, const std::string& text, int32_t columns, int32_t rows, int32_t& column,
                      int32_t& row) {
  row = cellOf(y, TerminalTextCanvas::c_cellHeight);
  column = cellOf(x, TerminalTextCanvas::c_cellWidth);
  if (row < 0 || row >= rows || column >= columns) return {};
  size_t first = 0;
  if (column < 0) {
    first = static_cast<size_t>(-column);
    column = 0;
  }
  if (first >= text.size()) return {};
  std::string shown = text.substr(first, static_cast<size_t>(columns - column));
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

std::string moveText(int32_t column, int32_t row) {
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

std::unique_ptr<TextCanvas> openTextCanvas(NativeWindow /*window*/) {
  if (!::isatty(STDOUT_FILENO)) return nullptr;
  int32_t columns = c_defaultColumns, rows = c_defaultRows;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  }
  // Redrawing every frame would send megabytes a minute to the terminal.
  static TerminalScreen s_screen(writeStandardOutput, std::chrono::milliseconds(250));
  if (columns != s_screen.columns() || rows != s_screen.rows()) s_screen.resize(columns, rows);
  return std::make_unique<ScreenTextCanvas>(s_screen);
}

TerminalScreen::TerminalScreen(Sink sink, Clock::duration interval, Now now)
    : m_sink(std::move(sink)), m_interval(interval), m_now(std::move(now)) {}

void TerminalScreen::resize(int32_t columns, int32_t rows) {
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
  std::string out = c_boldWhiteOnBlack;
  if (!m_cleared) out += "\x1b[2J";
  if (refresh || !m_cleared) m_lastRefresh = now;
  for (size_t row = 0; row < m_wanted.size(); ++row) {
    if (m_cleared && !refresh && row < m_shown.size() && m_shown[row] == m_wanted[row]) continue;
    // A changed row is written whole, so each line reads complete in a capture too.
    const std::string& line = m_wanted[row];
    const size_t last = line.find_last_not_of(' ');
    if (!m_cleared && last == std::string::npos) continue;
    out += moveText(0, static_cast<int32_t>(row));
    if (last != std::string::npos) out.append(line, 0, last + 1);
    out += "\x1b[K";  // the rest of the row blank
  }
  out += c_plain;
  m_shown = m_wanted;
  m_cleared = true;
  m_everWritten = true;
  m_lastWrite = now;
  if (m_sink) m_sink(out);
}

ScreenTextCanvas::~ScreenTextCanvas() { m_screen.present(); }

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

void ScreenTextCanvas::drawText(int32_t x, int32_t y, const std::string& text) {
  int32_t column, row;
  const std::string shown = textCells(x, y, text, m_screen.columns(), m_screen.rows(), column, row);
  if (shown.empty()) return;
  m_screen.picture()[static_cast<size_t>(row)].replace(static_cast<size_t>(column), shown.size(), shown);
}

TerminalTextCanvas::TerminalTextCanvas(int32_t columns, int32_t rows, Sink sink)
    : m_columns(std::max(columns, 1)), m_rows(std::max(rows, 1)), m_sink(std::move(sink)) {
  m_out = c_boldWhiteOnBlack;
}

TerminalTextCanvas::~TerminalTextCanvas() {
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

void TerminalTextCanvas::drawText(int32_t x, int32_t y, const std::string& text) {
  int32_t column, row;
  const std::string shown = textCells(x, y, text, m_columns, m_rows, column, row);
  if (shown.empty()) return;
  moveTo(column, row);
  m_out += shown;
}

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
