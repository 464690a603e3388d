#include "engine/rend/ShaderHandler.h"

#include "engine/core/StringUtil.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoGlobals.h"
#include "engine/rend/ShaderDescription.h"
#include "platform/net/DebugOutput.h"

namespace orka::tes2 {

namespace {

// Larger description files are taken as unreadable rather than risking the allocation.
constexpr uint32_t c_maxDescriptionBytes = 64u << 20;

// The whole file, or false (missing, empty, too large or short read): no report then.
bool readWholeFile(const std::string& path, std::string& text) {
  if (!io::g_fileManager) return false;
  io::IStream* file = io::g_fileManager->open(path, io::FCOpenExisting, io::FARead, 0);
  if (!file) return false;
  const uint32_t size = file->getSize();
  bool ok = size != 0 && size <= c_maxDescriptionBytes;
  if (ok) {
    text.assign(size, '\0');
    ok = file->read(text.data(), size) == size;
  }
  file->release();
  return ok;
}

}  // namespace

ShaderHandler::~ShaderHandler() { clear(); }

IBase* ShaderHandler::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IShaderHandler) return static_cast<IShaderHandler*>(this);
  if (iid == IID_IFileChangeListener) return static_cast<io::IFileChangeListener*>(this);
  return nullptr;
}

void ShaderHandler::clear() {
  for (auto& entry : m_shaders) entry.second->release();
  m_shaders.clear();
  m_loaded.clear();
}

void ShaderHandler::store(const std::string& name, IShader* shader) {
  auto [it, added] = m_shaders.try_emplace(name, shader);
  if (!added) {
    it->second->release();
    it->second = shader;
  }
}

IShader* ShaderHandler::getShader(const std::string& requested) {
  const std::string name = unifySeparatorsCopy(requested, '/');
  auto found = [&]() -> IShader* {
    auto it = m_shaders.find(name);
    if (it == m_shaders.end()) return nullptr;
    it->second->addRef();
    return it->second;
  };
  if (IShader* shader = found()) return shader;
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return nullptr;
  return load(name.substr(0, slash), false) ? found() : nullptr;
}

bool ShaderHandler::load(const std::string& requested, bool reload) {
  std::string path = requested;
  if (!equalsNoCase(getFileExtension(path), "tsh")) path += ".tsh";
  unifySeparators(path, '/');
  if (m_loaded.count(path) != (reload ? 1u : 0u)) return false;

  std::string text;
  if (!readWholeFile(path, text)) return false;
  ParserException error;
  const bool parsed = parseShaderDescription(
      tokenizeShaderText(text), path,
      [](const std::string& name) { return gShaderManager ? gShaderManager->getSubShaderBuilder(name) : nullptr; },
      [this](const std::string& name, IShader* shader) { store(name, shader); }, error);
  if (!parsed) {
    std::string fullPath = path;
    if (io::g_fileManager) io::g_fileManager->getFullPath(fullPath);
    // Built whole: a long path must not be cut.
    const std::string line =
        fullPath + "(" + std::to_string(error.line()) + "): Shader Error: " + error.message() + "\n";
    platform::outputDebugString(line.c_str());
    return false;
  }
  if (!reload) {
    m_loaded.insert(path);
    if (io::g_fileChangeManager) io::g_fileChangeManager->watch(this, path, 0);
  }
  return true;
}

void ShaderHandler::fileChanged(const std::string& path, uint32_t) { load(path, true); }

}  // namespace orka::tes2
