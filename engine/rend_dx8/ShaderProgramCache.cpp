#include "engine/rend_dx8/ShaderProgramCache.h"

#include <algorithm>

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamHolder.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/ShaderAssembler.h"
#include "platform/d3d8/ShaderTokens.h"
#include "platform/d3d8/ShaderValidator.h"
#include "platform/net/DebugOutput.h"

namespace orka::tes2 {

namespace sh = d3d8::shader;

namespace {

constexpr InterfaceId IID_IFileChangeListenerId = 0x3c7b54ff;
// Far beyond any 1.x program; a larger file is not one.
constexpr uint32_t c_maxTokenFileBytes = 4u << 16;
constexpr uint32_t c_maxSourceBytes = 1u << 20;
// What reaches the debugger output of one failed assembly.
constexpr size_t c_maxDiagnosticBytes = 4096;
constexpr uint32_t c_minHardwareVertexShaderVersion = 0x01000000;
constexpr int c_minHardwareVertexShaderConstants = 96;

std::string keyOf(const std::string& name) { return unifySeparatorsCopy(name, '/'); }

void debugOutput(const std::string& text) { platform::outputDebugString(text.c_str()); }

// Reads a whole stream of at most maxBytes; false when it is larger or short.
bool readAll(const std::string& path, uint32_t maxBytes, std::string& data, bool& fromArchive) {
  io::StreamHolder stream;
  if (!stream.open(path, io::FCOpenExisting, io::FARead, 0)) return false;
  fromArchive = io::openedFromArchive;
  const uint32_t size = stream->getSize();
  if (size > maxBytes) {
    debugOutput(path + ": file too large (" + std::to_string(size) + " bytes)\n");
    return false;
  }
  data.assign(size, '\0');
  return size == 0 || stream.read(data.data(), size) == size;
}

}  // namespace

// --- Program objects ------------------------------------------------------

// What both kinds hold: a count, the owning cache (null once it is gone), the
// device handle and the function tokens.
template <class Interface>
class ShaderProgramObject : public Interface {
 public:
  uint32_t addRef() override { return ++m_count; }
  uint32_t release() override {
    const uint32_t count = --m_count;
    if (count == 0) {
      if (m_cache) released(*m_cache);
      delete this;
    }
    return count;
  }
  uint32_t getHandle() override { return m_handle; }
  const std::vector<uint32_t>& getFunctionTokens() override { return m_function; }
  uint32_t* getHandleSlot() override { return &m_handle; }

  const std::string& key() const { return m_key; }
  void replace(uint32_t handle, std::vector<uint32_t> function) {
    m_handle = handle;
    m_function = std::move(function);
  }
  void detach() {
    m_cache = nullptr;
    m_handle = 0;
  }

 protected:
  ShaderProgramObject(ShaderProgramCache* cache, std::string key, uint32_t handle, std::vector<uint32_t> function)
      : m_cache(cache), m_key(std::move(key)), m_handle(handle), m_function(std::move(function)) {}
  virtual void released(ShaderProgramCache& cache) = 0;

 private:
  uint32_t m_count = 1;
  ShaderProgramCache* m_cache;
  std::string m_key;
  uint32_t m_handle;
  std::vector<uint32_t> m_function;
};

class VertexShaderProgram final : public ShaderProgramObject<IVertexShader> {
 public:
  VertexShaderProgram(ShaderProgramCache* cache, std::string key, uint32_t handle, std::vector<uint32_t> function,
                      std::vector<uint32_t> declaration)
      : ShaderProgramObject(cache, std::move(key), handle, std::move(function)),
        m_declaration(std::move(declaration)) {}

  IBase* queryInterface(InterfaceId iid) override {
    switch (iid) {
      case IID_IBase:
      case IID_IShaderProgram:
      case IID_IVertexShader:
      case IID_IDeviceVertexShader: return static_cast<IVertexShader*>(this);
      default: return nullptr;
    }
  }
  const std::vector<uint32_t>& getDeclaration() override { return m_declaration; }

