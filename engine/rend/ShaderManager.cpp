#include "engine/rend/ShaderManager.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/rend/DefaultShader.h"
#include "engine/rend/ITexture.h"

namespace orka::tes2 {

IShaderManager* gShaderManager = nullptr;

namespace {

// One colour channel: value × 255 truncated toward zero, low 8 bits. Values
// no integer can hold (huge, NaN) count as 0 instead of overflowing.
uint32_t channel(float value) {
  const double scaled = std::trunc(static_cast<double>(value) * 255.0);
  if (!(std::fabs(scaled) < 2147483648.0)) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFF;
}

}  // namespace

ShaderManager::ShaderManager() {
  if (!gShaderManager) gShaderManager = this;
}

ShaderManager::~ShaderManager() {
  releaseAll();
  for (ShaderParameter& parameter : m_parameters) {
    if (parameter.texture) parameter.texture->release();
    if (parameter.object) parameter.object->release();
  }
  for (IShaderHandler* handler : m_handlers) handler->release();
  if (gShaderManager == this) gShaderManager = nullptr;
}

IBase* ShaderManager::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IShaderManager ? static_cast<IShaderManager*>(this) : nullptr;
}

DefaultShader* ShaderManager::defaultShader() {
  if (!m_defaultShader) {
    m_defaultShader = new DefaultShader();
    m_defaultShader->fill(&m_defaultColor);
  }
  return m_defaultShader;
}

IShader* ShaderManager::getShader(const std::string& name) {
  auto cached = m_cache.find(name);
  if (cached != m_cache.end() && cached->second) {
    cached->second->addRef();
    return cached->second;
  }
  IShader* shader = nullptr;
  for (IShaderHandler* handler : m_handlers) {
    const std::string prefix = handler->getPrefix();
    // Without a prefix a handler takes plain names, and ":name" as "name".
    if (prefix.empty() && name.find(':') == std::string::npos) {
      shader = handler->getShader(name);
    } else if (name.size() > prefix.size() && startsWithNoCase(name, prefix, prefix.size()) &&
               name[prefix.size()] == ':') {
      shader = handler->getShader(name.substr(prefix.size() + 1));
    }
    if (shader) break;
  }
  if (!shader) {
    // Said once a name (the answer is cached): a missing shader file or name
    // otherwise shows only as the plain fallback on screen.
    if (cached == m_cache.end()) ORKA_LOG(DTLog) << "No shader \"" << name << "\"; drawing with the default shader";
    shader = defaultShader();
    shader->addRef();  // the handlers' answers come counted; this one must too
  }
  if (cached == m_cache.end()) {
    // The cache's own reference.
    shader->addRef();
    m_cache.emplace(name, shader);
  }
  return shader;
}

void ShaderManager::refreshShader(const std::string& name) {
  for (IShaderHandler* handler : m_handlers) handler->refreshShader(name);
}

void ShaderManager::releaseAll() {
  for (auto& entry : m_cache)
    if (entry.second) entry.second->release();
  m_cache.clear();
  for (auto& entry : m_builders) entry.second->release();
  m_builders.clear();
  if (m_defaultShader) m_defaultShader->release();
  m_defaultShader = nullptr;
}

void ShaderManager::addShaderHandler(IShaderHandler* handler) {
  if (!handler) return;
  handler->addRef();
  m_handlers.push_back(handler);
}

bool ShaderManager::removeShaderHandler(IShaderHandler* handler) {
  for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
    if (*it != handler) continue;
    m_handlers.erase(it);
    handler->release();
    return true;
  }
  return false;
}

void ShaderManager::registerSubShaderBuilder(ISubShaderBuilder* builder) {
  if (!builder) return;
  builder->addRef();
  auto [it, added] = m_builders.try_emplace(builder->getName(), builder);
  if (!added) {
    it->second->release();
    it->second = builder;
  }
}

bool ShaderManager::unregisterSubShaderBuilder(ISubShaderBuilder* builder) {
  if (!builder) return false;
  auto it = m_builders.find(builder->getName());
  if (it == m_builders.end()) return false;
  it->second->release();
  m_builders.erase(it);
  return true;
}

ISubShaderBuilder* ShaderManager::getSubShaderBuilder(const std::string& name) {
  auto it = m_builders.find(name);
  return it == m_builders.end() ? nullptr : it->second;
}

int ShaderManager::getParameterIndex(const std::string& name) {
  for (size_t i = 0; i < m_parameters.size(); ++i)
    if (equalsNoCase(m_parameters[i].name, name)) return static_cast<int>(i);
  m_parameters.emplace_back();
  m_parameters.back().name = name;
  return static_cast<int>(m_parameters.size() - 1);
}

void ShaderManager::setTextureParam(int index, ITexture* texture) {
  ShaderParameter& parameter = getParameter(index);
  if (texture) texture->addRef();
  if (parameter.texture) parameter.texture->release();
  parameter.texture = texture;
}

void ShaderManager::setObjectParam(int index, IBase* object) {
  ShaderParameter& parameter = getParameter(index);
  if (object) object->addRef();
  if (parameter.object) parameter.object->release();
  parameter.object = object;
}

void ShaderManager::setDefaultShaderSolidColor(float r, float g, float b) {
  m_defaultColor = 0xFF000000u + (channel(r) << 16) + (channel(g) << 8) + channel(b);
  defaultShader()->fill(&m_defaultColor);
}

}  // namespace orka::tes2
