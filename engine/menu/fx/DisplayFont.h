#pragma once
// The display's own screen font: reads a line-based description, keeps its
// glyph table and draws whole strings in screen pixels through one vertex
// block that every display font shares. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"

namespace orka::tes2 {
class ITexture;
class IVertexBlock;
}  // namespace orka::tes2

namespace orka::tes2::fx {

constexpr InterfaceId IID_IFont = 80001;
constexpr ClassId CLSID_DisplayFont = 81003;
constexpr const char* c_displayFontClassName = "orka.tes2.fx.Font.NewRend";

class IFont : public IBase {
 public:
  virtual bool load(const std::string& fileName) = 0;
  // x, y: top left of the first glyph in screen pixels.
  virtual void drawText(float x, float y, const char* text) = 0;
  virtual int getHeight() = 0;
  virtual int getCharWidth(int code) = 0;
  virtual int getTextWidth(const char* text) = 0;
  virtual void setScale(float x, float y) = 0;
  virtual void getScale(float& x, float& y) = 0;
  virtual void setColour(uint32_t argb) = 0;
  virtual uint32_t getColour() = 0;
};

class Font final : public RefCounted<IFont> {
 public:
  // Characters one draw takes; longer texts are cut.
  static constexpr int c_maxCharacters = 1024;
  static constexpr uint32_t c_vertexBytes = 28;

  struct Glyph {
    float u = 0, v = 0, width = 0;
  };

  Font();
  ~Font() override;

  IBase* queryInterface(InterfaceId iid) override;
  bool load(const std::string& fileName) override;
  void drawText(float x, float y, const char* text) override;
  int getHeight() override { return height; }
  int getCharWidth(int code) override;
  int getTextWidth(const char* text) override;
  void setScale(float x, float y) override { scaleX = x, scaleY = y; }
  void getScale(float& x, float& y) override { x = scaleX, y = scaleY; }
  void setColour(uint32_t argb) override { colour = argb; }
  uint32_t getColour() override { return colour; }

  // Reads the description's lines; the texture name comes back in textureName.
  void parseDescription(const char* bytes, size_t size, std::string& textureName);

  float scaleX = 1, scaleY = 1;
  float z = 0;
  uint32_t colour = 0xFF000000u;
  Glyph glyphs[256];
  int32_t height = 0, betweenWidth = 0, spaceWidth = 0;
  bool alphaTest = false, alphaBlend = false;
  int32_t textureWidth = 0, textureHeight = 0;
  ITexture* texture = nullptr;
};

// The vertex block every display font draws through; none while no font lives
// or before the renderer exists.
IVertexBlock* sharedFontVertexBlock();

// Adds the display font's class to a module's class list.
void addFontClass(std::vector<ClassEntry>& list);

}  // namespace orka::tes2::fx
