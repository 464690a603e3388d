#pragma once
// A sub-shader builder that records every call and makes a plain shader per block.
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/rend/IShaderManager.h"

namespace orka::tes2::test {

class PlainShader final : public RefCounted<IShader> {
 public:
  explicit PlainShader(std::string name) : name(std::move(name)) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IShader ? this : nullptr;
  }
  int getPassCount() override { return 1; }
  void beginPass(int) override {}
  void endPass(int) override {}
  bool isTranslucent() override { return false; }
  std::string name;
};

class RecordingBuilder final : public RefCounted<ISubShaderBuilder> {
 public:
  explicit RecordingBuilder(std::string name) : m_name(std::move(name)) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_ISubShaderBuilder ? this : nullptr;
  }
  std::string getName() override { return m_name; }
  bool beginSubShader(const std::string& shader, const std::string& sub) override {
    calls.push_back("begin " + shader + " " + sub);
    m_current = shader;
    return accept;
  }
  IShader* endSubShader() override {
    calls.push_back("end");
    return makeShaders ? new PlainShader(m_current) : nullptr;
  }
  void setString(const std::string& key, const std::string& text) override { calls.push_back("string " + key + "=" + text); }
  void setFloat(const std::string& key, float value) override { calls.push_back("float " + key + "=" + num(value)); }
  void setInteger(const std::string& key, int value) override { calls.push_back("int " + key + "=" + std::to_string(value)); }
  void setBool(const std::string& key, bool value) override { calls.push_back("bool " + key + "=" + (value ? "1" : "0")); }
  void setVector(const std::string& key, const Vec4& v) override {
    calls.push_back("vector " + key + "=" + num(v.x) + "," + num(v.y) + "," + num(v.z) + "," + num(v.w));
  }

  std::vector<std::string> calls;
  bool accept = true;
  bool makeShaders = true;

 private:
  static std::string num(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
  }
  std::string m_name;
  std::string m_current;
};

}  // namespace orka::tes2::test
