#pragma once
// A named texture with the sizes the GUI needs: the image's own size, the
// texture's, and the texture-coordinate extent that holds the image.
#include <cstdint>
#include <string>

namespace orka::glyx {
struct QuadRecord;
}

namespace orka::tes2 {
class ITexture;
}

namespace orka::tes2::menu {

class Picture {
 public:
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();  // releases the texture

  // The full load: texture and sizes. Fails at once when another load runs.
  bool load();
  // Gets a released texture back, keeping the sizes (a pending picture loads fully).
  void reload();
  void releaseTexture();
  bool drawRegion(glyx::QuadRecord& record, float uMin, float vMin, float uMax, float vMax);

  bool forceLinear = false;
  int32_t group = 0;
  std::string path;
  ITexture* texture = nullptr;
  std::string name;
  float usedU = 1, usedV = 1;
  int32_t imageWidth = 0, imageHeight = 0;
  int32_t textureWidth = 0, textureHeight = 0;
  bool texelCoordinates = false;
  bool pendingLoad = false;
  bool alphaMask = false;
  Picture* next = nullptr;
};

// A picture named folder + name; none for an empty name. Without `lazy` it is
// loaded at once and none is answered when that fails.
Picture* createPicture(const std::string& name, const std::string& folder, bool lazy);

// Draws the whole image of a picture, or an untextured quad for none.
bool drawPicture(Picture* picture, glyx::QuadRecord& record);

}  // namespace orka::tes2::menu
