#pragma once
// BundleTemplate: a simple-object template with an ordered list of parts, each
// naming another template and placing it relative to the bundle. Objects made
// from it create their parts at once (see Bundle).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/world/ObjectTemplate.h"

namespace orka::tes2::world {

constexpr InterfaceId IID_IBundleTemplate = 50021;
constexpr ClassId CLSID_BundleTemplate = 38001;

struct BundleChildEntry {
  std::string templateName;
  int32_t randomGeometries = -1;
  Mat4 transform = Mat4::identity();
};

class IBundleTemplate : public IBase {
 public:
  virtual void addTemplate(const std::string& name) = 0;
  virtual void removeTemplate(int32_t index) = 0;
  virtual int32_t getChildCount() = 0;
  virtual void setChildTransform(const Mat4& transform, int32_t index) = 0;
  virtual std::string getChildTemplateName(int32_t index) = 0;
  virtual const Mat4& getChildTransform(int32_t index) = 0;
};

// The entry the child commands address without an index; shared by every bundle kind.
extern int32_t g_activeChildIndex;
// Picks the numbered variant of entries with random geometries; runs across objects.
extern int32_t g_geometryVariantCounter;

class BundleTemplate : public SimpleObjectTemplate, public IBundleTemplate {
 public:
  BundleTemplate() = default;

  uint32_t addRef() override { return ObjectTemplate::addRef(); }
  uint32_t release() override { return ObjectTemplate::release(); }
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_BundleTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  bool writeScript(io::IBasicStream* out) override;

  void addTemplate(const std::string& name) override;
  void removeTemplate(int32_t index) override;
  int32_t getChildCount() override { return static_cast<int32_t>(m_children.size()); }
  void setChildTransform(const Mat4& transform, int32_t index) override;
  std::string getChildTemplateName(int32_t index) override;
  const Mat4& getChildTransform(int32_t index) override;

  // Creates the template children of a new object made from this template.
  virtual void addBundleChilds(IObject* object);
  // The entry's script lines in one piece; false when the stream took less.
  virtual bool writeChildEntry(const BundleChildEntry& entry, io::IBasicStream* out);

  BundleChildEntry* entry(int32_t index);
  void clearChildren() { m_children.clear(); }
  const std::vector<BundleChildEntry>& children() const { return m_children; }

  bool explodePartAtDestroy = false;

 protected:
  ~BundleTemplate() override = default;

 private:
  std::vector<BundleChildEntry> m_children;
};

// Script text of a part coordinate: three decimals, halves away from zero.
float roundToThousandths(float value);
// Whether a writer puts out a vector line: some component beyond 0.0001 either way.
bool beyondWriteThreshold(const Vec3& v);

}  // namespace orka::tes2::world
