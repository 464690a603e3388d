#include "engine/menu/DifFontData.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace orka::tes2::menu {

float fontMetricScale640 = 0.95f;
float fontMetricScale1024 = 1.25f;
float fontMetricScale1152 = 1.5f;
float fontMetricScale1280 = 1.5f;

namespace {

constexpr size_t c_displayNameLength = 32;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whitespace-separated words and numbers, read as a text stream reads them;
// after one failed read nothing more is read.
class WordReader {
 public:
  WordReader(const char* text, size_t size) : m_at(text), m_end(text + size) {}
  bool failed() const { return m_failed; }
  bool atEnd() {
    skipSpace();
    return m_at == m_end;
  }
  bool word(std::string_view& out) {
    skipSpace();
    if (m_failed || m_at == m_end) return fail();
    const char* start = m_at;
    while (m_at != m_end && !isSpace(*m_at)) ++m_at;
    out = std::string_view(start, static_cast<size_t>(m_at - start));
    return true;
  }
  template <class T>
  bool number(T& out) {
    skipSpace();
    if (m_failed || m_at == m_end) return fail();
    const char* start = m_at;
    if constexpr (std::is_floating_point_v<T>) {
      if (*start == '+') ++start;
    }
    auto [next, error] = std::from_chars(start, m_end, out);
    if (error != std::errc()) return fail();
    m_at = next;
    return true;
  }
  // The rest of the line after white space (line ends included); more than
  // `limit` characters store the first `limit` and fail, as a bounded line read does.
  bool restOfLine(std::string& out, size_t limit) {
    skipSpace();
    if (m_failed || m_at == m_end) return fail();
    const char* start = m_at;
    while (m_at != m_end && *m_at != '\n') ++m_at;
    const size_t length = static_cast<size_t>(m_at - start);
    out.assign(start, std::min(length, limit));
    if (length > limit) return fail();
    if (m_at != m_end) ++m_at;
    return true;
  }

 private:
  void skipSpace() {
    while (m_at != m_end && isSpace(*m_at)) ++m_at;
  }
  bool fail() {
    m_failed = true;
    return false;
  }
  const char* m_at;
  const char* m_end;
  bool m_failed = false;
};

bool readCode(WordReader& in, uint16_t& out) {
  uint32_t value = 0;
  if (!in.number(value) || value > 0xFFFF) return false;
  out = static_cast<uint16_t>(value);
  return true;
}

bool readHeader(WordReader& in, DifFontData& data) {
  if (!in.number(data.version)) return false;
  if (!in.restOfLine(data.displayName, c_displayNameLength)) return false;
  if (!in.number(data.headerValueA)) return false;
  if (data.version >= 2) {
    if (!in.number(data.headerValueB)) return false;
  } else {
    data.headerValueB = data.headerValueA;
  }
  return in.number(data.height);
}

// Counts come from the file: entries are read only while the file has them.
bool readKerning(WordReader& in, DifFontData& data) {
  uint32_t count = 0;
  if (!in.number(count)) return false;
  for (uint32_t i = 0; i < count && !in.atEnd(); ++i) {
    uint16_t first = 0, second = 0;
    float amount = 0;
    if (!readCode(in, first) || !readCode(in, second) || !in.number(amount)) return false;
    data.kerning.emplace(std::make_pair(first, second), amount);
  }
  return true;
}

bool readGlyphs(WordReader& in, DifFontData& data) {
  uint32_t count = 0;
  if (!in.number(count)) return false;
  for (uint32_t i = 0; i < count && !in.atEnd(); ++i) {
    DifGlyph g;
    int32_t ascent = 0;
    uint32_t box[4] = {};
    if (!readCode(in, g.code) || !in.number(g.before) || !in.number(g.width) || !in.number(g.after) ||
        !in.number(ascent) || !in.number(box[0]) || !in.number(box[1]) || !in.number(box[2]) ||
        !in.number(box[3])) {
      return false;
    }
    g.ascent = static_cast<float>(ascent);
    g.x0 = static_cast<uint16_t>(box[0]), g.y0 = static_cast<uint16_t>(box[1]);
    g.x1 = static_cast<uint16_t>(box[2]), g.y1 = static_cast<uint16_t>(box[3]);
    g.height = static_cast<float>(g.y1 - g.y0);
    data.sourceGlyphs.emplace(g.code, g);
  }
  return true;
}

struct ResolutionClass {
  uint8_t id;
  float* multiplier;  // none: metrics stay as read
  float backFactor;
};

ResolutionClass classOf(int& width) {
  switch (width) {
    case 640: return {1, &fontMetricScale640, 1.25f};
    case 1024: return {3, &fontMetricScale1024, 0.78125f};
    case 1152: return {4, &fontMetricScale1152, 0.6944444f};
    case 1280: return {5, &fontMetricScale1280, 0.625f};
    case 1600: return {6, nullptr, 1};
    case 1920: return {7, &fontMetricScale1152, 0.6944444f};
    case 2048: return {8, &fontMetricScale1152, 0.6944444f};
    default: width = 800; return {2, nullptr, 1};
  }
}

}  // namespace

float roundMetric(float value) {
  const float whole = std::floor(value);
  return std::fmod(value, 1.0f) >= 0.5f ? whole + 1 : whole;
}

void DifFontData::parse(const char* text, size_t size) {
  WordReader in(text, size);
  std::string_view word;
  while (in.word(word)) {
    bool ok = true;
    if (word == "header") {
      ok = readHeader(in, *this);
    } else if (word == "kerning") {
      ok = readKerning(in, *this);
    } else if (word == "glyphs") {
      ok = readGlyphs(in, *this);
    }
    if (!ok) break;
  }
}

void DifFontData::setResolution(int width, bool force) {
  const ResolutionClass c = classOf(width);
  if (!force && c.id == resolutionClass) return;
  resolutionClass = c.id;
  scale = static_cast<float>(width) * 0.00125f;
  activeGlyphs.clear();
  for (const auto& [code, source] : sourceGlyphs) {
    DifGlyph g = source;
    if (c.multiplier) {
      const float m = *c.multiplier, b = c.backFactor;
      g.before = roundMetric(source.before * m) * b;
      g.width = roundMetric(source.width * m) * b;
      g.after = roundMetric(source.after * m) * b;
      g.ascent = roundMetric(source.ascent * m) * b;
      const float box = static_cast<float>(source.y1 - source.y0);
      g.height = roundMetric(box * m) * b;
      if (g.height == 0) g.height = box;
    }
    activeGlyphs.emplace(code, g);
  }
}

}  // namespace orka::tes2::menu
