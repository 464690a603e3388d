#include "engine/rend/TextureManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/io/ICacheManager.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamUtil.h"
#include "engine/rend/AverageMipmapScaleFilter.h"
#include "engine/rend/ContentChecksum.h"
#include "engine/rend/IRenderer.h"

namespace orka::tes2 {

ITextureManager* gTextureManager = nullptr;

namespace {

constexpr const char* c_defaultKey = "texture/defaultTexture";
// Beyond the mipmap bits, a pre-cache entry says how a picture that is no power of two in size
// was taken: the menus pad theirs, and without the policy the next start could not load them.
constexpr uint32_t c_preCachePadded = 4, c_preCacheUnpadded = 8;
constexpr const char* c_preCacheFile = "texturePreCache.dat";
// Longest key a pre-cache file may hold.
constexpr int32_t c_maxKeyLength = 4096;

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool equalsNoCase(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

std::string extensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return name.substr(dot + 1);
}

// Restores a setting when the scope ends.
template <class T>
struct Restore {
  T& ref;
  T saved;
  explicit Restore(T& r) : ref(r), saved(r) {}
  ~Restore() { ref = saved; }
};

io::IStream* openFile(const std::string& path, bool write) {
  if (!io::g_fileManager) return nullptr;
  return write ? io::g_fileManager->open(path, 0, 2, 0) : io::g_fileManager->open(path, 2, 0, 0);
}

}  // namespace

TextureManager::TextureManager() {
  IBase* filter = nullptr;
  ClassId defaultClass = 0;
  if (g_classManager) {
    filter = g_classManager->getDefaultClass(IID_IScaleFilter, defaultClass)
                 ? g_classManager->createInstance(defaultClass, IID_IScaleFilter, nullptr)
                 : g_classManager->createInstance(CLSID_AverageMipmapScaleFilter, IID_IScaleFilter, nullptr);
  }
  m_filter = filter ? static_cast<IScaleFilter*>(filter) : new AverageMipmapScaleFilter();
  if (!gTextureManager) gTextureManager = this;
}

TextureManager::~TextureManager() {
  unloadAll();
  for (ITextureHandler* h : m_handlers) h->release();
  if (m_filter) m_filter->release();
  if (gTextureManager == this) gTextureManager = nullptr;
}

IBase* TextureManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ITextureManager) return static_cast<ITextureManager*>(this);
  if (iid == 0x3c7b54ff) return static_cast<io::IFileChangeListener*>(this);
  return nullptr;
}

