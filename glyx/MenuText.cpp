#include "glyx/MenuText.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <set>

#include "glyx/FieldVisitor.h"
#include "glyx/MenuFile.h"
#include "glyx/MenuTextSyntax.h"
#include "glyx/ObjectList.h"
#include "glyx/Release.h"
#include "glyx/System.h"
#include "glyx/Tree.h"

namespace orka::glyx {

using menutext::Block;
using menutext::Entry;
using menutext::Value;

bool isSafeMenuPath(const std::string& path) {
  if (path.empty() || path.size() > static_cast<size_t>(c_maxObjectName)) return false;
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string::npos ||
        segment.find('\0') != std::string::npos)
      return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Builds the objects of one parsed text into the system.
class MenuTextBuilder {
 public:
  MenuTextBuilder(MenuText& text, const std::string& fileName)
      : m_text(text), m_system(text.m_system), m_file(fileName) {}

  bool fail(int line, const std::string& message) {
    if (m_text.m_error.empty()) m_text.m_error = where(line) + ": " + message;
    return false;
  }
  std::string where(int line) const { return m_file + ":" + std::to_string(line); }
  System& system() { return m_system; }

  // First pass: registers every named block and extern of a text.
  bool registerTop(menutext::TopLevel& top) {
    if (!top.block) {
      Object* object = nullptr;
      return declareExtern(top.externValue, object, nullptr);
    }
    if (!top.block->hasName) return fail(top.block->line, "an object at the top needs a name");
    return registerNames(*top.block);
  }

  // Second pass: fills the fields.
  bool fillTop(menutext::TopLevel& top) { return !top.block || build(*top.block, nullptr, nullptr, ""); }

  // Object of a named block, or a new one created into field; then its fields.
  bool build(Block& block, Object** field, ClassInfo* expected, const std::string& caption) {
    ClassInfo* cls = findClass(block.className.c_str());
    if (!cls || !isDerivedFrom(cls, &Object::staticClassInfo()))
      return fail(block.line, "unknown class \"" + block.className + "\"");
    if (!fits(block.line, cls, expected, caption)) return false;
    Object* object = block.made;
    if (object) {
      if (field) {
        releaseReference(m_system, field);
        *field = object;
      }
    } else {
      if (!createInto(m_system, field, cls)) return fail(block.line, "cannot create " + std::string(cls->getFullName()));
      object = *field;
    }
    return fill(*object, block);
  }

  // extern Class "path": the program's object at path, stood in for here by a default instance.
  bool declareExtern(Value& value, Object*& out, ClassInfo* expected, const std::string& caption = "") {
    ClassInfo* cls = findClass(value.className.c_str());
    if (!cls || !isDerivedFrom(cls, &Object::staticClassInfo()))
      return fail(value.line, "unknown class \"" + value.className + "\"");
    if (!fits(value.line, cls, expected, caption)) return false;
    if (!isSafeMenuPath(value.text)) return fail(value.line, "bad registry path \"" + value.text + "\"");
    if (Object* found = m_system.find(value.text.c_str())) {
      if (!m_text.isExtern(found) || found->getClassInfo() != cls)
        return fail(value.line, "\"" + value.text + "\" is defined twice");
      out = found;
      return true;
    }
    out = createNamed(cls, value.text, value.line);
    if (!out) return false;
    m_text.m_externs.insert(out);
    return true;
  }

  // A new instance registered at path, as the file reader registers one.
  Object* createNamed(ClassInfo* cls, const std::string& path, int line) {
    auto* object = static_cast<Object*>(cls->createInstance());
    if (!object) return fail(line, "cannot create " + std::string(cls->getFullName())), nullptr;
    if (!m_system.placeObject(object, path.c_str())) {
      object->deleteObject();
      return fail(line, std::string(cls->getFullName()) + " cannot be named"), nullptr;
    }
    cls->addInstance();
    return object;
  }

  bool fits(int line, ClassInfo* cls, ClassInfo* expected, const std::string& caption) {
    if (isDerivedFrom(cls, expected)) return true;
    return fail(line, std::string(cls->getFullName()) + " does not fit \"" + caption + "\" (a " +
                          expected->getFullName() + ")");
  }

