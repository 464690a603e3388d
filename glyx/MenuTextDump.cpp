// Writes loaded objects back in the text form that MenuText reads.
#include <charconv>
#include <cstdio>
#include <deque>
#include <set>

#include "glyx/FieldVisitor.h"
#include "glyx/MenuText.h"
#include "glyx/MenuTextSyntax.h"
#include "glyx/ObjectList.h"
#include "glyx/System.h"
#include "glyx/Tree.h"

namespace orka::glyx {
namespace {

constexpr int c_maxDepth = 200;  // as deep as the text reader accepts

// Counts the visits of a describe, to skip a tree's item fields.
class CountVisitor final : public FieldVisitor {
 public:
  int count = 0;
  bool visitUbyte(uint8_t*, const char*) override { return ++count; }
  bool visitByte(int8_t*, const char*) override { return ++count; }
  bool visitUshort(uint16_t*, const char*) override { return ++count; }
  bool visitShort(int16_t*, const char*) override { return ++count; }
  bool visitUlong(uint32_t*, const char*) override { return ++count; }
  bool visitLong(int32_t*, const char*) override { return ++count; }
  bool visitFloat(float*, const char*) override { return ++count; }
  bool visitBool(bool*, const char*) override { return ++count; }
  bool visitInt(int32_t*, const char*) override { return ++count; }
  bool visitString(char**, const char*) override { return ++count; }
  bool visitWstring(char16_t**, const char*) override { return ++count; }
  bool visitWchar(char16_t*, const char*) override { return ++count; }
  bool visitPicture(System&, PictureHandle*, const char*) override { return ++count; }
  bool visitFont(System&, FontHandle*, const char*) override { return ++count; }
  bool visitSound(System&, SoundHandle*, const char*) override { return ++count; }
  bool visitList(System&, ListField*, const char*) override { return ++count; }
  bool visitEnum(int32_t*, NameOfValue, NameOfValue, const char*) override { return ++count; }
  bool visitObject(System&, Object**, const char*, ClassInfo*) override { return ++count; }
};

class Dumper;

// Writes one object's fields as caption lines.
class DumpVisitor final : public FieldVisitor {
 public:
  DumpVisitor(Dumper& dumper, std::string& out, int indent, int skip)
      : m_dumper(dumper), m_out(out), m_indent(indent), m_skip(skip) {}

  bool visitUbyte(uint8_t* f, const char* c) override { return number(*f, c); }
  bool visitByte(int8_t* f, const char* c) override { return number(*f, c); }
  bool visitUshort(uint16_t* f, const char* c) override { return number(*f, c); }
  bool visitShort(int16_t* f, const char* c) override { return number(*f, c); }
  bool visitUlong(uint32_t* f, const char* c) override { return number(*f, c); }
  bool visitLong(int32_t* f, const char* c) override { return number(*f, c); }
  bool visitInt(int32_t* f, const char* c) override { return number(*f, c); }
  bool visitWchar(char16_t* f, const char* c) override { return number(static_cast<unsigned>(*f), c); }
  bool visitFloat(float* field, const char* caption) override {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, *field);
    return line(caption, std::string(text, result.ptr));
  }
  bool visitBool(bool* field, const char* caption) override { return line(caption, *field ? "true" : "false"); }
  bool visitString(char** field, const char* caption) override {
    return line(caption, *field ? menutext::quote(*field) : "none");
  }
  bool visitWstring(char16_t** field, const char* caption) override {
    return line(caption, *field ? menutext::quoteWide(*field) : "none");
  }
  bool visitPicture(System& s, PictureHandle* f, const char* c) override { return handle(s.getPictureName(*f), c); }
  bool visitFont(System& s, FontHandle* f, const char* c) override { return handle(s.getFontName(*f), c); }
  bool visitSound(System& s, SoundHandle* f, const char* c) override { return handle(s.getSoundName(*f), c); }
  bool visitList(System&, ListField*, const char* caption) override;
  bool visitEnum(int32_t* field, NameOfValue, NameOfValue nameOfValue, const char* caption) override {
    const char* name = nameOfValue ? nameOfValue(*field) : nullptr;
    return name ? line(caption, menutext::quote(name)) : number(*field, caption);
  }
  bool visitObject(System& system, Object** field, const char* caption, ClassInfo* expected) override;

 private:
  bool skipped() { return m_skip > 0 && m_skip-- > 0; }
  template <class T>
  bool number(T value, const char* caption) {
    return line(caption, std::to_string(value));
  }
  bool handle(const char* name, const char* caption) {
    return line(caption, name && *name ? menutext::quote(name) : "none");
  }
  bool line(const char* caption, const std::string& value) {
    if (skipped()) return true;
    m_out.append(static_cast<size_t>(m_indent), ' ');
    m_out += menutext::quote(caption ? caption : "") + " " + value + "\n";
    return true;
  }

  Dumper& m_dumper;
  std::string& m_out;
  int m_indent;
  int m_skip;
};

class Dumper {
 public:
  explicit Dumper(System& system) : m_system(system) {}

  bool run(Object* root, std::string& out) {
    m_queue.push_back(root);
    m_queued.insert(root);
    bool first = true;
    while (!m_queue.empty()) {
      Object* object = m_queue.front();
      m_queue.pop_front();
      if (!first) out += "\n";
      first = false;
      std::string path = m_system.getPath(object);
      if (!writeObject(*object, path.empty() ? nullptr : &path, out, 0)) return false;
      out += "\n";
    }
    return true;
  }

