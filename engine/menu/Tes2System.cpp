#include "engine/menu/Tes2System.h"

#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoGlobals.h"
#include "engine/menu/FontHandle.h"
#include "engine/menu/MenuFiles.h"
#include "engine/menu/Picture.h"
#include "engine/menu/QuadBatch.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/RenderStateCache.h"
#include "glyx/IStream.h"
#include "glyx/IndexPointer.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2::menu {

using namespace orka::d3d8;

ORKA_GLYX_DEFINE_CLASS_DESCRIBED(Tes2System, glyx::System, "orka::tes2::menu::Tes2System", nullptr)

float repeatStart = 3.0f;
float repeatRate = 10.0f;

std::map<std::string, FontHandle*>& globalFontCache() {
  static auto* cache = new std::map<std::string, FontHandle*>();
  return *cache;
}

namespace {

constexpr float c_designWidth = 800, c_designHeight = 600;

struct InputRow {
  int input;
  int button;
  bool repeats;
};

// In the order they are processed; Cancel and Back each keep a timer.
constexpr InputRow c_inputRows[Tes2System::c_mappedInputs] = {
    {io::c_GIOk, glyx::Select, false},
    {io::c_GIEnter, glyx::Enter, true},
    {io::c_GITab, glyx::Tab, true},
    {io::c_GICancel, glyx::Back, true},
    {io::c_GIUp, glyx::Upwards, true},
    {io::c_GIDown, glyx::Downwards, true},
    {io::c_GIPageUp, glyx::PageUp, true},
    {io::c_GIPageDown, glyx::PageDown, true},
    {io::c_GIMouseWheelUp, glyx::ScrollUp, true},
    {io::c_GIMouseWheelDown, glyx::ScrollDown, true},
    {io::c_GILeft, glyx::Leftwards, true},
    {io::c_GIRight, glyx::Rightwards, true},
    {io::c_GIDelete, glyx::Delete, true},
    {io::c_GIBack, glyx::Back, true},
    {io::c_GIInGameMenu, glyx::Start, false},
};

int truncated(float value) {
  if (!(value > INT_MIN) || value >= 2147483520.0f) return value > 0 ? INT_MAX : INT_MIN;
  return static_cast<int>(value);
}

// Writes go to the file, reads of position and seeks act on it.
class FileCacheOStream final : public glyx::OStream {
 public:
  explicit FileCacheOStream(io::IStream* stream) : m_stream(stream) {}
  ~FileCacheOStream() override { m_stream->release(); }
  int write(const void* bytes, int size) override {
    return size > 0 ? static_cast<int>(m_stream->write(bytes, static_cast<uint32_t>(size))) : 0;
  }
  int tell() override { return static_cast<int>(m_stream->tell()); }
  bool seek(int position) override { return position >= 0 && m_stream->seek(io::SOBegin, position); }

 private:
  io::IStream* m_stream;
};

// Every state the system's fonts leave behind in the caches: drop this
// system's reference and destroy fonts only the process-wide cache holds.
void dropFonts(std::map<std::string, FontHandle*>& fonts) {
  auto& global = globalFontCache();
  for (auto& [name, font] : fonts) {
    if (--font->count > 1) continue;
    for (auto it = global.begin(); it != global.end(); ++it) {
      if (it->second == font) {
        global.erase(it);
        break;
      }
    }
    delete font;
  }
  fonts.clear();
}

}  // namespace

Tes2System::Tes2System(float width, float height) : glyx::System(width, height) {}

Tes2System::~Tes2System() {
  if (m_textSource) m_textSource->release();
  if (m_renderView) m_renderView->release();
  // A system destroyed without shutdown still gives its pictures and fonts back.
  while (Picture* p = m_pictures) {
    m_pictures = p->next;
    delete p;
  }
  dropFonts(m_fontCache);
}

glyx::ClassInfo* Tes2System::getPointerClass() const { return &glyx::DynamicIndexPointer::staticClassInfo(); }

