#include "menus/SettingsFiles.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoGlobals.h"
#include "menus/KsMenu.h"
#include "menus/KsMenuHosts.h"
#include "menus/PageManagers.h"

namespace orka::menus {
namespace {

struct ReleaseStream {
  void operator()(tes2::io::IStream* stream) const { stream->release(); }
};
using StreamHolder = std::unique_ptr<tes2::io::IStream, ReleaseStream>;

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHolder = std::unique_ptr<std::FILE, CloseFile>;

// A file opened for writing, truncated: through the file manager when there is
// one (it resolves the path as every reader does), else directly.
class WriteFile {
 public:
  explicit WriteFile(const std::string& path) {
    if (tes2::io::g_fileManager != nullptr)
      m_stream.reset(tes2::io::g_fileManager->open(path, tes2::io::FCCreateAlways, tes2::io::FAWrite, 0));
    else
      m_file.reset(std::fopen(path.c_str(), "wb"));
  }
  bool isOpen() const { return m_stream != nullptr || m_file != nullptr; }
  bool write(const std::string& text) {
    if (text.empty()) return true;
    if (m_stream) return m_stream->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
    return m_file && std::fwrite(text.data(), 1, text.size(), m_file.get()) == text.size();
  }

 private:
  StreamHolder m_stream;
  FileHolder m_file;
};

const char* kindName(SettingsKind kind) {
  switch (kind) {
    case SettingsKind::Video: return "Video";
    case SettingsKind::Sound: return "Sound";
    case SettingsKind::GeneralOptions: return "GeneralOptions";
    case SettingsKind::Controls: return "Controls";
  }
  return "";
}

constexpr const char* c_controlFiles[] = {"Controls/Common.con", "Controls/Infantry.con", "Controls/Land.con",
                                          "Controls/Air.con"};

}  // namespace

bool isSafeProfileName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
    if (c_forbiddenProfileCharacters.find(c) != std::string_view::npos) return false;
  }
  return true;
}

bool checkProfileName(const std::string& name, const char* asker) {
  if (isSafeProfileName(name)) return true;
  ORKA_LOG(tes2::DTError) << (asker != nullptr ? asker : "profile") << ": profile name \"" << name
                            << "\" refused: a profile name is one folder name without / \\ . * ? \" : < > | ' ; !";
  return false;
}

SettingsText& SettingsText::line(const std::string& text) {
  m_text += text;
  m_text += '\n';
  return *this;
}

SettingsText& SettingsText::format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The C locale's conversions whatever the process's locale: the console reads
  // the numbers back with a decimal point.
  std::string text = tes2::formatStringV(format, arguments, std::string::npos);
  va_end(arguments);
  return line(text);
}

std::string quotedSettingsText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    out += (c == '"' || byte < 0x20 || byte == 0x7f) ? '_' : c;
  }
  out += '"';
  // The console reads an argument starting "v_" or "c_" (any case) as a
  // variable or constant even between quotes, and a lone "->" as the result
  // marker: the "_" becomes "-" and "->" becomes "-_" so the text reads back.
  const char first = text.empty() ? '\0' : text[0];
  if (out.size() >= 4 && out[2] == '_' && (first == 'v' || first == 'V' || first == 'c' || first == 'C'))
    out[2] = '-';
  else if (text == "->")
    out = "\"-_\"";
  return out;
}

FrontEndProfileHost FrontEndProfileHost::current() {
  KsMenu* host = menu();
  return FrontEndProfileHost(frontEndManager(), host != nullptr ? &host->showConfirmTextValue : nullptr);
}

std::string FrontEndProfileHost::getProfileName() {
  std::string name = m_manager != nullptr && m_manager->getProfilePage() != nullptr ? m_manager->getProfileName()
                                                                                      : std::string();
  return name.empty() ? std::string(c_customProfile) : name;
}

void FrontEndProfileHost::selectProfile(const std::string& name) {
  if (m_manager != nullptr) m_manager->selectProfile(name);
}

bool FrontEndProfileHost::isProfileViewShown() { return m_manager != nullptr && m_manager->isProfileViewShown(); }

void FrontEndProfileHost::setConfirmation(int32_t value) {
  if (m_confirmation != nullptr) *m_confirmation = value;
}

std::string SettingsFiles::pointerFile(SettingsKind kind) { return std::string("Settings/") + kindName(kind) + ".con"; }

