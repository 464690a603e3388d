#pragma once
// Output streams for hosts that keep files in memory, and the handle table of
// hosts whose pictures, fonts and sounds are only names.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glyx/OStream.h"

namespace orka::glyx {

// An output stream that grows; seeks anywhere up to its end.
class GrowingOStream : public OStream {
 public:
  int write(const void* bytes, int size) override;
  int tell() override { return m_position; }
  bool seek(int position) override;
  std::vector<uint8_t> bytes;

 private:
  int m_position = 0;
};

// One handle per distinct name, valid as long as the table; none for no name.
class HandleNames {
 public:
  void* intern(const char* name);
  static const char* nameOf(void* handle) { return handle ? static_cast<std::string*>(handle)->c_str() : nullptr; }

 private:
  std::map<std::string, std::unique_ptr<std::string>> m_names;
};

}  // namespace orka::glyx
