#include "glyx/menubuild/FolderSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "glyx/IStream.h"
#include "glyx/MenuText.h"
#include "glyx/OStream.h"

namespace orka::glyx::menubuild {
namespace {

// Larger than any menu file can be (a body is at most 512 KiB).
constexpr std::uintmax_t c_maxFileSize = 4u << 20;

// Hands its bytes to the system when closed.
class CreatedFile : public GrowingOStream {
 public:
  CreatedFile(FolderSystem& system, std::string name) : m_system(system), m_name(std::move(name)) {}
  ~CreatedFile() override { m_system.keep(m_name, std::move(bytes)); }

 private:
  FolderSystem& m_system;
  std::string m_name;
};

class LogText : public OStream {
 public:
  explicit LogText(std::string& text) : m_text(text) {}
  int write(const void* bytes, int size) override {
    m_text.append(static_cast<const char*>(bytes), static_cast<size_t>(size));
    return size;
  }

 private:
  std::string& m_text;
};

}  // namespace

IStream* FolderSystem::openFile(const char* name) {
  // Registry paths come from files: none may lead out of the folder.
  if (!name || !isSafeMenuPath(name)) return nullptr;
  std::filesystem::path path = std::filesystem::path(m_folder) / name;
  std::error_code failed;
  if (!std::filesystem::is_regular_file(path, failed) || std::filesystem::file_size(path, failed) > c_maxFileSize)
    return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return new MemoryIStream(std::move(bytes));
}

OStream* FolderSystem::createFile(const char* name) {
  if (!name || !isSafeMenuPath(name)) return nullptr;
  return new CreatedFile(*this, name);
}

OStream* FolderSystem::getLogStream() {
  if (!m_logStream) m_logStream = std::make_unique<LogText>(m_log);
  return m_logStream.get();
}

bool FolderSystem::commit(std::string& error) {
  for (const auto& [name, bytes] : m_created) {
    std::filesystem::path path = std::filesystem::path(m_folder) / name;
    std::filesystem::path temporary = path;
    temporary += ".part";
    std::error_code failed;
    std::filesystem::create_directories(path.parent_path(), failed);
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out.flush()) {
        error = "cannot write " + temporary.string();
        std::filesystem::remove(temporary, failed);
        return false;
      }
    }
    // A reader never sees a half-written menu file.
    std::filesystem::rename(temporary, path, failed);
    if (failed) {
      error = "cannot write " + path.string() + ": " + failed.message();
      std::filesystem::remove(temporary, failed);
      return false;
    }
  }
  return true;
}

}  // namespace orka::glyx::menubuild