  bool registerNames(Block& block) {
    if (block.hasName && block.className.empty()) return fail(block.nameLine, "a tree item has no name");
    if (block.hasName) {
      ClassInfo* cls = findClass(block.className.c_str());
      if (!cls || !isDerivedFrom(cls, &Object::staticClassInfo()))
        return fail(block.line, "unknown class \"" + block.className + "\"");
      if (!isSafeMenuPath(block.name)) return fail(block.nameLine, "bad registry path \"" + block.name + "\"");
      if (m_system.find(block.name.c_str())) return fail(block.nameLine, "\"" + block.name + "\" is defined twice");
      block.made = createNamed(cls, block.name, block.nameLine);
      if (!block.made) return false;
    }
    for (Entry& entry : block.entries)
      if (!registerValue(entry.value)) return false;
    for (menutext::Item& item : block.items)
      if (!registerNames(*item.block)) return false;
    return true;
  }

  bool registerValue(Value& value) {
    if (value.kind == Value::Object && !registerNames(*value.block)) return false;
    Object* object = nullptr;
    if (value.kind == Value::Extern && !declareExtern(value, object, nullptr)) return false;
    for (Value& element : value.elements)
      if (!registerValue(element)) return false;
    return true;
  }

  bool fill(Object& object, Block& block);
  bool buildItems(Tree& tree, TreeItem* parent, std::vector<menutext::Item>& items);

 private:
  MenuText& m_text;
  System& m_system;
  std::string m_file;
};

namespace {

// Fills the fields of one object from its block, matching visits by caption.
class FillVisitor final : public FieldVisitor {
 public:
  FillVisitor(MenuTextBuilder& builder, Block& block, const char* className)
      : m_builder(builder), m_block(block), m_class(className) {}

  bool visitUbyte(uint8_t* f, const char* c) override { return integer(f, c, "an Ubyte"); }
  bool visitByte(int8_t* f, const char* c) override { return integer(f, c, "a Byte"); }
  bool visitUshort(uint16_t* f, const char* c) override { return integer(f, c, "an Ushort"); }
  bool visitShort(int16_t* f, const char* c) override { return integer(f, c, "a Short"); }
  bool visitUlong(uint32_t* f, const char* c) override { return integer(f, c, "an Ulong"); }
  bool visitLong(int32_t* f, const char* c) override { return integer(f, c, "a Long"); }
  bool visitInt(int32_t* f, const char* c) override { return integer(f, c, "an Int"); }
  bool visitWchar(char16_t* f, const char* c) override { return integer(f, c, "a 16-bit character"); }

  bool visitFloat(float* field, const char* caption) override {
    Entry* e = take(caption);
    if (!e) return true;
    const std::string& t = e->value.text;
    float value;
    if (!isNumeric(*e)) return wrongType(*e, "a float");
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return wrongType(*e, "a float");
    *field = value;
    return true;
  }

  bool visitBool(bool* field, const char* caption) override {
    Entry* e = take(caption);
    if (!e) return true;
    if (e->value.kind != Value::Word || (e->value.text != "true" && e->value.text != "false"))
      return wrongType(*e, "true or false");
    *field = e->value.text == "true";
    return true;
  }

  bool visitString(char** field, const char* caption) override {
    return text(field, caption, [](const std::string& in, std::string& out) { return out = in, true; });
  }
  bool visitWstring(char16_t** field, const char* caption) override { return text(field, caption, menutext::toWide); }

  bool visitPicture(System& s, PictureHandle* f, const char* c) override { return handle(s, f, c, &System::loadPicture); }
  bool visitFont(System& s, FontHandle* f, const char* c) override { return handle(s, f, c, &System::loadFont); }
  bool visitSound(System& s, SoundHandle* f, const char* c) override { return handle(s, f, c, &System::loadSound); }

  bool visitList(System& system, ListField* field, const char* caption) override {
    Entry* e = take(caption);
    if (!e) return true;
    auto* list = dynamic_cast<ObjectList*>(field);
    if (!list) return m_builder.fail(e->line, "list field \"" + e->caption + "\" holds no objects");
    if (e->value.kind != Value::List) return wrongType(*e, "a list [ ... ]");
    list->releaseAll(system);
    for (Value& element : e->value.elements) {
      Object* object = nullptr;
      if (!assign(system, element, e->caption, &object, nullptr)) return false;
      if (!object) continue;  // none
      if (!list->append(system, object)) {
        releaseReference(system, &object);
        return m_builder.fail(element.line, "an element of \"" + e->caption + "\" in " + m_class + " does not fit");
      }
    }
    list->setCurrent(list->first());
    return true;
  }