  // Class { fields }, at the current position of out.
  bool writeObject(Object& object, const std::string* name, std::string& out, int indent) {
    if (indent / 2 >= c_maxDepth) return fail("objects nested too deeply");
    std::string body;
    if (name) body.append(static_cast<size_t>(indent + 2), ' ') += "name " + menutext::quote(*name) + "\n";
    int skip = 0;
    auto* tree = isDerivedFrom(object.getClassInfo(), &Tree::staticClassInfo()) ? static_cast<Tree*>(&object) : nullptr;
    if (tree) {
      // The tree's describe visits its items' fields first; they are written in the items.
      CountVisitor count;
      TreeItem* first = Tree::firstSibling(tree->getCurrent());
      for (TreeItem* item = first; item; item = item->next) countLevel(*item, count);
      skip = count.count;
    }
    DumpVisitor visitor(*this, body, indent + 2, skip);
    if (!object.describe(m_system, visitor)) return m_error.empty() ? fail("cannot walk " + className(object)) : false;
    if (tree && !writeItems(tree->getCurrent(), body, indent + 2)) return false;
    appendBlock(out, className(object), body, indent);
    return true;
  }

  // The value of a reference field.
  bool writeReference(Object* object, std::string& out, int indent) {
    if (!object) {
      out += "none";
      return true;
    }
    std::string path = m_system.getPath(object);
    if (path.empty()) return writeObject(*object, nullptr, out, indent);
    if (object->isSavedByName()) {
      if (m_queued.insert(object).second) m_queue.push_back(object);
    } else if (m_queued.insert(object).second) {
      // Not saved by name: the record carries it; the program registers the real one.
      out += "extern " + className(*object) + " " + menutext::quote(path);
      return true;
    }
    out += "@" + menutext::quote(path);
    return true;
  }

  bool fail(const std::string& message) {
    if (m_error.empty()) m_error = message;
    return false;
  }
  const std::string& error() const { return m_error; }

 private:
  void countLevel(TreeItem& item, CountVisitor& count) {
    item.describe(m_system, count);
    for (TreeItem* child = Tree::firstSibling(item.child); child; child = child->next) countLevel(*child, count);
  }

  bool writeItems(TreeItem* current, std::string& out, int indent) {
    TreeItem* first = Tree::firstSibling(current);
    for (TreeItem* item = first; item; item = item->next) {
      out.append(static_cast<size_t>(indent), ' ');
      if (item == current && item != first) out += "current ";
      std::string body;
      DumpVisitor visitor(*this, body, indent + 2, 0);
      if (!item->describe(m_system, visitor) || !writeItems(item->child, body, indent + 2))
        return m_error.empty() ? fail("cannot walk a tree item") : false;
      appendBlock(out, "item", body, indent);
      out += "\n";
    }
    return true;
  }

  // head { body }, or head {} without lines.
  static void appendBlock(std::string& out, const std::string& head, const std::string& body, int indent) {
    out += head;
    if (body.empty()) {
      out += " {}";
      return;
    }
    out += " {\n" + body;
    out.append(static_cast<size_t>(indent), ' ') += "}";
  }

  // The short name when it finds the same class, else the full name.
  static std::string className(Object& object) {
    ClassInfo* cls = object.getClassInfo();
    return findClass(cls->getShortName()) == cls ? cls->getShortName() : cls->getFullName();
  }

  System& m_system;
  std::deque<Object*> m_queue;
  std::set<Object*> m_queued;
  std::string m_error;
};

bool DumpVisitor::visitList(System&, ListField* field, const char* caption) {
  if (skipped()) return true;
  auto* list = dynamic_cast<ObjectList*>(field);
  if (!list) return m_dumper.fail(std::string("list field \"") + (caption ? caption : "") + "\" holds no objects");
  m_out.append(static_cast<size_t>(m_indent), ' ');
  m_out += menutext::quote(caption ? caption : "") + " [";
  if (!list->first()) {
    m_out += "]\n";
    return true;
  }
  m_out += "\n";
  for (auto at = list->first(); at; at = ObjectList::next(at)) {
    m_out.append(static_cast<size_t>(m_indent + 2), ' ');
    if (!m_dumper.writeReference(ObjectList::objectAt(at), m_out, m_indent + 2)) return false;
    m_out += "\n";
  }
  m_out.append(static_cast<size_t>(m_indent), ' ');
  m_out += "]\n";
  return true;
}

bool DumpVisitor::visitObject(System&, Object** field, const char* caption, ClassInfo*) {
  if (skipped()) return true;
  m_out.append(static_cast<size_t>(m_indent), ' ');
  m_out += menutext::quote(caption ? caption : "") + " ";
  if (!m_dumper.writeReference(*field, m_out, m_indent)) return false;
  m_out += "\n";
  return true;
}

}  // namespace

bool dumpMenuText(System& system, Object* root, std::string& out, std::string& error) {
  out.clear();
  if (!root) {
    error = "nothing to write";
    return false;
  }
  Dumper dumper(system);
  if (dumper.run(root, out)) return true;
  error = dumper.error();
  return false;
}

}  // namespace orka::glyx