std::string TextureManager::keyOf(const std::string& name) {
  std::string ext = extensionOf(name);
  std::string key = ext.empty() && (name.empty() || name.back() != '.') ? name : name.substr(0, name.rfind('.'));
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

int32_t TextureManager::getSkipMipmaps() {
  if (!m_skipEnabled) return 0;
  return m_skipOverride != -1 ? m_skipOverride : m_skipMipmaps;
}

void TextureManager::setMipmapFilter(IScaleFilter* filter) {
  if (filter) filter->addRef();
  if (m_filter) m_filter->release();
  m_filter = filter;
}

bool TextureManager::getFormatOverride(TextureFormat from, TextureFormat& to) {
  auto it = m_formatOverrides.find(from);
  if (it == m_formatOverrides.end()) return false;
  to = it->second;
  return true;
}

bool TextureManager::setSkipMipmapsEnabled(bool on) {
  bool previous = m_skipEnabled;
  m_skipEnabled = on;
  return previous;
}

bool TextureManager::setPreCacheRecording(bool on) {
  bool previous = m_preCacheRecording;
  m_preCacheRecording = on;
  return previous;
}

void TextureManager::addAlternativePath(const std::string& path) {
  if (!m_alternativePathsLocked) m_alternativePaths.push_back(path);
}

void TextureManager::addHandler(ITextureHandler* handler) {
  if (!handler) return;
  handler->addRef();
  m_handlers.push_back(handler);
  m_extensions.insert(upper(handler->getExtension()));
}

void TextureManager::removeHandler(ITextureHandler* handler) {
  auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
  if (it == m_handlers.end()) return;
  m_handlers.erase(it);
  m_extensions.clear();
  for (ITextureHandler* h : m_handlers) m_extensions.insert(upper(h->getExtension()));
  handler->release();
}

ITextureHandler* TextureManager::getHandler(const std::string& extension) {
  for (ITextureHandler* h : m_handlers) {
    if (equalsNoCase(h->getExtension(), extension)) return h;
  }
  return nullptr;
}

ITextureHandler* TextureManager::findHandlerFor(const std::string& extension) {
  std::string wanted = upper(extension);
  if (wanted.empty()) return nullptr;
  for (ITextureHandler* h : m_handlers) {
    if (h->getExtension().find(wanted) != std::string::npos) return h;
  }
  return nullptr;
}

bool TextureManager::fileExists(const std::string& name) {
  if (!io::g_fileManager) return false;
  std::string key = keyOf(name);
  for (const std::string& ext : m_extensions) {
    if (io::g_fileManager->exists(key + "." + ext)) return true;
  }
  return false;
}

ITexture* TextureManager::loadFromDeviceCache(const std::string& key) {
  if (!io::g_cacheManager || !gRenderer || !io::g_cacheManager->cacheFileExists(key)) return nullptr;
  io::IAsyncStream* file = io::g_cacheManager->openCacheFile(key);
  if (!file) return nullptr;
  ITexture* texture = nullptr;
  if (auto* stream = static_cast<io::IStream*>(file->queryInterface(io::IID_IStream)))
    texture = gRenderer->loadTexture(stream, key);
  file->release();
  return texture;
}

ITexture* TextureManager::getTexture(const std::string& name) {
  if (m_loadingDisabled) return nullptr;
  std::string key = keyOf(name), extension = extensionOf(name);
  if (key.empty()) return nullptr;
  auto it = m_cache.find(key);
  if (it != m_cache.end() && it->second) {
    it->second->addRef();
    return it->second;
  }
  ITexture* texture = loadFromDeviceCache(key);
  if (!texture) {
    if (equalsNoCase(extension, "tcm")) {
      Restore<bool> mipmaps(m_mipmaps);
      Restore<bool> checksum(gContentChecksumActive);
      m_mipmaps = false;
      gContentChecksumActive = false;
      texture = loadWithExtensions(key, extension, nullptr);
    } else {
      texture = loadWithExtensions(key, extension, nullptr);
    }
  }
  if (!texture) {
    bool wasCached = false;
    texture = loadDefault(wasCached);
    if (!texture || wasCached) return texture;
    key = c_defaultKey;
  }
  if (m_preCacheRecording) m_preCache[texture] = preCacheFlags();
  enter(key, texture, m_skipOverride);
  texture->addRef();
  return texture;
}

uint32_t TextureManager::preCacheFlags() const {
  return (m_mipmaps ? 1u : 0u) | (m_skipEnabled ? 2u : 0u) | (m_sizePolicy == 4 ? c_preCachePadded : 0u) |
         (m_sizePolicy == 5 ? c_preCacheUnpadded : 0u);
}

// The default texture; wasCached says it came from the cache with a reference added.
ITexture* TextureManager::loadDefault(bool& wasCached) {
  wasCached = false;
  auto it = m_cache.find(c_defaultKey);
  if (it != m_cache.end() && it->second) {
    it->second->addRef();
    wasCached = true;
    return it->second;
  }
  Restore<bool> mipmaps(m_mipmaps);
  m_mipmaps = true;
  ITexture* texture = loadFromDeviceCache(c_defaultKey);
  return texture ? texture : loadWithExtensions(c_defaultKey, "dds", nullptr);
}

void TextureManager::enter(const std::string& key, ITexture* texture, int32_t skip) {
  if (auto* settings = queryAs<ITextureLoadSettings>(texture, IID_ITextureLoadSettings)) {
    settings->loadSettings() = TextureLoadSettings{skip, m_mipmaps, m_sizePolicy};
  }
  ITexture*& slot = m_cache[key];
  if (slot && slot != texture) slot->release();
  slot = texture;
}

ITexture* TextureManager::loadWithExtensions(const std::string& key, const std::string& extension,
                                             ITexture* existing) {
  if (equalsNoCase(extension, "tcm")) {
    if (ITexture* t = loadFromFile(key, extension, existing)) return t;
  }
  if (!io::g_fileManager) return nullptr;
  for (const std::string& ext : m_extensions) {
    std::string file = key + "." + ext;
    if (!io::g_fileManager->exists(file)) continue;
    if (ITexture* t = loadFromFile(key, ext, existing)) {
      if (io::g_fileChangeManager) io::g_fileChangeManager->watch(this, file, 0);
      return t;
    }
  }
  return nullptr;
}

ITexture* TextureManager::loadFromFile(const std::string& key, const std::string& extension, ITexture* existing) {
  std::string fullName = key + "." + extension;
  if (m_loadingDisabled) return nullptr;
  ITextureHandler* handler = findHandlerFor(extension);
  if (!handler) return nullptr;
  if (auto* loader = queryAs<ITextureFileLoader>(handler, IID_ITextureFileLoader)) return loader->loadFile(fullName);
  auto* reader = queryAs<ITextureHandler>(handler, IID_ITextureStreamReader);
  if (!reader) return nullptr;
  io::IStream* stream = nullptr;
  if (!m_alternativePaths.empty()) {
    size_t cut = fullName.rfind('\\');
    if (cut == std::string::npos) cut = fullName.rfind('/');
    std::string filePart = cut == std::string::npos ? fullName : fullName.substr(cut);
    for (const std::string& folder : m_alternativePaths) {
      if ((stream = openFile(folder + filePart, false))) break;
    }
  }
  if (!stream) stream = openFile(fullName, false);
  if (!stream) return nullptr;
  ITexture* texture = nullptr;
  if (ITextureDescription* description = reader->load(stream)) {
    stream->seek(0, 0);
    texture = createFromDescription(key, description, existing);
    description->release();
    if (texture && !reader->loadInto(stream, texture)) {
      if (texture != existing) texture->release();
      texture = nullptr;
    }
  }
  stream->release();
  return texture;
}

ITexture* TextureManager::createFromDescription(const std::string& key, ITextureDescription* d, ITexture* existing) {
  if (!gRenderer) return nullptr;
  uint32_t levels = d->getLevelCount() == 1 ? 0 : d->getLevelCount();
  if (!m_mipmaps) levels = 1;
  TextureFormat format = d->getFormat();
  getFormatOverride(format, format);
  auto powerOfTwo = [](uint32_t v) { return v >= 1 && v <= 4096 && (v & (v - 1)) == 0; };
  switch (d->getType()) {
    case IID_ITexture2D: {
      uint32_t w = d->getWidth(), h = d->getHeight(), usage = 1;
      if (!powerOfTwo(w) || !powerOfTwo(h)) {
        if (m_sizePolicy == 5) {
          usage = 33, levels = 1;
        } else if (m_sizePolicy == 4 && w <= 4096 && h <= 4096 && w && h) {
          while (!powerOfTwo(w)) w = (w | (w >> 1) | (w >> 2) | (w >> 4) | (w >> 8)) + 1;
          while (!powerOfTwo(h)) h = (h | (h >> 1) | (h >> 2) | (h >> 4) | (h >> 8)) + 1;
        } else {
          return nullptr;
        }
      }
      ITexture* reuse = existing && existing->queryInterface(IID_ITexture2D) ? existing : nullptr;
      return gRenderer->createTexture(w, h, levels, format, usage, key, reuse);
    }
    case IID_IVolumeTexture:
      return gRenderer->createVolumeTexture(d->getWidth(), d->getHeight(), d->getDepth(), d->getLevelCount(), format,
                                            1, key);
    case IID_ICubeTexture: return gRenderer->createCubeTexture(d->getEdgeLength(), levels, format, 1, key);
    default: return nullptr;
  }
}

bool TextureManager::loadInto(const std::string& name, ITexture* texture) {
  if (!texture || !io::g_fileManager) return false;
  std::string key = keyOf(name), extension = extensionOf(name);
  for (const std::string& ext : m_extensions) {
    if (io::g_fileManager->exists(key + "." + ext)) {
      extension = ext;
      break;
    }
  }
  ITextureHandler* handler = findHandlerFor(extension);
  if (!handler) return false;
  if (auto* fileReader = queryAs<ITextureFileReader>(handler, IID_ITextureFileReader))
    return fileReader->loadInto(key + "." + extension, texture);
  io::IStream* stream = openFile(key + "." + extension, false);
  if (!stream) return false;
  bool ok = handler->loadInto(stream, texture);
  stream->release();
  return ok;
}

bool TextureManager::saveTexture(const std::string& fileName, ITexture* texture) {
  std::string extension = upper(extensionOf(fileName));
  for (ITextureHandler* h : m_handlers) {
    if (!h->canSave() || h->getExtension().find(extension) == std::string::npos || extension.empty()) continue;
    if (auto* fileReader = queryAs<ITextureFileReader>(h, IID_ITextureFileReader)) return fileReader->save(fileName, texture);
    io::IStream* stream = openFile(fileName, true);
    if (!stream) return false;
    bool ok = h->save(stream, texture);
    stream->release();
    return ok;
  }
  return false;
}

ITextureDescription* TextureManager::loadTextureFile(const std::string& fileName) {
  ITextureHandler* handler = findHandlerFor(extensionOf(fileName));
  if (!handler) return nullptr;
  if (auto* fileReader = queryAs<ITextureFileReader>(handler, IID_ITextureFileReader)) return fileReader->load(fileName);
  io::IStream* stream = openFile(fileName, false);
  if (!stream) return nullptr;
  ITextureDescription* description = handler->load(stream);
  stream->release();
  return description;
}

bool TextureManager::reload(const std::string& name) {
  std::string key = keyOf(name);
  auto it = m_cache.find(key);
  if (it == m_cache.end()) {
    std::string back = key;
    std::replace(back.begin(), back.end(), '/', '\\');
    it = m_cache.find(back);
  }
  return it != m_cache.end() && reloadTexture(it->second);
}

bool TextureManager::reloadTexture(ITexture* texture) {
  std::string key;
  if (!getTextureName(texture, key)) return false;
  ITexture* result = loadWithExtensions(key, "", texture);
  if (result && result != texture) result->release();
  return result == texture;
}

void TextureManager::reloadAll() {
  Restore<int32_t> skip(m_skipMipmaps);
  Restore<bool> mipmaps(m_mipmaps);
  Restore<int32_t> policy(m_sizePolicy);
  for (auto& [key, texture] : m_cache) {
    auto* settings = queryAs<ITextureLoadSettings>(texture, IID_ITextureLoadSettings);
    if (!settings || !settings->loadSettings().mipmaps) continue;
    if (key.size() >= 4 && equalsNoCase(key.substr(0, 4), "menu")) continue;
    if (key.find("ObjectLightmaps") != std::string::npos) continue;
    const TextureLoadSettings& s = settings->loadSettings();
    if (s.skipOverride != -1) m_skipMipmaps = s.skipOverride;
    m_mipmaps = s.mipmaps;
    m_sizePolicy = s.sizePolicy;
    reloadTexture(texture);
  }
}

void TextureManager::unload(const std::string& name) {
  std::string key = keyOf(name);
  for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
    if (equalsNoCase(it->first, key)) {
      m_preCache.erase(it->second);
      if (it->second) it->second->release();
      m_cache.erase(it);
      return;
    }
  }
}

