#include "tests/glyx/support/RecordingSystem.h"

#include <cstring>

#include "glyx/IStream.h"

namespace orka::glyx::testing {

namespace {
// Hands its bytes to the system's files when closed.
class FileOStream : public GrowingOStream {
 public:
  FileOStream(RecordingSystem& system, std::string name) : m_system(system), m_name(std::move(name)) {}
  ~FileOStream() override { m_system.files[m_name] = bytes; }

 private:
  RecordingSystem& m_system;
  std::string m_name;
};
}  // namespace

IStream* RecordingSystem::openFile(const char* name) {
  ++opens;
  auto it = files.find(name ? name : "");
  return it == files.end() ? nullptr : new MemoryIStream(it->second);
}

OStream* RecordingSystem::createFile(const char* name) {
  if (refuseCreate || !name) return nullptr;
  return new FileOStream(*this, name);
}

bool RecordingSystem::drawGlyph(int character, FontHandle font, QuadRecord& quad) {
  glyphs.push_back({character, font, quad});
  return true;
}

bool RecordingSystem::getGlyphMetrics(int, FontHandle, GlyphMetrics& out) {
  out = metrics;
  return true;
}

bool RecordingSystem::drawPicture(PictureHandle picture, QuadRecord& quad) {
  pictures.push_back({picture, quad});
  return true;
}

std::vector<std::string> RecordingSystem::logLines() const {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = m_logText.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(m_logText.substr(from, at - from));
  if (from < m_logText.size()) lines.push_back(m_logText.substr(from));
  return lines;
}

int RecordingSystem::LogStream::write(const void* bytes, int size) {
  m_text.append(static_cast<const char*>(bytes), static_cast<size_t>(size));
  return size;
}

}  // namespace orka::glyx::testing
