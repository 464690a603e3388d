#pragma once
// A locator without an owner: its position is whatever its user writes into
// it (the scouting behaviour writes the point a bot is to scout). Clearance is
// measured against the current terrain.
#include <string>

#include "ai/bot/world/AILocator.h"

namespace orka::ks::ai {

class AIPointLocator : public AILocator {
 public:
  // The transform gets the axes (0, 0, 1), (0, 1, 0), (1, 0, 0) and the
  // construction position; it never follows later moves.
  AIPointLocator(const Vec3& position, int32_t value, int32_t parameter);
  ~AIPointLocator() override;

  int getKind() const override { return 2; }
  void requestLevel(float, float) override {}
  void update(float) override {}
  float getLevel() const override { return 1.0f; }
  float getLevelAt(float) const override { return 1.0f; }
  Vec3& getPosition() override { return m_position; }
  // The lowest clearance of six samples: the position and 2/6 .. 6/6 of the
  // offset (none at 1/6). A zero offset samples the position only.
  float getClearanceAlong(const Vec3& offset) const override;
  // The smaller of the height above the ground and the height above the water;
  // 0 while no terrain is current.
  float getClearance() const override;
  Mat4& getTransform() override { return m_transform; }
  Vec3 getFacing() const override { return m_transform.row(2); }
  int getValue() const override { return m_value; }

  // A point stands for no world object: these answer "none" for what an
  // object-backed locator would look up.
  virtual const std::string& getName() const { return m_name; }
  virtual const std::string& getTemplateName() const { return m_name; }
  virtual const std::string& getAITemplateName() const { return m_name; }
  virtual int getHandle() const { return -1; }
  virtual bool isPrimary() const { return true; }
  virtual int getInformationHandle(int32_t) const { return -1; }
  virtual int firstSecondary(int32_t& cursor, int32_t) const {
    cursor = -1;
    return -1;
  }
  virtual int nextSecondary(int32_t& cursor, int32_t) const {
    cursor = -1;
    return -1;
  }
  virtual int getPrimaryCode() const { return -1; }
  virtual bool hasSecondaries() const { return false; }
  virtual int findInformationHandle(int32_t) const { return -1; }

 private:
  Vec3 m_position;
  Mat4 m_transform;
  int32_t m_value;
  std::string m_name;
};

}  // namespace orka::ks::ai
