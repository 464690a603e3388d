// The terminal text canvas, the recording canvas and the choice between them.
#include "platform/window/TextCanvas.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

}  // namespace

std::unique_ptr<TextCanvas> openTextCanvas(NativeWindow /*window*/) {
  if (!::isatty(STDOUT_FILENO)) return nullptr;
  int32_t columns = c_defaultColumns, rows = c_defaultRows;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  }
  return std::make_unique<TerminalTextCanvas>(columns, rows, writeStandardOutput);
}

TerminalTextCanvas::TerminalTextCanvas(int32_t columns, int32_t rows, Sink sink)
    : m_columns(std::max(columns, 1)), m_rows(std::max(rows, 1)), m_sink(std::move(sink)) {
  m_out = c_boldWhiteOnBlack;
}

TerminalTextCanvas::~TerminalTextCanvas() {
  m_out += c_plain;
  if (m_sink) m_sink(m_out);
}

void TerminalTextCanvas::moveTo(int32_t column, int32_t row) {
  m_out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

void TerminalTextCanvas::fillRect(const TextRect& rect, uint32_t /*colour*/) {
  // Only black is ever filled: the cells are cleared to the background.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  const int32_t left = std::max(cellOf(rect.left, c_cellWidth), 0);
  const int32_t top = std::max(cellOf(rect.top, c_cellHeight), 0);
  const int32_t right = std::min(cellOf(rect.right - 1, c_cellWidth) + 1, m_columns);
  const int32_t bottom = std::min(cellOf(rect.bottom - 1, c_cellHeight) + 1, m_rows);
  if (left >= right || top >= bottom) return;
  const std::string blank(static_cast<size_t>(right - left), ' ');
  for (int32_t row = top; row < bottom; ++row) {
    moveTo(left, row);
    m_out += blank;
  }
}

void TerminalTextCanvas::drawText(int32_t x, int32_t y, const std::string& text) {
  const int32_t row = cellOf(y, c_cellHeight);
  int32_t column = cellOf(x, c_cellWidth);
  if (row < 0 || row >= m_rows || column >= m_columns) return;
  size_t first = 0;
  if (column < 0) {
    first = static_cast<size_t>(-column);
    column = 0;
  }
  if (first >= text.size()) return;
  const size_t room = static_cast<size_t>(m_columns - column);
  std::string shown = text.substr(first, room);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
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