void TextureManager::unloadAll() {
  // Only the cache's own reference: shaders, the terrain and the sky keep
  // theirs, and the next request loads the file anew.
  for (auto& [key, texture] : m_cache)
    if (texture) texture->release();
  m_cache.clear();
  m_preCache.clear();
}

bool TextureManager::getTextureName(ITexture* texture, std::string& out) {
  for (auto& [key, t] : m_cache) {
    if (t == texture) {
      out = key;
      return true;
    }
  }
  return false;
}

void TextureManager::preloadAll() {
  if (!gRenderer) return;
  for (auto& [key, texture] : m_cache) gRenderer->preloadTexture(texture);
}

void TextureManager::cacheTexture(const std::string& name) {
  if (ITexture* t = getTexture(name)) t->release();
}

void TextureManager::writePreCache() {
  if (m_loadingDisabled) return;
  io::IStream* stream = openFile(m_preCacheFolder + c_preCacheFile, true);
  if (!stream) return;
  // The count is that of the entries written: a recorded texture that left
  // the cache has no key to write.
  std::vector<std::pair<const std::string*, uint32_t>> entries;
  for (auto& [key, texture] : m_cache) {
    auto it = m_preCache.find(texture);
    if (it != m_preCache.end()) entries.emplace_back(&key, it->second);
  }
  io::StreamUtil::writeInt32(stream, 1);
  io::StreamUtil::writeInt32(stream, int32_t(entries.size()));
  for (const auto& [key, flags] : entries) {
    io::StreamUtil::writeString(stream, *key);
    io::StreamUtil::writeInt32(stream, int32_t(flags));
  }
  stream->release();
}

