#pragma once
// The text form of GUI object trees, for menus kept as source and for golden
// texts in tests. A text is a list of named objects and declared externs:
//
//   # a comment
//   extern Data "Options/Video/Brightness"
//   NameNode {
//     name "Menu/Main"
//     "Next node" NameNode { "Next node" @"Menu/Other" }
//   }
//
// A field is given by its caption; a caption a class visits twice fills its
// fields in order; a field not given keeps its default. Values: numbers (the C
// locale's form whatever the process locale), true/false, "texts" (\" \\ \n \r
// \t \xHH; wide texts are UTF-8 and take \uXXXX), none, enum values by number
// or "name", pictures, fonts and sounds by "name", objects as Class { ... },
// @"path" for a registered object, extern Class "path" for one the program
// registers; a list field holds such object values in [ ... ]. A Tree holds `item { ... }` blocks, nested for the levels below;
// `current item` marks the current item of a level (else the first).
// Objects at the top need a name. A named object of a class that is not saved
// by name travels inside the records that refer to it, as an extern does; the
// dump writes it as one.
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orka::glyx {

class System;
class Object;
class ClassInfo;

class MenuText {
 public:
  // The system must be initialised; the objects built are registered in it.
  explicit MenuText(System& system);
  ~MenuText();
  MenuText(const MenuText&) = delete;
  MenuText& operator=(const MenuText&) = delete;

  // Parses one text and registers the objects it names, so that any text may
  // refer to them. False on the first error (see error()).
  bool read(const std::string& text, const std::string& fileName);
  // Fills the fields of everything read.
  bool finish();
  // "file:line: message" of the first error.
  const std::string& error() const { return m_error; }

  bool isExtern(Object* object) const { return m_externs.count(object) != 0; }
  // Each named, saved-by-name object in the file of its registry path; the
  // externs belong to the program and get no file.
  bool saveNamedObjects();

 private:
  friend class MenuTextBuilder;
  struct Parsed;
  System& m_system;
  std::string m_error;
  std::set<Object*> m_externs;
  std::vector<std::unique_ptr<Parsed>> m_parsed;
};

// Writes the object, then every saved-by-name object it refers to, in the text
// form (fields in describe order). False with a message when a field cannot be
// written as text.
bool dumpMenuText(System& system, Object* root, std::string& out, std::string& error);

// A registry path usable as a file path below a folder: relative, no empty,
// "." or ".." segments, no backslashes, at most 127 characters.
bool isSafeMenuPath(const std::string& path);

}  // namespace orka::glyx
