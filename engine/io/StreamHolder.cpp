#include "engine/io/StreamHolder.h"

#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamUtil.h"

namespace orka::tes2::io {

bool StreamHolder::open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) {
  reset();
  if (!g_fileManager) return false;
  m_stream = g_fileManager->open(path, creation, access, flags);
  return m_stream != nullptr;
}

void StreamHolder::reset() {
  if (m_stream) m_stream->release();
  m_stream = nullptr;
}

void StreamHolder::attach(IStream* stream) {
  reset();
  m_stream = stream;
}

bool StreamHolder::readInt32(int32_t& out) { return StreamUtil::readInt32(m_stream, out) == 4; }

bool StreamHolder::readByte(uint8_t& out) { return m_stream->read(&out, 1) == 1; }

bool StreamHolder::writeInt32(int32_t value) { return StreamUtil::writeInt32(m_stream, value) == 4; }

bool StreamHolder::writeString(const std::string& text) {
  if (text.empty()) return true;
  return m_stream->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

uint32_t StreamHolder::writeText(const std::ostringstream& text) {
  std::string content = text.str();
  if (content.empty()) return 0;
  return m_stream->write(content.data(), static_cast<uint32_t>(content.size()));
}

bool StreamHolder::readLine(std::string& out, char delimiter) {
  constexpr size_t c_maxLine = 4095;
  out.clear();
  char c;
  while (out.size() < c_maxLine && m_stream->read(&c, 1) == 1) {
    if (c == delimiter) break;
    out.push_back(c);
  }
  return !out.empty();
}

}  // namespace orka::tes2::io
