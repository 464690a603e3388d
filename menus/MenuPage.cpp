#include "menus/MenuPage.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/KsEditData.h"
#include "menus/KsListBoxData.h"
#include "platform/window/Window.h"

namespace orka::menus {
namespace {

RegisterErrorSink g_registerErrorSink = nullptr;
AllocationFailure g_allocationFailure;

struct DeleteObject {
  void operator()(glyx::Object* object) const { object->deleteObject(); }
};

// Objects the registry refused: nobody else owns them, yet a page may still
// read back the text objects it was handed, so they stay until the process ends.
void keepRefused(glyx::Object* object) {
  static std::vector<std::unique_ptr<glyx::Object, DeleteObject>> refused;
  refused.emplace_back(object);
}

void registerOrKeep(glyx::System& system, glyx::Object* object, const std::string& path) {
  if (system.registerObject(object, path.c_str()) == nullptr && object != nullptr) keepRefused(object);
}

// The registry's own outcome is not examined: a refusal is the GUI log's line.
template <class Object>
Object* registerCreated(glyx::System& system, Object* object, const std::string& name, const std::string& path) {
  if (object == nullptr) {
    showRegisterError(name, path);
    return nullptr;
  }
  registerOrKeep(system, object, path);
  return object;
}

// Null where the allocation is to fail.
template <class Object, class... Arguments>
Object* make(const std::string& name, Arguments... arguments) {
  return allocationFails(name) ? nullptr : new Object(arguments...);
}

}  // namespace

bool registerIntData(glyx::System& system, int* target, const std::string& name, const std::string& path) {
  return registerCreated(system, make<glyx::IntData>(name, target, name.c_str()), name, path) != nullptr;
}

bool registerBoolData(glyx::System& system, bool* target, const std::string& name, const std::string& path) {
  return registerCreated(system, make<glyx::BoolData>(name, target, name.c_str()), name, path) != nullptr;
}

bool registerFloatData(glyx::System& system, float* target, const std::string& name, const std::string& path) {
  return registerCreated(system, make<glyx::FloatRefData>(name, target, name.c_str()), name, path) !=
         nullptr;
}

glyx::StringData* registerStringData(glyx::System& system, const std::string& initialText, const std::string& name,
                                     const std::string& path) {
  return registerCreated(system, make<glyx::StringData>(name, initialText.c_str(), name.c_str()), name,
                         path);
}

glyx::WstringData* registerWstringData(glyx::System& system, const std::u16string& initialText,
                                       const std::string& name, const std::string& path) {
  return registerCreated(system, make<glyx::WstringData>(name, initialText.c_str(), name.c_str()), name,
                         path);
}

glyx::KsListBoxData* registerListModel(glyx::System& system, const std::string& name, const std::string& path) {
  auto* list = make<glyx::KsListBoxData>(name, name.c_str());
  if (list != nullptr) registerOrKeep(system, list, path);
  return list;
}

glyx::KsEditData* registerEditData(glyx::System& system, const std::string& name, const std::string& path) {
  auto* edit = make<glyx::KsEditData>(name, name.c_str());
  if (edit != nullptr) registerOrKeep(system, edit, path);
  return edit;
}

std::string numbered(const char* format, int32_t number) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<int>(number));
  return text;
}

std::string setDataString(glyx::System& system, glyx::Data* data, const std::string& text) {
  if (data != nullptr) data->setString(system, text.c_str());
  return text;
}

std::u16string setDataWstring(glyx::System& system, glyx::Data* data, const std::u16string& text) {
  if (data != nullptr) data->setWstring(system, text.c_str());
  return text;
}

void registerCreatedFunction(glyx::System& system, glyx::Function* function, const std::string& path) {
  registerOrKeep(system, function, path);
}

AllocationFailure setAllocationFailure(AllocationFailure failure) {
  AllocationFailure previous = std::move(g_allocationFailure);
  g_allocationFailure = std::move(failure);
  return previous;
}

bool allocationFails(const std::string& name) { return g_allocationFailure && g_allocationFailure(name); }

void showRegisterError(const std::string& name, const std::string& path) {
  static constexpr const char* c_caption = "Error RegisterData";
  const std::string text = "Failed to register: " + name + " in " + path;
  if (g_registerErrorSink != nullptr) {
    g_registerErrorSink(c_caption, text);
    return;
  }
  if (!platform::showOkMessageBox(c_caption, text)) {
    std::fprintf(stderr, "%s: %s\n", c_caption, text.c_str());
    ORKA_LOG(tes2::DTError) << text;
  }
}

RegisterErrorSink setRegisterErrorSink(RegisterErrorSink sink) {
  RegisterErrorSink previous = g_registerErrorSink;
  g_registerErrorSink = sink;
  return previous;
}

std::string getDataString(glyx::System& system, glyx::Data& data) {
  static constexpr int c_bufferSize = 256;
  std::string text;
  for (int i = 0; i < c_bufferSize - 1; ++i) {
    const int character = data.getChar(system, i);
    if (character == 0) break;
    text.push_back(static_cast<char>(character));
  }
  return text;
}

}  // namespace orka::menus
