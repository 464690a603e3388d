#pragma once
// The game-side object behind one menu screen: the screen's menu file reaches
// the page only through named data, list models and functions that the page
// has registered in the GUI system beforehand. Main thread only.
#include <functional>
#include <string>

#include "glyx/Data.h"

namespace orka::glyx {
class System;
class StringData;
class WstringData;
class KsListBoxData;
class KsEditData;
}  // namespace orka::glyx

namespace orka::menus {

// Page managers call, on every page in turn: setSystem, then registerData,
// then registerFunctions, all before the first menu file loads.
class MenuPage {
 public:
  MenuPage() = default;
  MenuPage(const MenuPage&) = delete;
  MenuPage& operator=(const MenuPage&) = delete;

  virtual void setSystem(glyx::System* system) { m_system = system; }
  virtual bool registerData() = 0;
  // A page without functions registers nothing.
  virtual bool registerFunctions() { return true; }

  glyx::System* getSystem() const { return m_system; }

 protected:
  // Managers delete each page through its own type.
  ~MenuPage() = default;

  glyx::System* m_system = nullptr;
};

// A registered name that calls one operation of a page. It reports Function's
// class information: it is never read from or written to a menu file.
template <class Page>
class PageFunction : public glyx::Function {
 public:
  using Operation = bool (Page::*)();

  PageFunction(const std::string& name, Page* page, Operation operation)
      : glyx::Function(name.c_str()), m_page(page), m_operation(operation) {}

  bool call(glyx::System&) override { return (m_page->*m_operation)(); }

  Page* getPage() const { return m_page; }

 private:
  Page* m_page;
  Operation m_operation;
};

// Data bound to a page's variable (own storage when target is null). Each
// answers success once the object exists, whatever the registry makes of it;
// an object that cannot be made shows the register error and answers failure.
bool registerIntData(glyx::System& system, int* target, const std::string& name, const std::string& path);
bool registerBoolData(glyx::System& system, bool* target, const std::string& name, const std::string& path);
bool registerFloatData(glyx::System& system, float* target, const std::string& name, const std::string& path);
glyx::StringData* registerStringData(glyx::System& system, const std::string& initialText,
                                     const std::string& name, const std::string& path);
glyx::WstringData* registerWstringData(glyx::System& system, const std::u16string& initialText,
                                       const std::string& name, const std::string& path);

// A list model under path, kept by the GUI system; null when it could not be
// made. No box: the page's registerData then ends with false at once.
glyx::KsListBoxData* registerListModel(glyx::System& system, const std::string& name, const std::string& path);
// An edit handle under path, the same way; null when it could not be made.
glyx::KsEditData* registerEditData(glyx::System& system, const std::string& name, const std::string& path);

// Sets what a data object shows through its set-text operation; returns a copy
// of text. Nothing for a null data object.
// A data or file name with one number in it ("VehiclePosX%d").
std::string numbered(const char* format, int32_t number);

std::string setDataString(glyx::System& system, glyx::Data* data, const std::string& text);
std::u16string setDataWstring(glyx::System& system, glyx::Data* data, const std::u16string& text);

// Registers a function calling page's operation under path; false when the
// function could not be made (the registry then logs the refused null object).
template <class Page>
bool registerPageFunction(glyx::System& system, const std::string& name, Page* page,
                          typename PageFunction<Page>::Operation operation, const std::string& path);
// The same at the root of the GUI system, for the few functions without a path.
template <class Page>
bool registerRootFunction(glyx::System& system, const std::string& name, Page* page,
                          typename PageFunction<Page>::Operation operation);

// "Failed to register: <name> in <path>" in a box captioned "Error RegisterData"
// with one OK button; without a display it goes to stderr and the log.
void showRegisterError(const std::string& name, const std::string& path);

// Where register errors go instead of the box (tests); null restores the box.
// Returns the previous sink.
using RegisterErrorSink = void (*)(const std::string& caption, const std::string& text);
RegisterErrorSink setRegisterErrorSink(RegisterErrorSink sink);

// Tests: answers true for a data, list or function name whose object is to
// fail as if it could not be allocated. Empty restores normal making; returns
// the previous filter.
using AllocationFailure = std::function<bool(const std::string& name)>;
AllocationFailure setAllocationFailure(AllocationFailure failure);
// The filter's answer for name (false without one).
bool allocationFails(const std::string& name);

// The data's text form, at most 255 characters.
std::string getDataString(glyx::System& system, glyx::Data& data);

// ---- templates ----

// An empty path adds at the root.
void registerCreatedFunction(glyx::System& system, glyx::Function* function, const std::string& path);

template <class Page>
bool registerPageFunction(glyx::System& system, const std::string& name, Page* page,
                          typename PageFunction<Page>::Operation operation, const std::string& path) {
  auto* function = allocationFails(name) ? nullptr : new PageFunction<Page>(name, page, operation);
  registerCreatedFunction(system, function, path);
  return function != nullptr;
}

template <class Page>
bool registerRootFunction(glyx::System& system, const std::string& name, Page* page,
                          typename PageFunction<Page>::Operation operation) {
  return registerPageFunction(system, name, page, operation, std::string());
}

}  // namespace orka::menus
