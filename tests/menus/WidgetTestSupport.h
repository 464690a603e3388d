#pragma once
// What the picture, fill and button tests share: a recording System that
// keeps each drawn quad with a copy of its clip (clips often live on the
// painter's stack) and every picture name it was asked to load.
#include <optional>
#include <string>
#include <vector>

#include "glyx/Node.h"
#include "glyx/NumberData.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::glyx::testing {

class WidgetSystem : public RecordingSystem {
 public:
  struct Drawn {
    std::string picture;  // "" untextured
    QuadRecord quad;
    std::optional<Area> clip;
    float x0() const { return quad.corners[0].x; }
    float y0() const { return quad.corners[0].y; }
    float x1() const { return quad.corners[2].x; }
    float y1() const { return quad.corners[2].y; }
    float alpha() const { return quad.corners[0].alpha; }
  };

  WidgetSystem() { init(); }
  bool drawPicture(PictureHandle picture, QuadRecord& quad) override {
    Drawn drawn{picture ? getPictureName(picture) : "", quad, std::nullopt};
    if (quad.clip) drawn.clip = *quad.clip;
    drawn.quad.clip = nullptr;
    drawn_.push_back(drawn);
    return true;
  }
  PictureHandle loadPicture(const char* name) override {
    loaded.push_back(name ? name : "");
    return RecordingSystem::loadPicture(name);
  }
  // Paints one node (not its chain) into a fresh record.
  const std::vector<Drawn>& paintNode(Node& node, Area area, const Area* clip = nullptr, PaintState link = {}) {
    drawn_.clear();
    node.paint(*this, state, area, clip, link);
    return drawn_;
  }
  const std::vector<Drawn>& paintNodeChain(Node& node, Area area) {
    drawn_.clear();
    PaintState link;
    node.paintChain(*this, state, area, nullptr, link);
    return drawn_;
  }
  bool updateNode(Node& node, Area area, float timeStep = 0.1f) { return node.update(*this, state, area, timeStep); }
  void pointAt(float x, float y) { setCurrentPointerPosition({x, y}); }

  std::vector<std::string> loaded;
  NodeState state;

 private:
  std::vector<Drawn> drawn_;
};

}  // namespace orka::glyx::testing
