#pragma once
// The GUI system on the engine renderer: draws through the quad batch in a
// fixed design space, caches the fonts and pictures it loads, opens the menu
// cache files under "menu/" and turns sampled game input into GUI button
// presses with key repeat for four player slots. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/IBase.h"
#include "engine/io/InputState.h"
#include "glyx/OStream.h"
#include "glyx/System.h"

namespace orka::tes2 {
class IRenderView;
}

namespace orka::tes2::menu {

class FontHandle;
class Picture;

// An optional provider of localised texts by number.
class ITextSource : public IBase {
 public:
  virtual std::u16string getText(int32_t index) = 0;
};

// The "Menu" console settings, shared by every system.
extern float repeatStart;  // 3.0
extern float repeatRate;   // 10.0

// A log stream that takes every line and keeps none.
class DiscardingOStream final : public glyx::OStream {
 public:
  int write(const void*, int size) override { return size; }
};

class Tes2System : public glyx::System {
  ORKA_GLYX_CLASS(Tes2System)
 public:
  static constexpr int c_slots = 4;
  static constexpr int c_mappedInputs = 15;

  Tes2System() : Tes2System(0, 0) {}
  Tes2System(float width, float height);
  ~Tes2System() override;

  bool init() override;
  bool shutdown() override;
  void setSize(float width, float height) override;
  bool update(float timeStep) override;
  glyx::OStream* getLogStream() override { return &m_logStream; }
  glyx::IStream* openFile(const char* name) override;
  glyx::OStream* createFile(const char* name) override;
  glyx::ClassInfo* getPointerClass() const override;
  bool drawGlyph(int code, glyx::FontHandle font, glyx::QuadRecord& record) override;
  bool getGlyphMetrics(int code, glyx::FontHandle font, glyx::GlyphMetrics& metrics) override;
  float getKerning(int first, int second, glyx::FontHandle font) override;
  float getFontHeight(glyx::FontHandle font) override;
  glyx::FontHandle loadFont(const char* name) override;
  const char* getFontName(glyx::FontHandle font) override;
  float getFontScale(glyx::FontHandle font) override;
  bool drawPicture(glyx::PictureHandle picture, glyx::QuadRecord& record) override;
  glyx::PictureHandle loadPicture(const char* name) override;
  const char* getPictureName(glyx::PictureHandle picture) override;
  float getPictureWidth(glyx::PictureHandle picture) override;
  float getPictureHeight(glyx::PictureHandle picture) override;
  void beginPaint() override;
  void endPaint() override;
  bool preUpdate(float timeStep) override;

  // A slot outside 0 to 3 is ignored.
  void setInputState(const io::GameInputState& state, int slot);
  // Gives back the textures of one group's pictures; the pictures stay and reload on use.
  virtual void unloadPictureGroup(int32_t group);
  void stopNodes();
  // Tells every node of the tree that the fonts changed; nodes that keep
  // laid-out text drop it.
  void notifyFontsChanged();
  std::u16string getLocalizedString(int32_t index);
  void setTextSource(ITextSource* source);

  // The fonts this system holds, by name.
  const std::map<std::string, FontHandle*>& getFontCache() const { return m_fontCache; }
  Picture* getPictures() const { return m_pictures; }
  IRenderView* getRenderView() const { return m_renderView; }
  float getRepeatTimer(int slot, int row) const { return m_repeatTimers[slot][row]; }

  bool lazyPictureLoading = false;
  int32_t pictureGroup = 0;

 protected:
  // Where the input translation's presses and releases go: the input queue.
  virtual void raiseButtonPress(int button, int inputIndex, int repeatCount) {
    buttonPress(button, inputIndex, repeatCount);
  }
  virtual void raiseButtonRelease(int button, int inputIndex) { buttonRelease(button, inputIndex); }

 private:
  FontHandle* fontOf(glyx::FontHandle font);

  std::map<std::string, FontHandle*> m_fontCache;
  Picture* m_pictures = nullptr;
  DiscardingOStream m_logStream;
  io::GameInputState m_inputStates[c_slots];
  float m_repeatTimers[c_slots][c_mappedInputs] = {};
  IRenderView* m_renderView = nullptr;
  ITextSource* m_textSource = nullptr;
};

// The fonts every system shares, by name; each entry holds one reference.
std::map<std::string, FontHandle*>& globalFontCache();

}  // namespace orka::tes2::menu