 private:
  void released(ShaderProgramCache& cache) override { cache.vertexProgramReleased(this); }
  std::vector<uint32_t> m_declaration;
};

class PixelShaderProgram final : public ShaderProgramObject<IShaderProgram> {
 public:
  PixelShaderProgram(ShaderProgramCache* cache, std::string key, uint32_t handle, std::vector<uint32_t> function)
      : ShaderProgramObject(cache, std::move(key), handle, std::move(function)) {}

  IBase* queryInterface(InterfaceId iid) override {
    switch (iid) {
      case IID_IBase:
      case IID_IShaderProgram:
      case IID_IPixelShader:
      case IID_IDevicePixelShader: return static_cast<IShaderProgram*>(this);
      default: return nullptr;
    }
  }

 private:
  void released(ShaderProgramCache& cache) override { cache.pixelProgramReleased(this); }
};

// --- The cache ------------------------------------------------------------

ShaderProgramCache::ShaderProgramCache(IPCRenderer& renderer) : m_renderer(renderer) {
  m_device = renderer.getDevice();
  if (m_device) m_device->AddRef();
}

ShaderProgramCache::~ShaderProgramCache() {
  // Programs still held by their users outlive the cache: they forget it.
  for (auto& [key, program] : m_vertexPrograms) {
    deleteDeviceVertexShader(program->getHandle());
    if (io::g_fileChangeManager) io::g_fileChangeManager->unwatch(this, key + ".vs");
    program->detach();
  }
  for (VertexShaderProgram* program : m_unnamed) {
    deleteDeviceVertexShader(program->getHandle());
    program->detach();
  }
  for (auto& [key, program] : m_pixelPrograms) {
    deleteDevicePixelShader(program->getHandle());
    if (io::g_fileChangeManager) io::g_fileChangeManager->unwatch(this, key + ".ps");
    program->detach();
  }
  if (m_device) m_device->Release();
  m_device = nullptr;
  m_vertexPrograms.clear();
  m_pixelPrograms.clear();
  m_unnamed.clear();
}

IBase* ShaderProgramCache::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IFileChangeListenerId ? static_cast<io::IFileChangeListener*>(this) : nullptr;
}

std::vector<uint32_t> ShaderProgramCache::buildDeclaration(const std::vector<VertexFormat>& streams) {
  struct Element {
    VertexFormat flag;
    uint32_t reg;
    uint32_t type;
  };
  static const Element elements[] = {
      {VFPosition, sh::InputPosition, sh::DeclFloat3},
      {VFTransformed, sh::InputPosition, sh::DeclFloat4},
      {VFWeights1, sh::InputBlendWeight, sh::DeclFloat1},
      {VFWeights2, sh::InputBlendWeight, sh::DeclFloat2},
      {VFWeights3, sh::InputBlendWeight, sh::DeclFloat3},
      {VFWeights4, sh::InputBlendWeight, sh::DeclFloat4},
      // Packed bone numbers go to a register of their own.
      {VFBlendIndex, 13, sh::DeclColor},
      {VFNormal, sh::InputNormal, sh::DeclFloat3},
      {VFDiffuse, sh::InputDiffuse, sh::DeclColor},
      {VFSpecular, sh::InputSpecular, sh::DeclColor},
      {VFTex0Size1, sh::InputTexCoord0, sh::DeclFloat1},
      {VFTex0Size2, sh::InputTexCoord0, sh::DeclFloat2},
      {VFTex0Size3, sh::InputTexCoord0, sh::DeclFloat3},
      {VFTex0Size4, sh::InputTexCoord0, sh::DeclFloat4},
      {VFTex1Size1, sh::InputTexCoord1, sh::DeclFloat1},
      {VFTex1Size2, sh::InputTexCoord1, sh::DeclFloat2},
      {VFTex1Size3, sh::InputTexCoord1, sh::DeclFloat3},
      {VFTex1Size4, sh::InputTexCoord1, sh::DeclFloat4},
      {VFTex2Size1, sh::InputTexCoord2, sh::DeclFloat1},
      {VFTex2Size2, sh::InputTexCoord2, sh::DeclFloat2},
      {VFTex2Size3, sh::InputTexCoord2, sh::DeclFloat3},
      {VFTex2Size4, sh::InputTexCoord2, sh::DeclFloat4},
      {VFTex3Size1, sh::InputTexCoord3, sh::DeclFloat1},
      {VFTex3Size2, sh::InputTexCoord3, sh::DeclFloat2},
      {VFTex3Size3, sh::InputTexCoord3, sh::DeclFloat3},
      {VFTex3Size4, sh::InputTexCoord3, sh::DeclFloat4},
  };
  std::vector<uint32_t> tokens;
  for (size_t i = 0; i < streams.size(); ++i) {
    tokens.push_back(sh::declStream(static_cast<uint32_t>(i)));
    for (const Element& e : elements)
      if (streams[i] & e.flag) tokens.push_back(sh::declRegister(e.reg, e.type));
  }
  tokens.push_back(sh::kDeclEnd);
  return tokens;
}

