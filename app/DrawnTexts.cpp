#include "app/DrawnTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Debug.h"

namespace orka::ks {

namespace {

// Whether any corner of the quad can be seen.
bool visible(const glyx::QuadRecord& record) {
  for (const glyx::Corner& corner : record.corners)
    if (corner.alpha > 0.01f) return true;
  return false;
}

void appendUtf8(std::string& out, char16_t unit) {
  if (unit < 0x80) {
    out.push_back(static_cast<char>(unit));
  } else if (unit < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
    out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
    out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
  }
}

}  // namespace

std::unique_ptr<DrawnTextRecorder> DrawnTextRecorder::fromEnvironment() {
  const char* file = std::getenv("KESTAL_DRAWN_TEXTS");
  if (!file || !*file) return nullptr;
  auto recorder = std::make_unique<DrawnTextRecorder>(file);
  if (!recorder->ok()) {
    ORKA_LOG(tes2::DTWarning) << "Cannot write the drawn texts to " << file;
    return nullptr;
  }
  ORKA_LOG(tes2::DTLog) << "Drawn texts go to " << file;
  return recorder;
}

DrawnTextRecorder::DrawnTextRecorder(const std::string& file) : m_file(std::fopen(file.c_str(), "w")) {}

DrawnTextRecorder::~DrawnTextRecorder() {
  finishText();
  if (m_file) std::fclose(m_file);
}

void DrawnTextRecorder::glyphDrawn(int character, glyx::FontHandle font, int index, const glyx::QuadRecord& record) {
  if (!visible(record)) return;
  // An outline or a second font draws the same character again at its place.
  if (index == m_lastIndex && character == m_lastCharacter) return;
  const float top = record.corners[0].y;
  const float height = std::fabs(record.corners[3].y - record.corners[0].y);
  // Each text starts again at its first character; a glyph of another font,
  // or one on another line, begins another.
  if (font != m_font || index <= m_lastIndex || std::fabs(top - m_lineTop) > std::max(2.0f, height * 0.5f)) {
    finishText();
    m_font = font;
    m_lineTop = top;
  } else if (index > m_lastIndex + 1) {
    // Skipped characters (a line break) part the words.
    m_text.push_back(u' ');
  }
  m_lastIndex = index;
  m_lastCharacter = character;
  m_text.push_back(static_cast<char16_t>(character));
}

void DrawnTextRecorder::finishText() {
  std::u16string text;
  text.swap(m_text);
  m_lastIndex = -1;
  m_lastCharacter = 0;
  while (!text.empty() && text.back() == u' ') text.pop_back();
  const size_t first = text.find_first_not_of(u' ');
  if (!m_file || first == std::u16string::npos || m_written.size() >= c_maxTexts) return;
  text.erase(0, first);
  if (!m_written.insert(text).second) return;
  std::string line;
  for (char16_t unit : text) appendUtf8(line, unit == u'\n' ? u' ' : unit);
  line.push_back('\n');
  std::fputs(line.c_str(), m_file);
  std::fflush(m_file);
}

}  // namespace orka::ks
