#include "engine/world/BundleTemplate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Angles.h"
#include "engine/core/Debug.h"
#include "engine/world/Bundle.h"
#include "engine/world/ScriptText.h"

namespace orka::tes2::world {

int32_t g_activeChildIndex = 0;
int32_t g_geometryVariantCounter = 1;

namespace {

constexpr const char* P = "ObjectTemplate.";

// Templates whose children are being made right now, outermost first.
std::vector<IObjectTemplate*>& templatesUnderConstruction() {
  static std::vector<IObjectTemplate*> list;
  return list;
}

std::string roundedVector(const Vec3& v) {
  return scriptVector({roundToThousandths(v.x), roundToThousandths(v.y), roundToThousandths(v.z)});
}

}  // namespace

bool beyondWriteThreshold(const Vec3& v) {
  for (float c : {v.x, v.y, v.z})
    if (c < -0.0001f || c > 0.0001f) return true;
  return false;
}

float roundToThousandths(float value) {
  double scaled = static_cast<double>(value) * 1000.0;
  return static_cast<float>(std::trunc(scaled + (scaled < 0 ? -0.5 : 0.5)) * 0.001);
}

IBase* BundleTemplate::queryInterface(InterfaceId iid) {
  if (iid == IID_IBundleTemplate) return static_cast<IBundleTemplate*>(this);
  return ObjectTemplate::queryInterface(iid);
}

IObjectTemplate* BundleTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_BundleTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

IObject* BundleTemplate::createObject() { return new Bundle(this); }

void BundleTemplate::addTemplate(const std::string& name) {
  m_children.push_back({name, -1, Mat4::identity()});
  g_activeChildIndex = getChildCount() - 1;
}

BundleChildEntry* BundleTemplate::entry(int32_t index) {
  if (index < 0 || index >= getChildCount()) return nullptr;
  return &m_children[static_cast<size_t>(index)];
}

void BundleTemplate::removeTemplate(int32_t index) {
  if (entry(index)) m_children.erase(m_children.begin() + index);
}

void BundleTemplate::setChildTransform(const Mat4& transform, int32_t index) {
  if (BundleChildEntry* e = entry(index)) e->transform = transform;
}

std::string BundleTemplate::getChildTemplateName(int32_t index) {
  BundleChildEntry* e = entry(index);
  return e ? e->templateName : std::string();
}

const Mat4& BundleTemplate::getChildTransform(int32_t index) {
  BundleChildEntry* e = entry(index);
  return e ? e->transform : Mat4::identity();
}

void BundleTemplate::addBundleChilds(IObject* object) {
  auto& building = templatesUnderConstruction();
  building.push_back(this);
  // The entry index counts skipped entries too, so a child's index is its entry's.
  for (size_t i = 0; i < m_children.size(); ++i) {
    const BundleChildEntry& e = m_children[i];
    std::string name = e.templateName;
    if (e.randomGeometries > 0) {
      if (++g_geometryVariantCounter > e.randomGeometries) g_geometryVariantCounter = 1;
      name += std::to_string(g_geometryVariantCounter);
    }
    IObjectTemplate* child = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(name) : nullptr;
    if (!child) {
      ORKA_LOG(DTError) << getName() << " addBundleChilds() template not found:" << e.templateName;
      continue;
    }
    // A template inside its own construction would recurse without end.
    if (std::find(building.begin(), building.end(), child) != building.end()) {
      ORKA_LOG(DTError) << getName() << " addBundleChilds() template contains itself:" << child->getName();
      continue;
    }
    IObject* part = child->createObject();
    if (!part) continue;
    part->setTemplateChildIndex(static_cast<uint8_t>(i));
    object->addChild(part);
    part->setRelativeTransform(e.transform);
    part->start();
  }
  building.pop_back();
}

bool BundleTemplate::writeChildEntry(const BundleChildEntry& e, io::IBasicStream* out) {
  std::string text = std::string(P) + "addTemplate " + scriptName(e.templateName) + "\n";
  if (e.randomGeometries > 0) text += std::string(P) + "setRandomGeometries " + std::to_string(e.randomGeometries) + "\n";
  Vec3 position = e.transform.row(3);
  if (beyondWriteThreshold(position)) text += std::string(P) + "setPosition " + roundedVector(position) + "\n";
  Vec3 angles = getRotationFromMatrix(e.transform);
  if (beyondWriteThreshold(angles)) text += std::string(P) + "setRotation " + roundedVector(angles) + "\n";
  return writeAll(out, text);
}

bool BundleTemplate::writeScript(io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  if (explodePartAtDestroy && !writeAll(out, std::string(P) + "setExplodePartAtDestroy 1\n")) return false;
  const std::string separator = "rem -------------------------------------\n";
  if (m_children.empty()) return true;
  if (!writeAll(out, separator)) return false;
  for (const BundleChildEntry& e : m_children)
    if (!writeChildEntry(e, out)) return false;
  return writeAll(out, separator);
}

}  // namespace orka::tes2::world