  bool visitEnum(int32_t* field, NameOfValue, NameOfValue nameOfValue, const char* caption) override {
    Entry* e = take(caption);
    if (!e) return true;
    if (e->value.kind == Value::Text) {
      // Enumerations here are small; their names are looked up by value.
      for (int32_t v = -1; nameOfValue && v < 4096; ++v) {
        const char* name = nameOfValue(v);
        if (name && e->value.text == name) {
          *field = v;
          return true;
        }
      }
      return wrongType(*e, "a value of this enumeration");
    }
    return convertInteger(*e, field, "an enumeration value");
  }

  bool visitObject(System& system, Object** field, const char* caption, ClassInfo* expected) override {
    Entry* e = take(caption);
    return !e || assign(system, e->value, e->caption, field, expected);
  }

  // An object value (a block, @ref, extern or none) into a reference field.
  bool assign(System& system, Value& v, const std::string& caption, Object** field, ClassInfo* expected) {
    if (!expected) expected = &Object::staticClassInfo();
    switch (v.kind) {
      case Value::Object:
        return m_builder.build(*v.block, field, expected, caption);
      case Value::Ref:
        if (Object* found = system.find(v.text.c_str())) return store(v, caption, field, found, expected);
        return m_builder.fail(v.line, "nothing is defined at \"" + v.text + "\"");
      case Value::Extern: {
        Object* object = nullptr;
        return m_builder.declareExtern(v, object, expected, caption) && store(v, caption, field, object, expected);
      }
      default:
        if (v.kind == Value::Word && v.text == "none") return releaseReference(system, field), true;
        return wrongType(v, caption, "an object");
    }
  }

  // Lines left over: captions the class does not have, or has fewer times.
  bool checkAllUsed() {
    for (Entry& e : m_block.entries) {
      if (e.used) continue;
      if (m_visited.count(e.caption))
        return m_builder.fail(e.line, "\"" + e.caption + "\" given more often than " + m_class + " has it");
      return m_builder.fail(e.line, "no field \"" + e.caption + "\" in " + m_class);
    }
    return true;
  }

 private:
  Entry* take(const char* caption) {
    std::string key = caption ? caption : "";
    m_visited.insert(key);
    for (Entry& e : m_block.entries)
      if (!e.used && e.caption == key) {
        e.used = true;
        return &e;
      }
    return nullptr;
  }
  static bool isNone(const Entry& e) { return e.value.kind == Value::Word && e.value.text == "none"; }
  static bool isNumeric(const Entry& e) { return e.value.kind == Value::Number || e.value.kind == Value::Word; }

  bool wrongType(const Entry& e, const char* type) { return wrongType(e.value, e.caption, type); }
  bool wrongType(const Value& v, const std::string& caption, const char* type) {
    std::string shown = v.kind == Value::Object ? v.className + " { ... }" : v.kind == Value::List ? "[ ... ]" : v.text;
    return m_builder.fail(v.line, "\"" + shown + "\" is not " + type + " (\"" + caption + "\" in " + m_class + ")");
  }

  template <class T>
  bool convertInteger(const Entry& e, T* field, const char* type) {
    const std::string& t = e.value.text;
    long long value;
    if (e.value.kind != Value::Number) return wrongType(e, type);
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        value > static_cast<long long>(std::numeric_limits<T>::max()))
      return wrongType(e, type);
    *field = static_cast<T>(value);
    return true;
  }

  // A text field: none, or a text converted to the field's characters ("" stores none).
  template <class Char, class Convert>
  bool text(Char** field, const char* caption, Convert convert) {
    Entry* e = take(caption);
    if (!e) return true;
    std::basic_string<Char> converted;
    if (!isNone(*e)) {
      if (e->value.kind != Value::Text) return wrongType(*e, "a text");
      if (!convert(e->value.text, converted))
        return m_builder.fail(e->value.line, "text of \"" + e->caption + "\" is not UTF-8");
    }
    freeText(*field);
    *field = nullptr;
    if (!converted.empty()) *field = copy(converted.c_str());
    return true;
  }
  static char* copy(const char* text) { return copyText(text); }
  static char16_t* copy(const char16_t* text) { return copyWideText(text); }

