#pragma once
// A fresh class registry holding the geometry modules and two test template
// kinds, installed as the process's registry while it lives, with the
// geometry singletons created.
#include <string>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IScriptWriter.h"

namespace orka::tes2::geom::test {

constexpr ClassId CLSID_FileTestTemplate = 0x7e570001;   // "...GeometryTemplate.Test"
constexpr ClassId CLSID_ScriptTestTemplate = 0x7e570002;  // "...GeometryTemplate.Plain"

// A template made from a file; no script writer.
class FileTestTemplate : public RefCounted<IGeometryTemplate, IFileTemplate> {
 public:
  static int alive;
  FileTestTemplate() { ++alive; }
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_FileTestTemplate; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  IGeometry* createGeometry() override { return nullptr; }
  void setUsed(bool used) override { m_used = used; }
  bool isUsed() override { return m_used; }
  bool setFile(const std::string& file) override {
    this->file = file;
    return true;
  }
  std::string file;

 protected:
  ~FileTestTemplate() override { --alive; }

 private:
  std::string m_name;
  bool m_used = true;
};

// A template that writes one script line and has no file.
class ScriptTestTemplate final : public FileTestTemplate, public IScriptWriter {
 public:
  uint32_t addRef() override { return FileTestTemplate::addRef(); }
  uint32_t release() override { return FileTestTemplate::release(); }
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_ScriptTestTemplate; }
  bool writeScript(io::IBasicStream* out) override;
};

class GeomRegistry {
 public:
  GeomRegistry();
  ~GeomRegistry();
  GeomRegistry(const GeomRegistry&) = delete;
  GeomRegistry& operator=(const GeomRegistry&) = delete;

 private:
  IClassManager* m_registry;
  IClassManager* m_previous;
};

}  // namespace orka::tes2::geom::test
