#pragma once
// The AI's view of the world: terrain heights, and the spatial search of what
// each side knows through one information grid per side index and kind
// (units, other objects). Made by the AI main object's initialisation.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot/AISingleInstance.h"
#include "engine/core/Mat4.h"

namespace orka::ks::ai {

class InformationGrid;

class IAIWorld : public AISingleInstance<IAIWorld> {
 public:
  virtual ~IAIWorld() = default;
  virtual float getTerrainHeight(float x, float z) = 0;
  // The grid of the side index (0..N) for units or for other objects; null outside.
  virtual InformationGrid* getInformationGrid(int32_t /*sideIndex*/, bool /*unit*/) { return nullptr; }
  // Tells worlds apart over the program's life, so an AI object that
  // outlives a world never touches its destroyed grids.
  uint64_t getSerial() const { return m_serial; }

 protected:
  IAIWorld();

 private:
  uint64_t m_serial;
};

class AIWorld : public IAIWorld {
 public:
  // 2 x (N + 1) grids of D x D cells over the application's world size, with
  // N sides and D cells a side from the AI settings (2 and 32 without them).
  AIWorld();
  ~AIWorld() override;

  float getTerrainHeight(float /*x*/, float /*z*/) override { return 0.0f; }
  InformationGrid* getInformationGrid(int32_t sideIndex, bool unit) override;
  int32_t getSideIndexCount() const { return int32_t(m_objectGrids.size()); }
  // The frame handed to terrain ray tests.
  const tes2::Mat4& getTransform() const { return *m_transform; }

 private:
  std::unique_ptr<tes2::Mat4> m_transform;
  std::vector<std::unique_ptr<InformationGrid>> m_objectGrids;
  std::vector<std::unique_ptr<InformationGrid>> m_unitGrids;
};

}  // namespace orka::ks::ai
