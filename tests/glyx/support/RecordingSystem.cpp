#include "tests/glyx/support/RecordingSystem.h"

#include <cstring>

#include "glyx/IStream.h"

namespace orka::glyx::testing {

int GrowingOStream::write(const void* data, int size) {
  if (size <= 0) return 0;
  size_t end = static_cast<size_t>(m_position) + static_cast<size_t>(size);
  if (bytes.size() < end) bytes.resize(end);
  std::memcpy(bytes.data() + m_position, data, static_cast<size_t>(size));
  m_position += size;
  return size;
}

bool GrowingOStream::seek(int position) {
  if (position < 0 || static_cast<size_t>(position) > bytes.size()) return false;
  m_position = position;
  return true;
}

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

void* RecordingSystem::intern(const char* name) {
  if (!name || !*name) return nullptr;
  auto& slot = m_names[name];
  if (!slot) slot = std::make_unique<std::string>(name);
  return slot.get();
}

const char* RecordingSystem::nameOf(void* handle) {
  return handle ? static_cast<std::string*>(handle)->c_str() : nullptr;
}

}  // namespace orka::glyx::testing