bool Tes2System::init() {
  const bool result = glyx::System::init();
  loadFont("Kestal.font");
  if (m_renderView) m_renderView->release();
  m_renderView = nullptr;
  if (g_classManager) {
    m_renderView = static_cast<IRenderView*>(g_classManager->createInstance(CLSID_RenderView, IID_IRenderView, nullptr));
  }
  for (io::GameInputState& state : m_inputStates) state = io::GameInputState();
  for (auto& slot : m_repeatTimers)
    for (float& t : slot) t = 0;
  return result;
}

bool Tes2System::shutdown() {
  const bool result = glyx::System::shutdown();
  while (Picture* p = m_pictures) {
    m_pictures = p->next;
    delete p;
  }
  dropFonts(m_fontCache);
  return result;
}

void Tes2System::setSize(float width, float height) {
  quadBatch().setDefaultFilter(width == c_designWidth && height == c_designHeight);
}

bool Tes2System::update(float timeStep) { return glyx::System::update(timeStep > 1.0f ? 0.0f : timeStep); }

glyx::IStream* Tes2System::openFile(const char* name) {
  if (!name) return nullptr;
  const std::string path = std::string("menu/") + name;
  if (!fileExists(path)) return nullptr;
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return nullptr;
  return new glyx::MemoryIStream(std::move(bytes));
}

glyx::OStream* Tes2System::createFile(const char* name) {
  if (!name || !io::g_fileManager) return nullptr;
  io::IStream* stream = io::g_fileManager->open(std::string("menu/") + name, 3, 2, 0);
  return stream ? new FileCacheOStream(stream) : nullptr;
}

FontHandle* Tes2System::fontOf(glyx::FontHandle font) {
  if (font) return static_cast<FontHandle*>(font);
  return m_fontCache.empty() ? nullptr : m_fontCache.begin()->second;
}

bool Tes2System::drawGlyph(int code, glyx::FontHandle font, glyx::QuadRecord& record) {
  FontHandle* f = fontOf(font);
  return f && f->drawGlyph(code, record);
}

bool Tes2System::getGlyphMetrics(int code, glyx::FontHandle font, glyx::GlyphMetrics& metrics) {
  FontHandle* f = fontOf(font);
  return f && f->getGlyphMetrics(code, metrics);
}

float Tes2System::getKerning(int first, int second, glyx::FontHandle font) {
  FontHandle* f = fontOf(font);
  return f ? f->getKerning(first, second) : 0;
}

float Tes2System::getFontHeight(glyx::FontHandle font) {
  FontHandle* f = fontOf(font);
  return f ? f->getHeight() : 0;
}

float Tes2System::getFontScale(glyx::FontHandle font) {
  FontHandle* f = fontOf(font);
  return f ? f->getScale() : 1;
}

glyx::FontHandle Tes2System::loadFont(const char* name) {
  if (!name) return nullptr;
  auto own = m_fontCache.find(name);
  if (own != m_fontCache.end()) return own->second;
  auto& global = globalFontCache();
  auto shared = global.find(name);
  if (shared != global.end()) {
    m_fontCache[name] = shared->second;
    ++shared->second->count;
    return shared->second;
  }
  // Grey font images load as colour, in the depth the renderer prefers.
  if (gTextureManager) {
    const bool prefer16 = gRenderer && gRenderer->getForce16BitTextures();
    gTextureManager->setFormatOverride(TF_L_8, prefer16 ? TF_RGB_565 : TF_RGB_888);
  }
  FontHandle* font = loadFontFile(name);
  if (gTextureManager) gTextureManager->clearFormatOverrides();
  if (!font) return nullptr;
  m_fontCache[name] = font;
  global[name] = font;
  font->count = 2;
  return font;
}

const char* Tes2System::getFontName(glyx::FontHandle font) {
  return font ? static_cast<FontHandle*>(font)->name.c_str() : nullptr;
}

bool Tes2System::drawPicture(glyx::PictureHandle picture, glyx::QuadRecord& record) {
  return menu::drawPicture(static_cast<Picture*>(picture), record);
}

glyx::PictureHandle Tes2System::loadPicture(const char* name) {
  if (!name) return nullptr;
  for (Picture* p = m_pictures; p; p = p->next) {
    if (equalsNoCase(p->name, name)) return p;
  }
  Picture* picture = createPicture(name, "Menu/Texture/", lazyPictureLoading);
  if (!picture) return nullptr;
  picture->group = pictureGroup;
  picture->next = m_pictures;
  m_pictures = picture;
  return picture;
}