  template <class T>
  bool integer(T* field, const char* caption, const char* type) {
    Entry* e = take(caption);
    return !e || convertInteger(*e, field, type);
  }

  bool handle(System& system, void** field, const char* caption, void* (System::*load)(const char*)) {
    Entry* e = take(caption);
    if (!e) return true;
    if (isNone(*e)) {
      *field = nullptr;
      return true;
    }
    if (e->value.kind != Value::Text || e->value.text.size() > 255) return wrongType(*e, "a name of at most 255 bytes");
    *field = (system.*load)(e->value.text.c_str());
    return true;
  }

  bool store(const Value& v, const std::string& caption, Object** field, Object* object, ClassInfo* expected) {
    if (!m_builder.fits(v.line, object->getClassInfo(), expected, caption)) return false;
    if (*field != object) {
      releaseReference(m_builder.system(), field);
      *field = object;
    }
    return true;
  }

  MenuTextBuilder& m_builder;
  Block& m_block;
  std::string m_class;
  std::set<std::string> m_visited;
};

}  // namespace

bool MenuTextBuilder::fill(Object& object, Block& block) {
  const char* className = object.getClassInfo()->getFullName();
  bool isTree = isDerivedFrom(object.getClassInfo(), &Tree::staticClassInfo());
  if (!isTree && !block.items.empty())
    return fail(block.items.front().block->line, std::string("items belong in a Tree, not in ") + className);
  FillVisitor visitor(*this, block, className);
  // A tree has no items yet, so its describe visits its own fields only.
  if (!object.describe(m_system, visitor))
    return m_text.m_error.empty() ? fail(block.line, std::string("cannot fill ") + className) : false;
  if (!visitor.checkAllUsed()) return false;
  return !isTree || buildItems(static_cast<Tree&>(object), nullptr, block.items);
}

bool MenuTextBuilder::buildItems(Tree& tree, TreeItem* parent, std::vector<menutext::Item>& items) {
  TreeItem* previous = nullptr;
  TreeItem* current = nullptr;
  for (menutext::Item& item : items) {
    TreeItem* made = tree.createItem(m_system, parent, previous, nullptr, nullptr);
    if (!made) return fail(item.block->line, "the tree made no item");
    // Linked at once, so the tree owns it whatever fails later.
    if (previous) previous->next = made;
    else tree.makeCurrent(made);
    if (item.current) {
      if (current) return fail(item.block->line, "two current items on one level");
      current = made;
    }
    previous = made;
    FillVisitor visitor(*this, *item.block, "a tree item");
    if (!made->describe(m_system, visitor))
      return m_text.m_error.empty() ? fail(item.block->line, "cannot fill a tree item") : false;
    if (!visitor.checkAllUsed() || !buildItems(tree, made, item.block->items)) return false;
  }
  if (current) tree.makeCurrent(current);
  return true;
}

struct MenuText::Parsed {
  std::string fileName;
  std::vector<menutext::TopLevel> tops;
};

MenuText::MenuText(System& system) : m_system(system) {}
MenuText::~MenuText() = default;

bool MenuText::read(const std::string& text, const std::string& fileName) {
  auto parsed = std::make_unique<Parsed>();
  parsed->fileName = fileName;
  int line = 0;
  std::string message;
  if (!menutext::parse(text, parsed->tops, line, message)) {
    if (m_error.empty()) m_error = fileName + ":" + std::to_string(line) + ": " + message;
    return false;
  }
  MenuTextBuilder builder(*this, fileName);
  for (auto& top : parsed->tops)
    if (!builder.registerTop(top)) return false;
  m_parsed.push_back(std::move(parsed));
  return true;
}

bool MenuText::finish() {
  for (auto& parsed : m_parsed) {
    MenuTextBuilder builder(*this, parsed->fileName);
    for (auto& top : parsed->tops)
      if (!builder.fillTop(top)) return false;
  }
  m_parsed.clear();
  return true;
}

bool MenuText::saveNamedObjects() {
  std::vector<Object*> objects;
  m_system.forEachObject([&objects](Object* object) { objects.push_back(object); });
  bool result = true;
  for (Object* object : objects) {
    if (isExtern(object) || !object->isSavedByName() || !object->getName()) continue;
    Object* slot = object;
    if (!saveNamed(m_system, &slot)) result = false;
  }
  return result;
}

}  // namespace orka::glyx
