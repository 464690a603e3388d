#pragma once
// The AI's own descriptions of the things a level is made of. The console
// scripts fill their properties; here is what the registries need to create,
// hold and destroy them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks::ai {

// A part of an AITemplate. Reference counted: the plug-in registry and every
// template slot holding it keep one reference each, so a plug-in shared by
// two templates, added twice or never added is still destroyed exactly once.
class AITemplatePlugIn {
 public:
  static constexpr int c_kindCount = 6;

  virtual uint32_t addRef() = 0;
  virtual uint32_t release() = 0;
  // The slot in its template, 0..5.
  virtual int getKindIndex() const = 0;

 protected:
  virtual ~AITemplatePlugIn() = default;
};

template <int Kind>
class AITemplatePlugInKind : public tes2::RefCounted<AITemplatePlugIn> {
 public:
  static constexpr int c_kindIndex = Kind;
  int getKindIndex() const override { return Kind; }
};

class AICoverPlugIn final : public AITemplatePlugInKind<0> {};
class AIPhysicalPlugIn final : public AITemplatePlugInKind<1> {};
class AIMobilePlugIn final : public AITemplatePlugInKind<2> {};
class AIUnitPlugIn final : public AITemplatePlugInKind<3> {};
class AIArmamentPlugIn final : public AITemplatePlugInKind<4> {};
class AIControlInfoPlugIn final : public AITemplatePlugInKind<5> {};
// Shares the control-info slot: a template holds one of the two.
class AIControlInfo3dPlugIn final : public AITemplatePlugInKind<5> {};

class AITemplate {
 public:
  explicit AITemplate(const std::string& name) : m_name(name) {}
  // Drops the template's references to its plug-ins.
  ~AITemplate();
  AITemplate(const AITemplate&) = delete;
  AITemplate& operator=(const AITemplate&) = delete;

  const std::string& getName() const { return m_name; }
  // Takes a reference to the plug-in and puts it in its kind's slot, giving
  // up the one held there before. Null is ignored.
  void addPlugIn(AITemplatePlugIn* plugIn);
  AITemplatePlugIn* getPlugIn(int kindIndex) const;
  uint32_t getKindMask() const { return m_kindMask; }

 private:
  std::string m_name;
  std::array<AITemplatePlugIn*, AITemplatePlugIn::c_kindCount> m_plugIns{};
  uint32_t m_kindMask = 0;
};

class AIWeaponTemplate {
 public:
  // count values, all zero; a negative count gives none.
  explicit AIWeaponTemplate(int32_t count);
  const std::vector<float>& getValues() const { return m_values; }

 private:
  std::vector<float> m_values;
};

class AIKitTemplate {
 public:
  explicit AIKitTemplate(KitType kitType) : m_kitType(kitType) {}
  KitType getKitType() const { return m_kitType; }

 private:
  KitType m_kitType;
};

}  // namespace orka::ks::ai
