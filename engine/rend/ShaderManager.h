#pragma once
// The shader manager singleton: answers every shader name from its cache, else
// from its handlers in the order they were added, else with the default
// solid-colour shader. Also keeps the builders, the named shader parameters,
// an integer option and the StandardMesh switch. Main thread only.
#include <deque>
#include <list>
#include <map>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/core/StringUtil.h"
#include "engine/rend/IShaderManager.h"

namespace orka::tes2 {

class DefaultShader;

class ShaderManager final : public RefCounted<IShaderManager> {
 public:
  ShaderManager();
  ~ShaderManager() override;
  ShaderManager(const ShaderManager&) = delete;
  ShaderManager& operator=(const ShaderManager&) = delete;

  IBase* queryInterface(InterfaceId iid) override;
  IShader* getShader(const std::string& name) override;
  void refreshShader(const std::string& name) override;
  void releaseAll() override;
  void addShaderHandler(IShaderHandler* handler) override;
  bool removeShaderHandler(IShaderHandler* handler) override;
  void registerSubShaderBuilder(ISubShaderBuilder* builder) override;
  bool unregisterSubShaderBuilder(ISubShaderBuilder* builder) override;
  ISubShaderBuilder* getSubShaderBuilder(const std::string& name) override;
  int getParameterIndex(const std::string& name) override;
  ShaderParameter& getParameter(int index) override { return m_parameters[static_cast<size_t>(index)]; }
  void setTextureParam(int index, ITexture* texture) override;
  ITexture* getTextureParam(int index) override { return getParameter(index).texture; }
  void setObjectParam(int index, IBase* object) override;
  IBase* getObjectParam(int index) override { return getParameter(index).object; }
  void setFloatParam(int index, float value) override { getParameter(index).floatValue = value; }
  float getFloatParam(int index) override { return getParameter(index).floatValue; }
  void setIntegerParam(int index, int value) override { getParameter(index).intValue = value; }
  int getIntegerParam(int index) override { return getParameter(index).intValue; }
  void setVectorParam(int index, const Vec4& value) override { getParameter(index).vectorValue = value; }
  const Vec4& getVectorParam(int index) override { return getParameter(index).vectorValue; }
  void setOption(int value) override { m_option = value; }
  int getOption() override { return m_option; }
  void setStandardMeshShaderDisabled(bool on) override { m_standardMeshShaderDisabled = on; }
  bool isStandardMeshShaderDisabled() override { return m_standardMeshShaderDisabled; }
  void setDefaultShaderSolidColor(float r, float g, float b) override;

  uint32_t getDefaultColor() const { return m_defaultColor; }
  DefaultShader* getDefaultShader() const { return m_defaultShader; }

 private:
  DefaultShader* defaultShader();

  std::map<std::string, IShader*, NoCaseLess> m_cache;
  // In creation order; the index is the position. A deque keeps earlier
  // records in place when one is appended.
  std::deque<ShaderParameter> m_parameters;
  std::list<IShaderHandler*> m_handlers;
  std::map<std::string, ISubShaderBuilder*, NoCaseLess> m_builders;
  DefaultShader* m_defaultShader = nullptr;
  int m_option = 2;
  bool m_standardMeshShaderDisabled = false;
  uint32_t m_defaultColor = 0xFF000000;
};

}  // namespace orka::tes2
