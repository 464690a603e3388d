#include "engine/menu/fx/DisplayFont.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2::fx {

using namespace orka::d3d8;

namespace {

constexpr VertexFormat c_screenVertexFormat = VFTransformed | VFDiffuse | VFTex0Size2;  // 1092
constexpr uint32_t c_blockVertices = Font::c_maxCharacters * 6;
// A description is a few kilobytes; anything beyond this is not one.
constexpr uint32_t c_maxDescriptionBytes = 1u << 20;

IVertexBlock* g_block = nullptr;
int g_fontCount = 0;

struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(ScreenVertex) == Font::c_vertexBytes);

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A scanf-like match, independent of the locale: blanks in the format match
// any run of blanks; %s, %d and %f skip blanks first, %c takes one character.
// Answers how many values were converted.
class LineMatcher {
 public:
  explicit LineMatcher(std::string_view line) : m_at(line.data()), m_end(line.data() + line.size()) {}
  int match(const char* format, std::string* word, int* integer, char* character, float* floats) {
    int converted = 0, floatIndex = 0;
    for (const char* f = format; *f; ++f) {
      if (isBlank(*f)) {
        skipBlanks();
      } else if (*f != '%') {
        if (m_at == m_end || *m_at != *f) return converted;
        ++m_at;
      } else {
        ++f;
        if (*f == 'c') {
          if (m_at == m_end) return converted;
          *character = *m_at++;
        } else {
          skipBlanks();
          if (m_at == m_end) return converted;
          if (*f == 's') {
            const char* start = m_at;
            while (m_at != m_end && !isBlank(*m_at)) ++m_at;
            word->assign(start, m_at);
          } else if (*f == 'd') {
            if (!number(*integer)) return converted;
          } else if (*f == 'f') {
            if (!number(floats[floatIndex++])) return converted;
          } else {
            return converted;
          }
        }
        ++converted;
      }
    }
    return converted;
  }

 private:
  void skipBlanks() {
    while (m_at != m_end && isBlank(*m_at)) ++m_at;
  }
  template <class T>
  bool number(T& out) {
    const char* start = m_at;
    if (*start == '+' && start + 1 != m_end && *(start + 1) != '-') ++start;
    auto [next, error] = std::from_chars(start, m_end, out);
    if (error != std::errc()) return false;
    m_at = next;
    return true;
  }
  const char* m_at;
  const char* m_end;
};

void createBlock() {
  if (g_block || !gRenderer) return;
  // Blocks are made inside a cluster.
  gRenderer->beginBlockCluster("DisplayFont", 0, 0, "");
  g_block = gRenderer->createVertexBlock(BUDynamic, c_screenVertexFormat, c_blockVertices);
  gRenderer->endBlockCluster();
}

}  // namespace

IVertexBlock* sharedFontVertexBlock() { return g_block; }

Font::Font() {
  ++g_fontCount;
  createBlock();
}

Font::~Font() {
  if (texture) texture->release();
  if (--g_fontCount == 0 && g_block) {
    g_block->release();
    g_block = nullptr;
  }
}

IBase* Font::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IFont ? static_cast<IFont*>(this) : nullptr;
}

void Font::parseDescription(const char* bytes, size_t size, std::string& textureName) {
  size_t at = 0;
  auto nextLine = [&](std::string_view& line) {
    const size_t start = at;
    while (at < size && bytes[at] != '\n') ++at;
    line = std::string_view(bytes + start, at - start);
    if (at < size) ++at;  // the line feed
  };
  std::string_view line;
  int value = 0;
  nextLine(line);
  LineMatcher(line).match("Texture = %s", &textureName, nullptr, nullptr, nullptr);
  int32_t* const integers[] = {&textureWidth, &textureHeight, &betweenWidth, &spaceWidth, &height};
  const char* const formats[] = {"TextureWidth = %d", "TextureHeight = %d", "BetweenWidth = %d", "SpaceWidth = %d",
                                 "Height = %d"};
  for (int i = 0; i < 5; ++i) {
    nextLine(line);
    if (LineMatcher(line).match(formats[i], nullptr, &value, nullptr, nullptr) == 1) *integers[i] = value;
  }
  nextLine(line);
  if (LineMatcher(line).match("AlphaTest = %d", nullptr, &value, nullptr, nullptr) == 1) alphaTest = value != 0;
  nextLine(line);
  if (LineMatcher(line).match("AlphaBlend = %d", nullptr, &value, nullptr, nullptr) == 1) alphaBlend = value != 0;
  nextLine(line);  // skipped
  for (Glyph& g : glyphs) g = Glyph{};
  while (at < size) {
    nextLine(line);
    char character = 0;
    float box[3] = {};
    if (LineMatcher(line).match("%c %f %f %f", nullptr, nullptr, &character, box) != 4) break;
    Glyph& g = glyphs[static_cast<uint8_t>(character)];
    g.width = box[2] - box[0] + 1;
    g.u = textureWidth > 0 ? (box[0] + 0.5f) / static_cast<float>(textureWidth) : 0;
    g.v = textureHeight > 0 ? (box[1] + 0.5f) / static_cast<float>(textureHeight) : 0;
    if (size - at < 2) break;
  }
}

