#include "glyx/GrowingOStream.h"

#include <cstring>

namespace orka::glyx {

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

void* HandleNames::intern(const char* name) {
  if (!name || !*name) return nullptr;
  auto& slot = m_names[name];
  if (!slot) slot = std::make_unique<std::string>(name);
  return slot.get();
}

}  // namespace orka::glyx
