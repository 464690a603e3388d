#pragma once
// The parsed form of a menu text: blocks of caption/value lines, before any
// object exists.
#include <memory>
#include <string>
#include <vector>

namespace orka::glyx {
class Object;
}

namespace orka::glyx::menutext {

struct Block;

struct Value {
  enum Kind { Word, Number, Text, Ref, Extern, Object, List };
  Kind kind = Word;
  std::string text;       // the word, number or text; the path of Ref and Extern
  std::string className;  // Extern and Object
  std::unique_ptr<Block> block;
  std::vector<Value> elements;  // List
  int line = 0;
};

struct Entry {
  std::string caption;
  Value value;
  int line = 0;
  bool used = false;
};

struct Item;

struct Block {
  std::string className;  // empty for a tree item
  int line = 0;
  bool hasName = false;
  std::string name;
  int nameLine = 0;
  std::vector<Entry> entries;
  std::vector<Item> items;
  Object* made = nullptr;  // the registered object of a named block
};

struct Item {
  bool current = false;
  std::unique_ptr<Block> block;
};

// What stands at the top of a text: a block, or an extern declaration (a Value).
struct TopLevel {
  std::unique_ptr<Block> block;
  Value externValue;
};

// Parses a whole text; false with "line: message" in error.
bool parse(const std::string& text, std::vector<TopLevel>& out, int& errorLine, std::string& error);

// Texts as they are written back: quoted, with the escapes the parser reads.
std::string quote(const std::string& text);
std::string quoteWide(const char16_t* text);
// UTF-8 (and \uXXXX already turned into UTF-8) to 16-bit characters; false when malformed.
bool toWide(const std::string& text, std::u16string& out);

}  // namespace orka::glyx::menutext