// --- Loading --------------------------------------------------------------

bool ShaderProgramCache::loadTokens(const std::string& name, Kind kind, std::vector<uint32_t>& tokens) {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return false;
  const bool pixel = kind == Kind::Pixel;
  const std::string assembled = name + (pixel ? ".pso" : ".vso");
  const std::string source = name + (pixel ? ".ps" : ".vs");
  // The file manager's lookup gives the times of archived and loose files alike.
  io::FileInfo assembledInfo, sourceInfo;
  const bool hasAssembled = files->getFileInfo(assembled, assembledInfo);
  const bool hasSource = files->getFileInfo(source, sourceInfo);
  if (hasAssembled && (!hasSource || sourceInfo.lastWriteTime <= assembledInfo.lastWriteTime)) {
    return readTokenFile(assembled, kind, tokens);
  }
  if (!hasAssembled && !hasSource) {
    // Reached only through a merge directory: no times and no known folder to
    // write into, so the assembled file wins and a source stays in memory.
    if (files->exists(assembled)) return readTokenFile(assembled, kind, tokens);
    return files->exists(source) && assemble(name, kind, false, tokens);
  }
  if (!hasSource) return false;
  if (!assemble(name, kind, true, tokens)) {
    // Stale code must not be used on the next request either.
    files->deleteFile(assembled);
    return false;
  }
  return true;
}

bool ShaderProgramCache::readTokenFile(const std::string& path, Kind kind, std::vector<uint32_t>& tokens) {
  std::string data;
  bool fromArchive = false;
  if (!readAll(path, c_maxTokenFileBytes, data, fromArchive)) return false;
  if (data.empty() || data.size() % 4 != 0) {
    debugOutput(path + ": " + std::to_string(data.size()) + " bytes is not a whole number of shader tokens\n");
    return false;
  }
  std::vector<uint32_t> read(data.size() / 4);
  for (size_t i = 0; i < read.size(); ++i) read[i] = getLE32(reinterpret_cast<const uint8_t*>(data.data()) + 4 * i);
  if (!checkTokens(path, kind, read)) return false;
  tokens = std::move(read);
  return true;
}

bool ShaderProgramCache::checkTokens(const std::string& path, Kind kind, const std::vector<uint32_t>& tokens) {
  const uint32_t maxConstants =
      static_cast<uint32_t>(std::max(m_renderer.getMaxVertexShaderConstants(), c_minHardwareVertexShaderConstants));
  const sh::Validation v = sh::validateProgram(tokens.data(), tokens.size(), maxConstants);
  if (!v.ok) {
    debugOutput(path + ": invalid shader tokens at token " + std::to_string(v.at) + ": " + v.message + "\n");
    return false;
  }
  const bool pixel = sh::isPixelVersion(tokens[0]);
  if (pixel != (kind == Kind::Pixel)) {
    debugOutput(path + ": holds a " + (pixel ? "pixel" : "vertex") + " program\n");
    return false;
  }
  return true;
}

