#pragma once
// Shaders: drawable materials named by text, supplied by shader handlers and
// built from description files by sub-shader builders. The shader manager is
// the one entry point. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {

class ITexture;

constexpr InterfaceId IID_IShader = 500038;
constexpr InterfaceId IID_IShaderManager = 500039;
constexpr InterfaceId IID_IShaderHandler = 500040;
constexpr InterfaceId IID_ISubShaderBuilder = 500041;
constexpr ClassId CLSID_ShaderManager = 0x467bc7fe;
constexpr ClassId CLSID_ShaderHandler = 0x467bc7ff;

class IShader : public IBase {
 public:
  virtual int getPassCount() = 0;
  virtual void beginPass(int pass) = 0;
  virtual void endPass(int pass) = 0;
  virtual bool isTranslucent() = 0;
};

class IShaderHandler : public IBase {
 public:
  // Counted, or null.
  virtual IShader* getShader(const std::string& name) = 0;
  virtual void refreshShader(const std::string& name) = 0;
  virtual void clear() = 0;
  virtual std::string getPrefix() = 0;
};

// Driven by the description-file parser; settings are kept by key.
class ISubShaderBuilder : public IBase {
 public:
  virtual std::string getName() = 0;
  virtual bool beginSubShader(const std::string& shaderName, const std::string& subShaderName) = 0;
  // The finished shader, counted, or null when nothing is to be registered.
  virtual IShader* endSubShader() = 0;
  virtual void setString(const std::string& key, const std::string& text) = 0;
  virtual void setFloat(const std::string& key, float value) = 0;
  virtual void setInteger(const std::string& key, int value) = 0;
  virtual void setBool(const std::string& key, bool value) = 0;
  virtual void setVector(const std::string& key, const Vec4& value) = 0;
};

struct ShaderParameter {
  std::string name;
  ITexture* texture = nullptr;  // counted
  IBase* object = nullptr;      // counted
  float floatValue = 0.0f;
  int32_t intValue = 0;
  Vec4 vectorValue{0.0f, 0.0f, 0.0f, 0.0f};
};

class IShaderManager : public IBase {
 public:
  // Counted, never null.
  virtual IShader* getShader(const std::string& name) = 0;
  virtual void refreshShader(const std::string& name) = 0;
  virtual void releaseAll() = 0;
  virtual void addShaderHandler(IShaderHandler* handler) = 0;
  virtual bool removeShaderHandler(IShaderHandler* handler) = 0;
  virtual void registerSubShaderBuilder(ISubShaderBuilder* builder) = 0;
  virtual bool unregisterSubShaderBuilder(ISubShaderBuilder* builder) = 0;
  // Not counted.
  virtual ISubShaderBuilder* getSubShaderBuilder(const std::string& name) = 0;
  // Creates the parameter when missing; indexes stay valid for the run.
  virtual int getParameterIndex(const std::string& name) = 0;
  // The index-based access does not check the index.
  virtual ShaderParameter& getParameter(int index) = 0;
  virtual void setTextureParam(int index, ITexture* texture) = 0;
  virtual ITexture* getTextureParam(int index) = 0;
  virtual void setObjectParam(int index, IBase* object) = 0;
  virtual IBase* getObjectParam(int index) = 0;
  virtual void setFloatParam(int index, float value) = 0;
  virtual float getFloatParam(int index) = 0;
  virtual void setIntegerParam(int index, int value) = 0;
  virtual int getIntegerParam(int index) = 0;
  virtual void setVectorParam(int index, const Vec4& value) = 0;
  virtual const Vec4& getVectorParam(int index) = 0;
  virtual void setOption(int value) = 0;
  virtual int getOption() = 0;
  virtual void setStandardMeshShaderDisabled(bool on) = 0;
  virtual bool isStandardMeshShaderDisabled() = 0;
  virtual void setDefaultShaderSolidColor(float r, float g, float b) = 0;
};

// Process-wide: the shader manager singleton.
extern IShaderManager* gShaderManager;

}  // namespace orka::tes2
