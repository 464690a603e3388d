#pragma once
// The player's settings are console scripts grouped into profiles: the folder
// "Settings/Profiles/<p>/" holds one profile's files, and small pointer files
// in "Settings/" run the current profile's. Every page that keeps settings or
// per-player files resolves, writes and reads them through here, so the line
// forms, the locations and the save steps stay the same for all of them.
// Paths are relative to the settings path; the application resolves them.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orka::menus {

class IMenuApplication;
class FrontEndManager;

// The settings with a pointer file "Settings/<Kind>.con".
enum class SettingsKind { Video, Sound, GeneralOptions, Controls };

// The menu's "ShowConfirmText" values that the writers set.
constexpr int32_t c_confirmNothing = 0;
constexpr int32_t c_confirmSaved = 3;
constexpr int32_t c_confirmFileNotOpened = 4;

// The template profile no page rewrites, and the fallback that always exists.
inline constexpr const char* c_defaultProfile = "Default";
inline constexpr const char* c_customProfile = "Custom";

// The characters a profile name may not hold, in the order they are tested.
inline constexpr std::string_view c_forbiddenProfileCharacters = "/\\.*?\":<>|';!";

// A name that may become a folder of "Settings/Profiles" and a word of the
// profile file's lines: not empty, none of the forbidden characters, no
// control character.
bool isSafeProfileName(const std::string& name);
// The same, with a log line naming what asked (e.g. "game.setProfile") when
// the name is refused; the caller then changes nothing.
bool checkProfileName(const std::string& name, const char* asker);

// A text in double quotes that a script line reads back as this one value:
// '"' and every control character become '_', a leading "v_" or "c_" (any
// case) "v-" or "c-", and "->" "-_".
std::string quotedSettingsText(const std::string& text);

// Builds the lines of a settings file: each ends with one line feed and is
// formatted as in the C locale, whatever the process's locale.
class SettingsText {
 public:
  SettingsText& line(const std::string& text);
  SettingsText& format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const std::string& text() const { return m_text; }

 private:
  std::string m_text;
};

// What a settings writer needs of the menus around it.
class ISettingsProfileHost {
 public:
  virtual ~ISettingsProfileHost() = default;
  virtual std::string getProfileName() = 0;
  virtual void selectProfile(const std::string& name) = 0;
  // The profile page shows its dialog ("ShowProfile") or its main view
  // ("ShowMainProfile"): then no writer sets a confirmation.
  virtual bool isProfileViewShown() = 0;
  // The menu's "ShowConfirmText".
  virtual void setConfirmation(int32_t value) = 0;
};

// The front-end manager's profile page and the menu host's confirmation value;
// either may be null ("Custom" then stands for the profile).
class FrontEndProfileHost final : public ISettingsProfileHost {
 public:
  FrontEndProfileHost(FrontEndManager* manager, int32_t* confirmation)
      : m_manager(manager), m_confirmation(confirmation) {}
  // The process's front-end manager and menu host, as they are now.
  static FrontEndProfileHost current();

  std::string getProfileName() override;
  void selectProfile(const std::string& name) override;
  bool isProfileViewShown() override;
  void setConfirmation(int32_t value) override;

 private:
  FrontEndManager* m_manager;
  int32_t* m_confirmation;
};

class SettingsFiles {
 public:
  // The application resolves the paths; without one every path stays as given.
  explicit SettingsFiles(IMenuApplication* application = nullptr) : m_application(application) {}

  // "Settings/Video.con" and the like.
  static std::string pointerFile(SettingsKind kind);
  // "Video.con", "Sound.con", "GeneralOptions.con"; "" for the controls.
  static std::string profileFileName(SettingsKind kind);
  // "Settings/Profiles/<profile>/<file>" ("Settings/Profiles/<profile>" for an empty file).
  static std::string profilePath(const std::string& profile, const std::string& file);
  // The pointer file's lines for profile ("rem ** <p> **", then the run lines).
  static std::string pointerText(SettingsKind kind, const std::string& profile);
  // "Settings/Profile.con": ends at the closing quote, without a line feed.
  static std::string profileNameText(const std::string& profile);
  static constexpr const char* c_profileNameFile = "Settings/Profile.con";

  // The application's resolution (Setup's getWritableSettingsFile and the like).
  std::string getWritableFile(const std::string& relative) const;
  std::string getReadableFile(const std::string& relative) const;
  std::string findWritableFolder() const;

  // Replaces the file at relative's writable location with text; false when
  // it does not open (nothing written).
  bool writeFile(const std::string& relative, const std::string& text) const;
  // A resolved path's bytes; nothing when it does not open.
  static std::optional<std::string> readFile(const std::string& path);
  // Runs relative's readable location through the main console.
  bool runFile(const std::string& relative) const;

  // Each refuses an unsafe profile name (false, nothing written).
  bool writePointerFile(SettingsKind kind, const std::string& profile) const;
  bool writeProfileNameFile(const std::string& profile) const;
  // A profile switch: "Settings/Profile.con" and the pointer files of the
  // controls, sound, video and general options, each only when it opens;
  // false when any did not.
  bool writeProfileFiles(const std::string& profile) const;

  // The writer protocol. A "Default" current switches to "Custom" first; the
  // pointer file of kind is written for the current profile, then its file
  // (file, e.g. "Video.con" or "Controls/Air.con") gets head and what lines
  // gives; lines runs only once that file has opened. With report set the
  // outcome goes to the confirmation value unless the profile view shows.
  // Returns c_confirmSaved or c_confirmFileNotOpened.
  int32_t save(ISettingsProfileHost& host, SettingsKind kind, const std::string& file, const std::string& head,
               const std::function<std::string()>& lines, bool report) const;

  // Restore-defaults: the pointer file of kind names "Default", load runs
  // (the "Default" profile's file), then save (which points it back at the
  // current profile). Nothing, false, when the pointer file does not open.
  bool restoreDefaults(SettingsKind kind, const std::function<void()>& load,
                       const std::function<void()>& save) const;

 private:
  IMenuApplication* m_application;
};

}  // namespace orka::menus