void TextureManager::readPreCache() {
  if (m_loadingDisabled || !io::g_fileManager) return;
  std::string path = m_preCacheFolder + c_preCacheFile;
  if (!io::g_fileManager->exists(path)) return;
  io::IStream* stream = openFile(path, false);
  if (!stream) return;
  uint32_t version = 0, count = 0;
  if (!io::SafeStreamUtil::readUInt32(*stream, version) || version != 1 ||
      !io::SafeStreamUtil::readUInt32(*stream, count)) {
    stream->release();
    return;
  }
  Restore<bool> mipmaps(m_mipmaps);
  Restore<bool> skipEnabled(m_skipEnabled);
  Restore<int32_t> sizePolicy(m_sizePolicy);
  int32_t loaded = 0;
  // Each entry holds at least its length and flags: a count beyond that is a lie.
  for (uint32_t i = 0; i < count && stream->bytesLeft() >= 8; ++i) {
    uint32_t length = 0, flags = 0;
    if (!io::SafeStreamUtil::readUInt32(*stream, length) || length > uint32_t(c_maxKeyLength) ||
        length > stream->bytesLeft())
      break;
    std::string key(length, '\0');
    if (length && stream->read(key.data(), length) != length) break;
    if (!io::SafeStreamUtil::readUInt32(*stream, flags)) break;
    if (key.empty() || m_cache.count(key)) continue;
    m_mipmaps = (flags & 1) != 0;
    m_skipEnabled = (flags & 2) != 0;
    m_sizePolicy = (flags & c_preCachePadded) ? 4 : (flags & c_preCacheUnpadded) ? 5 : 0;
    ITexture* texture = loadWithExtensions(key, "tga", nullptr);
    std::string enteredKey = key;
    if (!texture) {
      bool wasCached = false;
      texture = loadDefault(wasCached);
      if (!texture || wasCached) continue;
      enteredKey = c_defaultKey;
    }
    m_preCache[texture] = flags;
    // The cache keeps the one reference: nobody would release another.
    enter(enteredKey, texture, m_skipOverride != -1 ? m_skipOverride : m_skipMipmaps);
    ++loaded;
  }
  stream->release();
  ORKA_LOG(DTLog) << "Texture pre-cache: " << loaded << " textures loaded from " << path;
}

}  // namespace orka::tes2