bool ShaderProgramCache::assemble(const std::string& name, Kind kind, bool writeBeside, std::vector<uint32_t>& tokens) {
  const bool pixel = kind == Kind::Pixel;
  const std::string source = name + (pixel ? ".ps" : ".vs");
  const std::string assembled = name + (pixel ? ".pso" : ".vso");
  std::string text;
  bool fromArchive = false;
  if (!readAll(source, c_maxSourceBytes, text, fromArchive)) {
    debugOutput(source + ": cannot be read\n");
    return false;
  }
  std::string shown = source;
  if (!fromArchive && !io::g_fileManager->getFullPath(shown)) shown = source;
  sh::Assembly result =
      sh::assembleShader(text, shown, pixel ? sh::ProgramKind::Pixel : sh::ProgramKind::Vertex);
  if (!result.ok()) {
    debugOutput(result.diagnostics.substr(0, c_maxDiagnosticBytes));
    return false;
  }
  // An archive is never written into: its programs live in memory only.
  if (writeBeside && !fromArchive) {
    std::string bytes(result.tokens.size() * 4, '\0');
    for (size_t i = 0; i < result.tokens.size(); ++i)
      putLE32(reinterpret_cast<uint8_t*>(bytes.data()) + 4 * i, result.tokens[i]);
    io::StreamHolder out;
    if (!out.open(assembled, io::FCCreateAlways, io::FAWrite, 0) ||
        out->write(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) {
      debugOutput(assembled + ": cannot be written; the program is kept in memory\n");
    }
  }
  tokens = std::move(result.tokens);
  return true;
}

// --- Device programs -------------------------------------------------------

uint32_t ShaderProgramCache::vertexUsage() {
  const bool hardwareCannot = m_renderer.getVertexShaderVersion() < c_minHardwareVertexShaderVersion ||
                              m_renderer.getMaxVertexShaderConstants() < c_minHardwareVertexShaderConstants;
  return m_renderer.getDeviceBehaviour() == DBMMixedVertexProcessing && hardwareCannot
             ? d3d8::D3DUSAGE_SOFTWAREPROCESSING
             : 0;
}

bool ShaderProgramCache::makeDeviceVertexShader(const std::vector<uint32_t>& declaration,
                                                const std::vector<uint32_t>& function, uint32_t& handle) {
  handle = 0;
  if (!m_device) return true;
  const uint32_t usage = function.empty() ? 0 : vertexUsage();
  if (d3d8::failed(m_device->CreateVertexShader(declaration.data(), function.empty() ? nullptr : function.data(),
                                                &handle, usage))) {
    return false;
  }
  ++m_liveVertexShaders;
  return true;
}

bool ShaderProgramCache::makeDevicePixelShader(const std::vector<uint32_t>& function, uint32_t& handle) {
  handle = 0;
  if (!m_device) return true;
  if (d3d8::failed(m_device->CreatePixelShader(function.data(), &handle))) return false;
  ++m_livePixelShaders;
  return true;
}

void ShaderProgramCache::deleteDeviceVertexShader(uint32_t handle) {
  if (!m_device || !handle) return;
  m_device->DeleteVertexShader(handle);
  --m_liveVertexShaders;
}

void ShaderProgramCache::deleteDevicePixelShader(uint32_t handle) {
  if (!m_device || !handle) return;
  m_device->DeletePixelShader(handle);
  --m_livePixelShaders;
}

// --- Creation and release ---------------------------------------------------

IShaderProgram* ShaderProgramCache::createVertexShader(const std::string& name,
                                                       const std::vector<VertexFormat>& streams) {
  const std::string key = keyOf(name);
  if (!key.empty()) {
    auto it = m_vertexPrograms.find(key);
    if (it != m_vertexPrograms.end()) {
      it->second->addRef();
      return it->second;
    }
  }
  std::vector<uint32_t> declaration = buildDeclaration(streams);
  std::vector<uint32_t> function;
  if (!key.empty() && !loadTokens(key, Kind::Vertex, function)) return nullptr;
  uint32_t handle = 0;
  if (!makeDeviceVertexShader(declaration, function, handle)) {
    if (key.empty()) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Error create NULL vertex shader";
    return nullptr;
  }
  auto* program = new VertexShaderProgram(this, key, handle, std::move(function), std::move(declaration));
  if (key.empty()) {
    m_unnamed.insert(program);
  } else {
    m_vertexPrograms[key] = program;
    if (io::g_fileChangeManager) io::g_fileChangeManager->watch(this, key + ".vs", 0);
  }
  return program;
}

IShaderProgram* ShaderProgramCache::createPixelShader(const std::string& name) {
  const std::string key = keyOf(name);
  auto it = m_pixelPrograms.find(key);
  if (it != m_pixelPrograms.end()) {
    it->second->addRef();
    return it->second;
  }
  std::vector<uint32_t> function;
  if (key.empty() || !loadTokens(key, Kind::Pixel, function)) return nullptr;
  uint32_t handle = 0;
  if (!makeDevicePixelShader(function, handle)) return nullptr;
  auto* program = new PixelShaderProgram(this, key, handle, std::move(function));
  m_pixelPrograms[key] = program;
  if (io::g_fileChangeManager) io::g_fileChangeManager->watch(this, key + ".ps", 0);
  return program;
}

void ShaderProgramCache::vertexProgramReleased(VertexShaderProgram* program) {
  deleteDeviceVertexShader(program->getHandle());
  if (m_unnamed.erase(program)) return;
  auto it = m_vertexPrograms.find(program->key());
  if (it == m_vertexPrograms.end() || it->second != program) return;
  if (io::g_fileChangeManager) io::g_fileChangeManager->unwatch(this, program->key() + ".vs");
  m_vertexPrograms.erase(it);
}

void ShaderProgramCache::pixelProgramReleased(PixelShaderProgram* program) {
  deleteDevicePixelShader(program->getHandle());
  auto it = m_pixelPrograms.find(program->key());
  if (it == m_pixelPrograms.end() || it->second != program) return;
  if (io::g_fileChangeManager) io::g_fileChangeManager->unwatch(this, program->key() + ".ps");
  m_pixelPrograms.erase(it);
}

// --- Reloading ----------------------------------------------------------------

void ShaderProgramCache::fileChanged(const std::string& path, uint32_t) {
  const std::string unified = keyOf(path);
  const size_t slash = unified.rfind('/');
  const size_t dot = unified.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
  const std::string key = unified.substr(0, dot);
  const std::string extension = unified.substr(dot);
  if (equalsNoCase(extension, ".vs") || equalsNoCase(extension, ".vso")) reloadVertex(key);
  else if (equalsNoCase(extension, ".ps") || equalsNoCase(extension, ".pso")) reloadPixel(key);
}

// The old device program goes once the new one exists, so a failed reload
// keeps the program working and a good one leaks nothing.
void ShaderProgramCache::reloadVertex(const std::string& key) {
  auto it = m_vertexPrograms.find(key);
  if (it == m_vertexPrograms.end()) return;
  VertexShaderProgram* program = it->second;
  std::vector<uint32_t> function;
  if (!loadTokens(program->key(), Kind::Vertex, function)) return;
  uint32_t handle = 0;
  if (!makeDeviceVertexShader(program->getDeclaration(), function, handle)) return;
  deleteDeviceVertexShader(program->getHandle());
  program->replace(handle, std::move(function));
}

void ShaderProgramCache::reloadPixel(const std::string& key) {
  auto it = m_pixelPrograms.find(key);
  if (it == m_pixelPrograms.end()) return;
  PixelShaderProgram* program = it->second;
  std::vector<uint32_t> function;
  if (!loadTokens(program->key(), Kind::Pixel, function)) return;
  uint32_t handle = 0;
  if (!makeDevicePixelShader(function, handle)) return;
  deleteDevicePixelShader(program->getHandle());
  program->replace(handle, std::move(function));
}

std::unique_ptr<IShaderProgramCache> makeShaderProgramCache(IPCRenderer& renderer) {
  return std::make_unique<ShaderProgramCache>(renderer);
}

}  // namespace orka::tes2
