#pragma once
// A GUI System for tests and fuzz targets: files in memory, fixed glyph
// metrics, every glyph and picture quad recorded, the log kept. Handles are
// interned names.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glyx/GrowingOStream.h"
#include "glyx/OStream.h"
#include "glyx/Paint.h"
#include "glyx/System.h"

namespace orka::glyx::testing {

using ::orka::glyx::GrowingOStream;

class RecordingSystem : public System {
 public:
  struct DrawnGlyph {
    int character;
    FontHandle font;
    QuadRecord quad;
  };
  struct DrawnPicture {
    PictureHandle picture;
    QuadRecord quad;
  };

  RecordingSystem(float width = 800, float height = 600) : System(width, height) {}

  OStream* getLogStream() override { return &m_log; }
  IStream* openFile(const char* name) override;
  OStream* createFile(const char* name) override;
  bool drawGlyph(int character, FontHandle font, QuadRecord& quad) override;
  bool getGlyphMetrics(int character, FontHandle font, GlyphMetrics& metrics) override;
  float getFontHeight(FontHandle) override { return fontHeight; }
  FontHandle loadFont(const char* name) override { return intern(name); }
  const char* getFontName(FontHandle font) override { return nameOf(font); }
  bool drawPicture(PictureHandle picture, QuadRecord& quad) override;
  PictureHandle loadPicture(const char* name) override { return intern(name); }
  const char* getPictureName(PictureHandle picture) override { return nameOf(picture); }
  SoundHandle loadSound(const char* name) override { return intern(name); }
  const char* getSoundName(SoundHandle sound) override { return nameOf(sound); }
  float getFontScale(FontHandle) override { return fontScale; }

  // The log as it was written, and as lines without their CR LF.
  const std::string& logText() const { return m_logText; }
  std::vector<std::string> logLines() const;
  void clearLog() { m_logText.clear(); }

  void putFile(const std::string& name, std::vector<uint8_t> bytes) { files[name] = std::move(bytes); }
  void putFile(const std::string& name, const std::string& bytes) { files[name].assign(bytes.begin(), bytes.end()); }

  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<DrawnGlyph> glyphs;
  std::vector<DrawnPicture> pictures;
  GlyphMetrics metrics{1, 8, 1, 12, 10};  // every glyph
  float fontHeight = 16;
  float fontScale = 1;
  int opens = 0;
  bool refuseCreate = false;

 private:
  class LogStream : public OStream {
   public:
    explicit LogStream(std::string& text) : m_text(text) {}
    int write(const void* bytes, int size) override;

   private:
    std::string& m_text;
  };
  void* intern(const char* name) { return m_handles.intern(name); }
  static const char* nameOf(void* handle) { return HandleNames::nameOf(handle); }

  std::string m_logText;
  LogStream m_log{m_logText};
  HandleNames m_handles;
};

}  // namespace orka::glyx::testing
