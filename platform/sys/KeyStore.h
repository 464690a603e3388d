#pragma once
// A small settings store standing in for the system's keyed registry: each key
// is a file of "name=value" lines under $XDG_CONFIG_HOME/kestal/keys (or
// ~/.config/kestal/keys), the key's backslash-separated path becoming folders.
// The game and the restarter share it.
#include <string>

namespace orka::platform {

// The key that marks the game window open.
inline constexpr const char* c_initiatedKey = "SOFTWARE\\Fraymark\\Initiated";

class KeyStore {
 public:
  // The store's root folder from the environment; empty when neither
  // XDG_CONFIG_HOME nor HOME is set.
  static std::string defaultRoot();
  explicit KeyStore(std::string root = defaultRoot());

  // False when the key or the value is missing or the key path is refused.
  bool getValue(const std::string& key, const std::string& name, std::string& value) const;
  // Creates the key's folders as needed; false when it cannot be written.
  bool setValue(const std::string& key, const std::string& name, const std::string& value);
  bool deleteValue(const std::string& key, const std::string& name);
  // Removes the key with its values; true when it is gone afterwards.
  bool deleteKey(const std::string& key);

  // The file that holds a key; empty for a key path with empty, "." or ".."
  // parts or a slash (it must not reach outside the store).
  std::string keyFile(const std::string& key) const;

 private:
  std::string m_root;
};

}  // namespace orka::platform