const char* Tes2System::getPictureName(glyx::PictureHandle picture) {
  return picture ? static_cast<Picture*>(picture)->name.c_str() : nullptr;
}

float Tes2System::getPictureWidth(glyx::PictureHandle picture) {
  return picture ? static_cast<float>(static_cast<Picture*>(picture)->imageWidth) : 0;
}

float Tes2System::getPictureHeight(glyx::PictureHandle picture) {
  return picture ? static_cast<float>(static_cast<Picture*>(picture)->imageHeight) : 0;
}

void Tes2System::beginPaint() {
  RenderStateCache::pushStates();
  RenderStateCache::setCullMode(D3DCULL_NONE);
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setDepthBufferMode(D3DZB_FALSE);
  RenderStateCache::setDepthWriteEnable(false);
  RenderStateCache::setTextureAddressModes(0, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
  if (m_renderView) {
    m_renderView->setCameraMatrix(Mat4::identity());
    RenderStateCache::setViewMatrix(m_renderView->getViewMatrix());
    m_renderView->setProjectionType(1);
    m_renderView->setNear(0.01f);
    m_renderView->setFar(1.0f - 0.01f);  // the view keeps the distance between the planes
    m_renderView->setOrthoWidth(c_designWidth);
    m_renderView->setOrthoHeight(c_designHeight);
    RenderStateCache::setProjectionMatrix(m_renderView->getProjectionMatrix());
  }
  // Rotated half a turn about x, then moved 0.02 back: (x, y, z) -> (x, -y, 0.02 - z).
  Mat4 world = Mat4::identity();
  world.at(1, 1) = -1;
  world.at(2, 2) = -1;
  world.at(3, 2) = 0.02f;
  RenderStateCache::setWorldMatrix(world);
  RenderStateCache::lockStates();
  QuadBatch& batch = quadBatch();
  batch.resetForPaint();
  batch.applyState();
}

void Tes2System::endPaint() {
  quadBatch().flush();
  RenderStateCache::unlockStates();
  markGuiStatesChanged();
  RenderStateCache::popStates();
}

bool Tes2System::preUpdate(float timeStep) {
  for (int s = 0; s < c_slots; ++s) {
    const io::GameInputState& state = m_inputStates[s];
    for (int r = 0; r < c_mappedInputs; ++r) {
      const InputRow& row = c_inputRows[r];
      float& t = m_repeatTimers[s][r];
      const bool pressed = (state.inputMask >> row.input & 1u) != 0 && state.values[row.input] > 0.5f;
      if (pressed && t == 0) {
        t = 1;
        raiseButtonPress(row.button, s + 1, 1);
      } else if (pressed && row.repeats) {
        const float old = t;
        t += repeatRate * timeStep;
        const float whole = std::trunc(t);
        if (whole > repeatStart && whole != std::trunc(old)) {
          raiseButtonPress(row.button, s + 1, truncated(t - (repeatStart - 1)));
        }
      } else if (!pressed && t != 0) {
        t = 0;
        raiseButtonRelease(row.button, s + 1);
      }
    }
  }
  return true;
}

void Tes2System::setInputState(const io::GameInputState& state, int slot) {
  if (slot < 0 || slot >= c_slots) return;
  m_inputStates[slot] = state;
}

void Tes2System::unloadPictureGroup(int32_t group) {
  for (Picture* p = m_pictures; p; p = p->next) {
    if (p->group != group || !p->texture) continue;
    p->releaseTexture();
    if (gTextureManager) gTextureManager->unload(p->path);
  }
}

void Tes2System::stopNodes() {
  if (getRoot()) getRoot()->stopChain();
}

void Tes2System::notifyFontsChanged() {
  glyx::sendFontsChanged(*this, getRootLink(), getArea(), getOwnState());
}

std::u16string Tes2System::getLocalizedString(int32_t index) {
  return m_textSource ? m_textSource->getText(index) : std::u16string();
}

void Tes2System::setTextSource(ITextSource* source) {
  if (source) source->addRef();
  if (m_textSource) m_textSource->release();
  m_textSource = source;
}

}  // namespace orka::tes2::menu
