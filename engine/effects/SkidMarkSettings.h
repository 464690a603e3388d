#pragma once
// The skid-mark settings behind the skidMark console object: stored here and
// handed to a skid-mark renderer when one is attached (none is, so far).
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::effects {

// What the settings forward to the renderer of skid marks.
class ISkidMarkRenderer : public IBase {
 public:
  virtual void setTexture(const std::string& name) = 0;
  virtual void setBumpTexture(const std::string& name) = 0;
  virtual void setPatchSize(float size) = 0;
  virtual float getPatchSize() = 0;
  virtual void setNumPatches(uint32_t count) = 0;
  virtual uint32_t getNumPatches() = 0;
  virtual void setShowBump(bool on) = 0;
  virtual bool getShowBump() = 0;
  virtual void setMaterialSkidMarkExtraWidth(int32_t material, float width) = 0;
};

class SkidMarkSettings {
 public:
  static constexpr uint32_t c_materialCount = 32;

  SkidMarkSettings();
  ~SkidMarkSettings();
  SkidMarkSettings(const SkidMarkSettings&) = delete;
  SkidMarkSettings& operator=(const SkidMarkSettings&) = delete;

  // Takes a reference to each (null clears); active follows at the next enable.
  void attach(IBase* attachment, ISkidMarkRenderer* renderer);
  ISkidMarkRenderer* renderer() const { return m_renderer; }

  void setEnable(bool on);
  bool enableRequested() const { return m_enableRequested; }
  bool isActive() const { return m_active; }

  // False, with a message, for a material outside the table.
  bool setMaterialTrigLevels(uint32_t material, const Vec4& levels);
  const Vec4& triggerLevels(uint32_t material) const { return m_triggerLevels[material]; }

 private:
  IBase* m_attachment = nullptr;
  ISkidMarkRenderer* m_renderer = nullptr;
  bool m_enableRequested = true;
  bool m_active = false;
  Vec4 m_triggerLevels[c_materialCount];
};

SkidMarkSettings& skidMarkSettings();
// skidMark.numSkidMarks; nothing reads it.
uint32_t& numSkidMarks();

}  // namespace orka::tes2::effects