std::string SettingsFiles::profileFileName(SettingsKind kind) {
  return kind == SettingsKind::Controls ? std::string() : std::string(kindName(kind)) + ".con";
}

std::string SettingsFiles::profilePath(const std::string& profile, const std::string& file) {
  std::string path = "Settings/Profiles/" + profile;
  if (!file.empty()) path += "/" + file;
  return path;
}

std::string SettingsFiles::pointerText(SettingsKind kind, const std::string& profile) {
  SettingsText text;
  text.line("rem ** " + profile + " **");
  if (kind == SettingsKind::Controls) {
    for (const char* file : c_controlFiles) text.line("run Profiles/" + profile + "/" + file);
  } else {
    text.line("run Profiles/" + profile + "/" + profileFileName(kind));
  }
  return text.text();
}

std::string SettingsFiles::profileNameText(const std::string& profile) {
  return "rem ** " + profile + " **\ngame.setProfile \"" + profile + "\"";
}

std::string SettingsFiles::getWritableFile(const std::string& relative) const {
  return m_application != nullptr ? m_application->getWritableSettingsFile(relative) : relative;
}

std::string SettingsFiles::getReadableFile(const std::string& relative) const {
  return m_application != nullptr ? m_application->getReadableSettingsFile(relative) : relative;
}

std::string SettingsFiles::findWritableFolder() const {
  return m_application != nullptr ? m_application->findWritableSettingsFolder() : std::string();
}

bool SettingsFiles::writeFile(const std::string& relative, const std::string& text) const {
  WriteFile file(getWritableFile(relative));
  if (!file.isOpen()) return false;
  if (file.write(text)) return true;
  ORKA_LOG(tes2::DTError) << "Settings file " << relative << " was not written whole";
  return false;
}

std::optional<std::string> SettingsFiles::readFile(const std::string& path) {
  std::string text;
  if (tes2::io::g_fileManager != nullptr) {
    StreamHolder stream(tes2::io::g_fileManager->open(path, tes2::io::FCOpenExisting, tes2::io::FARead, 0));
    if (!stream) return std::nullopt;
    char buffer[4096];
    while (uint32_t n = stream->read(buffer, sizeof buffer)) text.append(buffer, n);
    return text;
  }
  FileHolder file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, file.get())) text.append(buffer, n);
  return text;
}

bool SettingsFiles::runFile(const std::string& relative) const {
  return m_application != nullptr && m_application->runScript(getReadableFile(relative));
}

bool SettingsFiles::writePointerFile(SettingsKind kind, const std::string& profile) const {
  if (!checkProfileName(profile, "settings")) return false;
  return writeFile(pointerFile(kind), pointerText(kind, profile));
}

bool SettingsFiles::writeProfileNameFile(const std::string& profile) const {
  if (!checkProfileName(profile, "settings")) return false;
  return writeFile(c_profileNameFile, profileNameText(profile));
}

bool SettingsFiles::writeProfileFiles(const std::string& profile) const {
  if (!checkProfileName(profile, "settings")) return false;
  bool all = writeProfileNameFile(profile);
  for (SettingsKind kind : {SettingsKind::Controls, SettingsKind::Sound, SettingsKind::Video,
                            SettingsKind::GeneralOptions})
    all = writePointerFile(kind, profile) && all;
  return all;
}

int32_t SettingsFiles::save(ISettingsProfileHost& host, SettingsKind kind, const std::string& file,
                            const std::string& head, const std::function<std::string()>& lines, bool report) const {
  std::string profile = host.getProfileName();
  if (profile == c_defaultProfile) {
    host.selectProfile(c_customProfile);
    profile = c_customProfile;
  }
  int32_t outcome = c_confirmFileNotOpened;
  if (writePointerFile(kind, profile)) {
    WriteFile target(getWritableFile(profilePath(profile, file)));
    if (target.isOpen()) {
      std::string text = head;
      if (lines) text += lines();
      // A cut file is not a save: the player is told the file failed.
      if (target.write(text)) outcome = c_confirmSaved;
      else ORKA_LOG(tes2::DTError) << "Settings file " << file << " was not written whole";
    }
  }
  if (report && !host.isProfileViewShown()) host.setConfirmation(outcome);
  return outcome;
}

bool SettingsFiles::restoreDefaults(SettingsKind kind, const std::function<void()>& load,
                                    const std::function<void()>& save) const {
  if (!writePointerFile(kind, c_defaultProfile)) return false;
  if (load) load();
  if (save) save();
  return true;
}

}  // namespace orka::menus
