#pragma once
// The page behind "Profile": creates, chooses and deletes the player's
// profiles (folders of "Settings/Profiles") and owns the current profile's
// name. Switching rewrites "Settings/Profile.con" and every pointer file, then
// has the general options, sound, video and controls pages load from the new
// profile. Profile names reach paths only in folder form ("_" for a space)
// and only when none of the forbidden characters is in them. One page in the
// program, main thread only.
#include <cstdint>
#include <string>

#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"

namespace orka::glyx {
class KsListBoxData;
class StringData;
}  // namespace orka::glyx

namespace orka::menus {

class GeneralOptionsPage;
class IMenuApplication;

struct ProfilePageLinks {
  IOptionsMenu* menu = nullptr;
  // Settings paths, the console and the restart.
  IMenuApplication* application = nullptr;
  GeneralOptionsPage* generalOptions = nullptr;
  IOptionsSoundPage* sound = nullptr;
  IOptionsVideoPage* video = nullptr;
  IOptionsControlsPage* controls = nullptr;
  IOptionsCampaignPage* campaign = nullptr;
  OptionsTexts texts;
};

class ProfilePage final : public IProfilePage {
 public:
  static constexpr const char* c_path = "Profile";
  static constexpr const char* c_optionsPath = "Options";
  static constexpr const char* c_profilesFolder = "Settings/Profiles";

  ProfilePage() = default;
  ~ProfilePage() override = default;

  void setLinks(const ProfilePageLinks& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;

  // ---- the screen's functions; each answers true ----
  bool initProfile();
  bool newProfile();
  bool useProfile();
  bool selectListedProfile();
  bool deleteProfile();
  bool scrollUpProfileList();
  bool scrollDownProfileList();

  // ---- the front-end manager's forwards ----
  void loadProfile() override;
  std::string getProfileName() override { return profileName; }
  // Spaces become "_" first.
  void selectProfile(const std::string& name) override;
  bool isProfileFlagSet() override { return showProfile; }
  bool isMainProfileShown() override { return showMainProfile != 0; }

  // A safe name (see checkProfileName) becomes current; a missing profile
  // falls back to "Custom", rewrites the profile files and restarts the
  // program once. An unsafe one is refused with a log line, nothing changed.
  void selectProfileByName(const std::string& name);
  // Switches to the profile named by enteredName.
  void applyProfile();

  static std::string toFolderName(const std::string& name);
  static std::string toDisplayName(const std::string& name);
  // The player name of a profile's "GeneralOptions.con": empty without the
  // file, the lexicon's default name when neither name line is in it.
  std::string readProfilePlayerName(const std::string& folder);

  // ---- bound values ----
  bool loaded = false;
  std::string profileName = "Custom";
  glyx::StringData* profileData = nullptr;  // "Options/Profile"
  std::string enteredName;                  // display form
  glyx::StringData* profileNameData = nullptr;
  int showProfileError = 0;
  bool showProfile = false;
  int showMainProfile = 1;
  glyx::KsListBoxData* profileList = nullptr;
  // What the sound and video pages had applied when a switch began; -1 not kept.
  int32_t savedSoundDetail = -1;
  int32_t savedSoundQuality = -1;
  int32_t savedLightmaps = -1;
  int32_t savedDetailTexture = -1;

 private:
  // The links given, else the process's menu host and what it was built with.
  IOptionsMenu* menuHost() const { return m_links.menu ? m_links.menu : processOptionsMenu(); }
  IMenuApplication* application() const {
    return m_links.application ? m_links.application : processMenuApplication();
  }
  bool movieRunning() const;
  std::string customText() const;
  std::string defaultText() const;
  void setDataText(glyx::StringData* data, const std::string& text);
  std::string dataText(glyx::StringData* data) const;
  // The new profile's folder as a copy of the current one; false when it cannot be made.
  bool copyCurrentProfile(const std::string& name);
  void removeProfileFolder(const std::string& folder);

  ProfilePageLinks m_links;
  // Set while a missing profile is being replaced by "Custom".
  bool m_recovering = false;
};

}  // namespace orka::menus
