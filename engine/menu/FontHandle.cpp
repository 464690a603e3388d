#include "engine/menu/FontHandle.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/core/StringUtil.h"
#include "engine/menu/LanguageName.h"
#include "engine/menu/MenuFiles.h"
#include "engine/menu/Picture.h"
#include "glyx/Paint.h"

namespace orka::tes2::menu {

FontHandle::FontHandle(std::string name, Picture* picture) : name(std::move(name)), picture(picture) {}

FontHandle::~FontHandle() { delete picture; }

bool FontHandle::drawGlyph(int, glyx::QuadRecord&) { return false; }
float FontHandle::getHeight() { return 0; }
bool FontHandle::getGlyphMetrics(int, glyx::GlyphMetrics&) { return false; }
float FontHandle::getKerning(int, int) { return 0; }

// ---- text fonts ----

bool TextFont::drawGlyph(int code, glyx::QuadRecord& record) {
  const Cell& c = glyphs[static_cast<uint8_t>(code)];
  if (picture) picture->drawRegion(record, c.u, c.v, c.u + c.w, c.v + c.h);
  return true;
}

bool TextFont::getGlyphMetrics(int code, glyx::GlyphMetrics& metrics) {
  const Cell& c = glyphs[static_cast<uint8_t>(code)];
  // A text font's cell has no baseline of its own: the whole cell stands on
  // the line, so its top is the line's top. An ascent of 0 would draw every
  // line one line height below its area, under the next row's hit area and
  // below the edit cursor.
  metrics = {0, uPerPixel != 0 ? c.w / uPerPixel : 0, 0, characterHeight, characterHeight};
  return true;
}

namespace {

// Tokens are runs of bytes above 32 as signed chars; everything else separates them.
class TokenReader {
 public:
  TokenReader(const uint8_t* bytes, size_t size) : m_at(bytes), m_end(bytes + size) {}
  bool next(std::string_view& out) {
    while (m_at != m_end && !isTokenByte(*m_at)) ++m_at;
    if (m_at == m_end) return false;
    const uint8_t* start = m_at;
    while (m_at != m_end && isTokenByte(*m_at)) ++m_at;
    out = std::string_view(reinterpret_cast<const char*>(start), static_cast<size_t>(m_at - start));
    return true;
  }
  void skipLine() {
    while (m_at != m_end && *m_at != '\n') ++m_at;
  }

