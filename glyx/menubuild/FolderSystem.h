#pragma once
// A GUI System over a folder of menu files, for the build tool: files are
// read from the folder; files created are kept in memory until `commit`
// writes them all, so a failed build writes nothing. Pictures, fonts and
// sounds are only names.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glyx/GrowingOStream.h"
#include "glyx/System.h"

namespace orka::glyx::menubuild {

class FolderSystem : public System {
 public:
  explicit FolderSystem(std::string folder) : m_folder(std::move(folder)) {}

  IStream* openFile(const char* name) override;
  OStream* createFile(const char* name) override;
  OStream* getLogStream() override;
  PictureHandle loadPicture(const char* name) override { return intern(name); }
  const char* getPictureName(PictureHandle handle) override { return nameOf(handle); }
  FontHandle loadFont(const char* name) override { return intern(name); }
  const char* getFontName(FontHandle handle) override { return nameOf(handle); }
  SoundHandle loadSound(const char* name) override { return intern(name); }
  const char* getSoundName(SoundHandle handle) override { return nameOf(handle); }

  // Writes every created file under the folder; false with a message on the first failure.
  bool commit(std::string& error);
  const std::map<std::string, std::vector<uint8_t>>& created() const { return m_created; }
  const std::string& logText() const { return m_log; }

  // Called by the memory stream of a created file when it is closed.
  void keep(const std::string& name, std::vector<uint8_t> bytes) { m_created[name] = std::move(bytes); }

 private:
  void* intern(const char* name) { return m_handles.intern(name); }
  static const char* nameOf(void* handle) { return HandleNames::nameOf(handle); }

  std::string m_folder;
  std::map<std::string, std::vector<uint8_t>> m_created;
  HandleNames m_handles;
  std::string m_log;
  std::unique_ptr<OStream> m_logStream;
};

}  // namespace orka::glyx::menubuild
