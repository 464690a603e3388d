#include "tests/glyx/GlyxTestUtil.h"

#include <cstring>

#include "glyx/FieldVisitor.h"
#include "glyx/MenuFile.h"
#include "glyx/Release.h"

namespace orka::glyx::testing {

ORKA_GLYX_DEFINE_CLASS_DESCRIBED(TextNode, Node, "orka::glyx::TestTextNode", nullptr)
ORKA_GLYX_DEFINE_CLASS_DESCRIBED(TextData, Data, "orka::glyx::TestTextData", nullptr)

std::vector<uint8_t> hexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  std::string digits;
  for (char c : hex)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

TextNode::~TextNode() {
  freeText(text);
  freeText(wide);
}

bool TextNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitData(system, &data, "Data") &&
         visitor.visitStyle(system, &style, "Style") && visitor.visitString(&text, "Text") &&
         visitor.visitWstring(&wide, "Wide text") && visitor.visitFloat(&size, "Size");
}

TextData::~TextData() { freeText(value); }

bool TextData::describe(System& system, FieldVisitor& visitor) {
  return Data::describe(system, visitor) && visitor.visitString(&value, "Value");
}

bool TextData::setString(System&, const char* text) {
  received = text ? text : "";
  freeText(value);
  value = copyText(text);
  return true;
}

int TextData::getChar(System&, int position) {
  if (!value || position < 0 || static_cast<size_t>(position) >= std::strlen(value)) return 0;
  return static_cast<unsigned char>(value[position]);
}

std::vector<uint8_t> saveToBytes(RecordingSystem& system, Object* object) {
  Object* slot = object;
  std::string path = system.getPath(object);
  system.files.erase(path);
  if (!saveNamed(system, &slot)) return {};
  return system.files[path];
}

std::vector<uint8_t> recordBytes(RecordingSystem& system, Object* object, bool tableForm) {
  Object* slot = object;
  if (!tableForm) {
    GrowingOStream out;
    if (!writeRecord(system, &slot, out)) return {};
    return out.bytes;
  }
  auto* destination = new GrowingOStream;
  auto* out = new ClassOStream(destination);
  std::vector<uint8_t> body;
  if (writeRecord(system, &slot, *out)) {
    int size = out->tell();
    out->finish(system);
    body.assign(destination->bytes.end() - size, destination->bytes.end());
  }
  out->deleteObject();
  return body;
}

}  // namespace orka::glyx::testing
