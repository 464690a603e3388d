#include "menus/InputNames.h"

namespace orka::menus {

std::string getMappingInputName(const std::string& binding) { return binding; }
std::string getMappingDevice(const std::string&) { return "IDFKeyboard"; }
std::string getTriggerCommand(const std::string&) { return "addKeyToTriggerMapping"; }
std::u16string getInputDisplayName(const std::string&, int32_t) { return {}; }
bool isAxisBinding(const std::string& binding) {
  size_t at = binding.find("_IDAxis_");
  return at != std::string::npos && at > 0;
}

}  // namespace orka::menus