 private:
  static bool isTokenByte(uint8_t b) { return static_cast<int8_t>(b) > 32; }
  const uint8_t* m_at;
  const uint8_t* m_end;
};

float decimal(std::string_view token) {
  float value = 0;
  const char* at = token.data();
  if (!token.empty() && *at == '+') ++at;
  std::from_chars(at, token.data() + token.size(), value);
  return value;
}

}  // namespace

TextFont* parseTextFont(const std::string& name, const uint8_t* bytes, size_t size, PictureMaker makePicture) {
  TokenReader in(bytes, size);
  auto* font = new TextFont(name, nullptr);
  std::string_view token, skipped;
  bool ok = true;
  while (ok && in.next(token)) {
    if (token[0] == '#') {
      in.skipLine();
    } else if (token == "Texture") {
      if (!in.next(skipped) || !in.next(token)) break;
      delete font->picture;
      font->picture = makePicture ? makePicture(std::string(token)) : createPicture(std::string(token), "", false);
      if (Picture* p = font->picture) {
        font->uPerPixel = p->imageWidth ? p->usedU / static_cast<float>(p->imageWidth) : 0;
        font->vPerPixel = p->imageHeight ? p->usedV / static_cast<float>(p->imageHeight) : 0;
      }
    } else if (token == "CharacterHeight") {
      if (!in.next(skipped) || !in.next(token)) break;
      font->characterHeight = decimal(token);
    } else if (token == "Version") {
      if (!in.next(skipped) || !in.next(token)) break;
      ok = decimal(token) == 1;
    } else if (token.size() > 2 && token[0] == '0' && token[1] == 'x') {
      if (!font->picture) {
        ok = false;
        break;
      }
      std::string_view x, y, w;
      if (!in.next(x) || !in.next(y) || !in.next(w)) break;
      in.skipLine();
      uint32_t code = 0;
      auto [end, error] = std::from_chars(token.data() + 2, token.data() + token.size(), code, 16);
      // The table has room for codes 0 to 255 only.
      if (error != std::errc() || code > 255) continue;
      font->glyphs[code] = {decimal(x) * font->uPerPixel, decimal(y) * font->vPerPixel, decimal(w) * font->uPerPixel,
                            font->characterHeight * font->vPerPixel};
    }
  }
  if (!ok) {
    delete font;
    return nullptr;
  }
  return font;
}

// ---- .dif fonts ----

bool DifFont::drawGlyph(int code, glyx::QuadRecord& record) {
  if (code < 0) code &= 0xFF;
  if (code > 0xFFFF) return false;
  auto it = data.activeGlyphs.find(static_cast<uint16_t>(code));
  if (it == data.activeGlyphs.end()) return false;
  if (code == 32) return true;
  if (!picture) return true;
  const DifGlyph& g = it->second;
  float u0 = g.x0, v0 = g.y0, u1 = g.x1, v1 = g.y1;
  if (!picture->texelCoordinates) {
    const float w = picture->textureWidth > 0 ? static_cast<float>(picture->textureWidth) : 1.0f;
    const float h = picture->textureHeight > 0 ? static_cast<float>(picture->textureHeight) : 1.0f;
    u0 /= w, u1 /= w, v0 /= h, v1 /= h;
  }
  picture->drawRegion(record, u0, v0, u1, v1);
  return true;
}

bool DifFont::getGlyphMetrics(int code, glyx::GlyphMetrics& metrics) {
  if (code < 0 || code > 0xFFFF) return false;
  auto it = data.activeGlyphs.find(static_cast<uint16_t>(code));
  if (it == data.activeGlyphs.end()) return false;
  const DifGlyph& g = it->second;
  metrics = {g.before, g.width, g.after, g.height, g.ascent};
  return true;
}

float DifFont::getKerning(int first, int second) {
  auto it = data.kerning.find({static_cast<uint16_t>(first), static_cast<uint16_t>(second)});
  return it == data.kerning.end() ? 0 : it->second;
}

namespace {

std::string baseNameOf(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.resize(dot);
  return base;
}

DifFont* loadDifFont(const std::string& name, const std::string& language) {
  DifFontData data;
  data.baseName = baseNameOf(name);
  std::vector<uint8_t> bytes;
  if (!readWholeFile("font/" + language + "/" + data.baseName + ".dif", bytes) || bytes.empty()) {
    readWholeFile("font/" + data.baseName + ".dif", bytes);
  }
  data.parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  data.setResolution(800, true);
  std::string folder;
  if (fileExists("Font/" + language + "/" + name)) {
    folder = "font/" + language + "/";
  } else if (fileExists("Font/" + name)) {
    folder = "font/";
  } else {
    return nullptr;
  }
  Picture* picture = createPicture(data.baseName + ".tga", folder, false);
  if (!picture) return nullptr;
  picture->alphaMask = true;
  return new DifFont(name, picture, std::move(data));
}

}  // namespace

FontHandle* loadFontFile(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string language = getLanguageName();
  std::string path = "Font/" + language + "/" + name;
  if (!fileExists(path)) {
    path = "Font/" + name;
    if (!fileExists(path)) return nullptr;
  }
  const size_t dot = path.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  if (equalsNoCase(extension, "font")) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return nullptr;
    return parseTextFont(name, bytes.data(), bytes.size());
  }
  if (equalsNoCase(extension, "dif")) return loadDifFont(name, language);
  return nullptr;
}

}  // namespace orka::tes2::menu
