#pragma once
// The AI's point objects: a position, a transform and a facing, clearance over
// ground and water, a level for a given time, and up to six parts by kind.
#include <cstdint>
#include <memory>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

using tes2::Mat4;
using tes2::Vec3;

class AIObjectAdapter;

// A part a locator carries in the slot of its kind.
class AILocatorPart {
 public:
  virtual ~AILocatorPart() = default;
  virtual int getKind() const = 0;
};

class AILocator {
 public:
  static constexpr int c_partSlots = 6;

  // owner: the adapter whose world object the locator follows, or null.
  AILocator(AIObjectAdapter* owner, float lastRefreshTime);
  // Deletes every attached part.
  virtual ~AILocator();
  AILocator(const AILocator&) = delete;
  AILocator& operator=(const AILocator&) = delete;

  virtual int getKind() const { return 3; }
  virtual void requestLevel(float time, float level) = 0;
  virtual void update(float time) = 0;
  virtual float getLevel() const = 0;
  virtual float getLevelAt(float time) const = 0;
  virtual Vec3& getPosition() = 0;
  virtual float getClearanceAlong(const Vec3& offset) const = 0;
  virtual float getClearance() const = 0;
  virtual Mat4& getTransform() = 0;
  virtual Vec3 getFacing() const = 0;
  virtual int getValue() const = 0;

  // Takes the part into the slot of its kind and owns it from then on. False
  // (the caller keeps the part) for no part, a kind outside 0..5 or a taken slot.
  bool addPart(AILocatorPart* part);
  AILocatorPart* getPart(int kind) const;
  // Bit k set while a part of kind k is attached.
  uint32_t getPartMask() const { return m_partMask; }
  int32_t getParameter() const { return m_parameter; }
  float getLastRefreshTime() const { return m_lastRefreshTime; }
  AIObjectAdapter* getOwner() const { return m_owner; }

 protected:
  int32_t m_parameter = 0;
  float m_refreshInterval = 0.0f;
  uint32_t m_reservedA = 0;  // the three reserved words belong to the derived locators
  uint32_t m_partMask = 0;
  uint32_t m_reservedB = 0;
  uint32_t m_reservedC = 0;
  float m_lastRefreshTime;
  AIObjectAdapter* m_owner;
  std::unique_ptr<AILocatorPart> m_parts[c_partSlots];
};

}  // namespace orka::ks::ai