bool Font::load(const std::string& fileName) {
  if (!io::g_fileManager) return false;
  io::IStream* stream = io::g_fileManager->open(fileName, 2, 0, 0);
  if (!stream) return false;
  std::vector<char> bytes(std::min(stream->bytesLeft(), c_maxDescriptionBytes));
  bytes.resize(bytes.empty() ? 0 : stream->read(bytes.data(), static_cast<uint32_t>(bytes.size())));
  stream->release();
  std::string textureName;
  parseDescription(bytes.data(), bytes.size(), textureName);
  ITexture* found = gTextureManager && !textureName.empty() ? gTextureManager->getTexture(textureName) : nullptr;
  if (!found) return false;
  if (texture) texture->release();
  texture = nullptr;
  // Only a 2D texture can be drawn from; the load still counts.
  if (found->queryInterface(IID_ITexture2D)) {
    texture = found;
  } else {
    found->release();
  }
  return true;
}

void Font::drawText(float x, float y, const char* text) {
  if (!text || !*text) return;
  createBlock();
  if (!g_block) return;
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(c_maxCharacters));
  void* data = nullptr;
  const uint32_t bytes = static_cast<uint32_t>(length) * 6 * c_vertexBytes;
  if (!g_block->lock(&data, 0, bytes) || !data) return;
  std::memset(data, 0, bytes);
  auto* out = static_cast<ScreenVertex*>(data);
  const float tw = textureWidth > 0 ? static_cast<float>(textureWidth) : 1.0f;
  const float th = textureHeight > 0 ? static_cast<float>(textureHeight) : 1.0f;
  float pen = x;
  uint32_t drawn = 0;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t code = static_cast<uint8_t>(text[i]);
    if (code == 32) {
      pen += static_cast<float>(spaceWidth) * scaleX;
      continue;
    }
    const Glyph& g = glyphs[code];
    const float right = pen + scaleX * g.width, bottom = y + static_cast<float>(height) * scaleY;
    const float uMax = g.u + g.width / tw, vMax = g.v + static_cast<float>(height) / th;
    ScreenVertex* v = out + 6 * drawn;
    v[0] = {pen, y, z, 1, colour, g.u, g.v};
    v[1] = {right, y, z, 1, colour, uMax, g.v};
    v[2] = {right, bottom, z, 1, colour, uMax, vMax};
    v[3] = v[0];
    v[4] = v[2];
    v[5] = {pen, bottom, z, 1, colour, g.u, vMax};
    ++drawn;
    pen += (g.width + static_cast<float>(betweenWidth)) * scaleX;
  }
  if (!g_block->unlock(false)) return;
  // A count of 0 would draw the whole block.
  if (drawn == 0 || !gRenderer) return;

  RenderStateCache::pushStates();
  RenderStateCache::setDepthBufferMode(D3DZB_FALSE);
  rend::setTextureStageColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  rend::setTextureStageAlphaOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  RenderStateCache::setTexture(0, texture);
  RenderStateCache::setAlphaBlendEnable(alphaBlend);
  RenderStateCache::setAlphaTestEnable(alphaTest);
  if (!alphaBlend && !alphaTest) {
    rend::setTextureStageAlphaOp(0, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
  } else if (!alphaBlend) {
    RenderStateCache::setAlphaTestFunc(D3DCMP_GREATER);
    RenderStateCache::setAlphaTestRef(127);
  } else {
    RenderStateCache::setBlendFactors(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  }
  gRenderer->setVertexBlock(g_block, 0);
  const bool drawEnable = gRenderer->getDrawEnable();
  gRenderer->setDrawEnable(true);
  gRenderer->drawPrimitive(4, 0, 2 * drawn);
  gRenderer->setDrawEnable(drawEnable);
  RenderStateCache::popStates();
}

namespace {
// Widths come from the description; keep their sums inside an int.
int saturated(double value) {
  if (!(value == value)) return 0;
  return value >= INT_MAX ? INT_MAX : value <= INT_MIN ? INT_MIN : static_cast<int>(value);
}
}  // namespace

int Font::getCharWidth(int code) {
  if (code == 32) return spaceWidth;
  return saturated(std::trunc(static_cast<double>(glyphs[static_cast<uint8_t>(code)].width)) + betweenWidth);
}

int Font::getTextWidth(const char* text) {
  double width = 0;
  for (const char* c = text; c && *c; ++c) width += getCharWidth(static_cast<uint8_t>(*c));
  return saturated(width);
}

void addFontClass(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_DisplayFont, c_displayFontClassName, &createObject<Font>});
}

}  // namespace orka::tes2::fx
