// Menu files: the byte layout of both forms, round trips, and reading that
// never trusts the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "glyx/IStream.h"
#include "glyx/MenuFile.h"
#include "glyx/Release.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

bool logHas(const RecordingSystem& system, const std::string& line) {
  auto lines = system.logLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Builds "GlyxFile 2.0" files and their records by hand.
class FileBuilder {
 public:
  uint16_t index(const std::string& text) {
    if (text.empty()) return 0;
    auto it = std::find(table.begin(), table.end(), text);
    if (it == table.end()) it = table.insert(table.end(), text);
    return static_cast<uint16_t>(it - table.begin() + 1);
  }
  static void u16(std::vector<uint8_t>& out, uint16_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
  static void u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  }
  // A record whose size field holds `size`, or its true size by default.
  std::vector<uint8_t> record(const std::string& object, const std::string& cls, const std::vector<uint8_t>& body,
                              int64_t size = -1) {
    std::vector<uint8_t> out;
    u32(out, static_cast<uint32_t>(size >= 0 ? size : int64_t(8 + body.size())));
    u16(out, index(object));
    u16(out, index(cls));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  std::vector<uint8_t> file(const std::string& rootClass, const std::vector<uint8_t>& rootBody) {
    std::vector<uint8_t> body;
    u16(body, index(rootClass));
    body.insert(body.end(), rootBody.begin(), rootBody.end());
    std::vector<uint8_t> out;
    auto text = [&out](const std::string& t) {
      out.push_back(uint8_t(t.size()));
      out.insert(out.end(), t.begin(), t.end());
    };
    text("GlyxFile 2.0");
    for (const std::string& t : table) text(t);
    out.push_back(0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  std::vector<std::string> table;
};

const std::vector<uint8_t> c_emptyRecord = {8, 0, 0, 0, 0, 0, 0, 0};

class MenuFileTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  RecordingSystem system;
};

TEST_F(MenuFileTest, RegisteredNameNodeIsSavedAsTheFortyFiveByteFile) {
  auto* node = new NameNode;
  node->setName("Main");
  ASSERT_TRUE(system.registerObject(node, nullptr));
  std::ifstream fixture("fixtures/NameNode.glyx", std::ios::binary);
  std::vector<uint8_t> expected{std::istreambuf_iterator<char>(fixture), {}};
  ASSERT_EQ(expected.size(), 45u);
  EXPECT_EQ(saveToBytes(system, node), expected);
}

TEST_F(MenuFileTest, EmptyReferenceInBothForms) {
  EXPECT_EQ(recordBytes(system, nullptr, true), c_emptyRecord);
  EXPECT_EQ(recordBytes(system, nullptr, false), (std::vector<uint8_t>{6, 0, 0, 0, 0, 0}));
}

// Main -> unnamed text node (named data, named style, texts) -> Sub (its own
// file) -> unnamed text node with an empty text, a wide text and no style.
void buildMenu(RecordingSystem& system) {
  auto* volume = new TextData;
  volume->setName("Volume");
  volume->value = copyText("11");
  system.registerObject(volume, "Options/Audio");
  auto* big = new Style("Big", system.loadFont("big.font"));
  system.registerObject(big, "Styles");
  auto* sub = new NameNode;
  sub->setName("Sub");
  auto* last = new TextNode;
  last->text = copyText("");
  last->wide = copyWideText(u"h\u00e9llo \u4e2d");
  last->size = -2.5f;
  *sub->getLink(0) = last;
  system.registerObject(sub, "Menus");
  auto* text = new TextNode;
  text->data = volume;
  text->style = big;
  text->text = copyText("Volume:");
  text->size = 12;
  *text->getLink(0) = sub;
  auto* main = new NameNode;
  main->setName("Main");
  *main->getLink(0) = text;
  system.registerObject(main, "Menus");
}

TEST_F(MenuFileTest, SavedTreeLoadsIntoAFreshSystemAndSavesByteIdentical) {
  buildMenu(system);
  ASSERT_TRUE(system.saveNamedObjects());
  ASSERT_EQ(system.files.count("Menus/Main"), 1u);
  ASSERT_EQ(system.files.count("Menus/Sub"), 1u);

  RecordingSystem fresh;
  fresh.init();
  fresh.files = system.files;
  ASSERT_TRUE(fresh.load("Menus/Main")) << fresh.logText();
  Node* root = fresh.getRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->getName(), "Main");
  auto* text = dynamic_cast<TextNode*>(root->getNext());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->data, fresh.find("Options/Audio/Volume"));
  EXPECT_STREQ(static_cast<TextData*>(text->data)->value, "11");
  EXPECT_EQ(text->style, fresh.find("Styles/Big"));
  EXPECT_STREQ(fresh.getFontName(text->style->font), "big.font");
  EXPECT_EQ(text->getNext(), fresh.find("Menus/Sub"));
  auto* last = dynamic_cast<TextNode*>(text->getNext()->getNext());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->text, nullptr);  // "" travels as no text
  EXPECT_EQ(std::u16string(last->wide), u"h\u00e9llo \u4e2d");
  EXPECT_EQ(last->style, nullptr);
  EXPECT_FLOAT_EQ(last->size, -2.5f);

  fresh.files.clear();
  ASSERT_TRUE(fresh.saveNamedObjects());
  EXPECT_EQ(fresh.files["Menus/Main"], system.files["Menus/Main"]);
  EXPECT_EQ(fresh.files["Menus/Sub"], system.files["Menus/Sub"]);
}

TEST_F(MenuFileTest, StringTableHoldsEachTextOnce) {
  auto* root = new NameNode;
  root->setName("Twice");
  auto* first = new TextNode;
  auto* second = new TextNode;
  *first->getLink(0) = second;
  *root->getLink(0) = first;
  system.registerObject(root, nullptr);
  std::vector<uint8_t> bytes = saveToBytes(system, root);
  std::string text(bytes.begin(), bytes.end());
  size_t at = text.find("orka::glyx::TestTextNode");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.find("orka::glyx::TestTextNode", at + 1), std::string::npos);
  // Both records carry index 2 (NameNode was needed first): empty object name, class 2.
  std::vector<uint8_t> reference = {0, 0, 2, 0};
  auto found = std::search(bytes.begin(), bytes.end(), reference.begin(), reference.end());
  ASSERT_NE(found, bytes.end());
  EXPECT_NE(std::search(found + 1, bytes.end(), reference.begin(), reference.end()), bytes.end());
}

TEST_F(MenuFileTest, OldFormFileIsTriedAfterTheVersionCheckAndLoads) {
  std::vector<uint8_t> file = {20};
  std::string cls = "orka::glyx::NameNode";
  file.insert(file.end(), cls.begin(), cls.end());
  file.insert(file.end(), {6, 0, 0, 0, 0, 0});  // empty "Next node" in the old form
  system.putFile("Old", file);
  ASSERT_TRUE(system.load("Old"));
  auto lines = system.logLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Glyx: Error: Wrong file version(orka::glyx::NameNode)");
  EXPECT_EQ(lines[1], "Glyx: Info: Trying old format \"Old\"");
  EXPECT_EQ(lines[2], "Glyx: Loading: Old");
  ASSERT_NE(system.getRoot(), nullptr);
  EXPECT_STREQ(system.getRoot()->getName(), "Old");
}

TEST_F(MenuFileTest, RecordOfUnknownClassIsSkippedBySize) {
  FileBuilder file;
  std::vector<uint8_t> body = c_emptyRecord;  // Next node
  std::vector<uint8_t> unknownBody = {1, 2, 3, 4, 5, 6, 7};
  auto unknown = file.record("", "orka::glyx::NoSuchClass", unknownBody);
  body.insert(body.end(), unknown.begin(), unknown.end());  // Data
  body.insert(body.end(), c_emptyRecord.begin(), c_emptyRecord.end());  // Style
  FileBuilder::u32(body, 5);
  body.insert(body.end(), {'a', 'f', 't', 'e', 'r'});  // Text
  FileBuilder::u32(body, 0);                           // Wide text
  FileBuilder::u32(body, 0x40200000);                  // Size 2.5
  system.putFile("Skip", file.file("orka::glyx::TestTextNode", body));
  ASSERT_TRUE(system.load("Skip")) << system.logText();
  EXPECT_TRUE(logHas(system, "Glyx: Error: Loading: Unknown class: orka::glyx::NoSuchClass"));
  auto* root = dynamic_cast<TextNode*>(system.getRoot());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->data, nullptr);
  EXPECT_STREQ(root->text, "after");
  EXPECT_FLOAT_EQ(root->size, 2.5f);
}

TEST_F(MenuFileTest, NamedReferenceLoadsTheFileOfItsPathOnce) {
  auto* sub = new NameNode;
  sub->setName("Sub");
  system.registerObject(sub, "Menus");
  auto* main = new NameNode;
  main->setName("Main");
  *main->getLink(0) = sub;
  system.registerObject(main, "Menus");
  system.saveNamedObjects();
  // The reference is the path alone (table text 2): an empty class name and no body.
  std::vector<uint8_t> main_ = system.files["Menus/Main"];
  std::vector<uint8_t> tail(main_.end() - 8, main_.end());
  EXPECT_EQ(tail, (std::vector<uint8_t>{8, 0, 0, 0, 2, 0, 0, 0}));

  RecordingSystem fresh;
  fresh.init();
  fresh.files = system.files;
  ASSERT_TRUE(fresh.load("Menus/Main"));
  EXPECT_EQ(fresh.getRoot()->getNext(), fresh.find("Menus/Sub"));
  EXPECT_TRUE(logHas(fresh, "Glyx: Loading: Menus/Sub"));
}

TEST_F(MenuFileTest, ReferenceOfTheWrongClassIsRefused) {
  FileBuilder file;
  auto data = file.record("", "orka::glyx::TestTextData", {0, 0, 0, 0});
  system.putFile("Wrong", file.file("orka::glyx::NameNode", data));
  ASSERT_TRUE(system.load("Wrong"));
  EXPECT_EQ(system.getRoot()->getNext(), nullptr);
  EXPECT_TRUE(logHas(system,
                     "Glyx: Error: Loading: Class 'orka::glyx::TestTextData' does not fit a field of class "
                     "'orka::glyx::Node'"));
}

std::vector<uint8_t> nodeChain(FileBuilder& file, int depth) {
  std::vector<uint8_t> inner = c_emptyRecord;
  for (int i = 0; i < depth; ++i) inner = file.record("", "orka::glyx::Node", inner);
  return inner;
}

TEST_F(MenuFileTest, ReadingNeverTrustsTheFile) {
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> make;
    const char* logLine;
  };
  std::string longObject(128, 'o'), longClass(64, 'c');
  std::vector<Case> cases = {
      {"table index past the table",
       [] {
         FileBuilder file;
         auto bytes = file.file("orka::glyx::NameNode", c_emptyRecord);
         bytes[bytes.size() - 10] = 2;  // root class index 2 of a table of 1
         return bytes;
       },
       "Glyx: Error: Reading from istream \"Bad\""},
      {"a 512th table text",
       [] {
         FileBuilder file;
         for (int i = 0; i < 511; ++i) file.index("t" + std::to_string(i));
         return file.file("orka::glyx::NameNode", c_emptyRecord);
       },
       "Glyx: Error: Class 'GlyxFile 2.0' not found"},
      {"object name of 128 characters",
       [&] {
         FileBuilder file;
         return file.file("orka::glyx::NameNode", file.record(longObject, "orka::glyx::Node", c_emptyRecord));
       },
       "Glyx: Error: Reading from istream \"orka::glyx::NameNode(Bad)\""},
      {"class name of 64 characters",
       [&] {
         FileBuilder file;
         return file.file("orka::glyx::NameNode", file.record("", longClass, {}));
       },
       "Glyx: Error: Reading from istream \"orka::glyx::NameNode(Bad)\""},
      {"root class name of 64 characters",
       [&] {
         FileBuilder file;
         return file.file(longClass, {});
       },
       "Glyx: Error: Reading from istream \"Bad\""},
      {"size smaller than the record's header",
       [] {
         FileBuilder file;
         return file.file("orka::glyx::NameNode", file.record("", "orka::glyx::Node", c_emptyRecord, 4));
       },
       "Glyx: Error: Reading from istream \"orka::glyx::NameNode(Bad)\""},
      {"size reaching past the stream",
       [] {
         FileBuilder file;
         return file.file("orka::glyx::NameNode", file.record("", "orka::glyx::Node", c_emptyRecord, 1000));
       },
       "Glyx: Error: Reading from istream \"orka::glyx::NameNode(Bad)\""},
      {"size reaching past the enclosing record",
       [] {
         FileBuilder file;
         auto inner = file.record("", "orka::glyx::Node", c_emptyRecord, 24);  // outer ends before
         return file.file("orka::glyx::NameNode", file.record("", "orka::glyx::Node", inner));
       },
       "Glyx: Error: Reading from istream \"orka::glyx::NameNode(Bad)\""},
      {"records nested 4,097 deep",
       [] {
         FileBuilder file;
         return file.file("orka::glyx::NameNode", nodeChain(file, 4097));
       },
       "Glyx: Error: Nested deeper than 4096 levels"},
      {"text longer than the stream",
       [] {
         FileBuilder file;
         std::vector<uint8_t> body = c_emptyRecord;
         body.insert(body.end(), c_emptyRecord.begin(), c_emptyRecord.end());
         body.insert(body.end(), c_emptyRecord.begin(), c_emptyRecord.end());
         FileBuilder::u32(body, 0x7fffffff);
         return file.file("orka::glyx::TestTextNode", body);
       },
       "Glyx: Error: Reading from istream \"orka::glyx::TestTextNode(Bad)\""},
  };
  for (const Case& c : cases) {
    RecordingSystem fresh;
    fresh.init();
    fresh.putFile("Bad", c.make());
    EXPECT_FALSE(fresh.load("Bad")) << c.what;
    EXPECT_TRUE(logHas(fresh, c.logLine)) << c.what << "\n" << fresh.logText().substr(0, 2000);
    EXPECT_EQ(fresh.getRoot(), nullptr) << c.what;
  }
}

TEST_F(MenuFileTest, ChainsJustInsideTheLimitLoadRunAndRelease) {
  FileBuilder file;
  system.putFile("Deep", file.file("orka::glyx::NameNode", nodeChain(file, 4090)));
  ASSERT_TRUE(system.load("Deep")) << system.logText().substr(0, 500);
  EXPECT_TRUE(system.update(0.1f));
  EXPECT_TRUE(system.paint());
  system.files.clear();
  EXPECT_TRUE(system.saveNamedObjects());
  EXPECT_EQ(system.files.size(), 1u);
}

TEST_F(MenuFileTest, NodeThatLinksToItselfEndsItsWalks) {
  FileBuilder file;
  system.putFile("Loop", file.file("orka::glyx::NameNode", file.record("Loop", "", {})));
  EXPECT_FALSE(system.load("Loop"));  // the settling update meets the limit
  EXPECT_EQ(system.getRoot()->getNext(), system.getRoot());
  EXPECT_TRUE(logHas(system, "Glyx: Error: Nested deeper than 4096 levels"));
  EXPECT_FALSE(system.update(0.1f));
  system.paint();
}

TEST_F(MenuFileTest, UnnamableRootThatNamesItsOwnFileIsReadOnce) {
  FileBuilder file;
  system.putFile("Self", file.file("orka::glyx::Node", file.record("Self", "", {})));
  ASSERT_TRUE(system.load("Self"));
  EXPECT_EQ(system.opens, 1);
  EXPECT_EQ(system.getRoot()->getNext(), nullptr);
  EXPECT_TRUE(logHas(system, "Glyx: Error: Loading: \"Self\" refers to itself"));
}

TEST_F(MenuFileTest, WriterRefusesWhatTheReaderWouldRefuse) {
  // A 512th table text.
  auto* root = new NameNode;
  root->setName("Main");
  Node** link = root->getLink(0);
  for (int i = 0; i < 510; ++i) {
    auto* data = new TextData;
    data->setName(("D" + std::to_string(i)).c_str());
    system.registerObject(data, nullptr);
    auto* node = new TextNode;
    node->data = data;
    *link = node;
    link = node->getLink(0);
  }
  system.registerObject(root, nullptr);
  EXPECT_TRUE(saveToBytes(system, root).empty());
  EXPECT_TRUE(logHas(system, "Glyx: Error: Writing to stream \"Main\""));

  // A path longer than an object name may be.
  RecordingSystem other;
  other.init();
  auto* data = new TextData;
  data->setName(std::string(120, 'n').c_str());
  other.registerObject(data, "Options/Video");
  auto* node = new NameNode;
  node->setName("Long");
  auto* text = new TextNode;
  text->data = data;
  *node->getLink(0) = text;
  other.registerObject(node, nullptr);
  EXPECT_TRUE(saveToBytes(other, node).empty());
  EXPECT_TRUE(logHas(other, "Glyx: Error: Writing to ostream \"orka::glyx::TestTextData\""));
}

TEST_F(MenuFileTest, CacheFileReplaysALoadWithoutTheMenuFiles) {
  buildMenu(system);
  system.saveNamedObjects();
  RecordingSystem first;
  first.init();
  first.files = system.files;
  ASSERT_TRUE(first.load("Menus/Main", "menu/main.cache"));
  EXPECT_TRUE(logHas(first, "Glyx: Creating cache file 'menu/main.cache'"));
  ASSERT_EQ(first.files.count("menu/main.cache"), 1u);

  RecordingSystem replay;
  replay.init();
  replay.files["menu/main.cache"] = first.files["menu/main.cache"];
  ASSERT_TRUE(replay.load("Menus/Main", "menu/main.cache")) << replay.logText();
  EXPECT_TRUE(logHas(replay, "Glyx: Using cache file 'menu/main.cache' for loading"));
  replay.files.clear();
  replay.saveNamedObjects();
  EXPECT_EQ(replay.files["Menus/Main"], system.files["Menus/Main"]);
  EXPECT_EQ(replay.files["Menus/Sub"], system.files["Menus/Sub"]);

  // A cache cut short fails the load instead of reading stray bytes.
  RecordingSystem stale;
  stale.init();
  auto cut = first.files["menu/main.cache"];
  cut.resize(cut.size() / 2);
  stale.files["menu/main.cache"] = cut;
  EXPECT_FALSE(stale.load("Menus/Main", "menu/main.cache"));
}

TEST_F(MenuFileTest, FileMissingOrUncreatableIsReported) {
  EXPECT_FALSE(system.load("Nowhere"));
  EXPECT_TRUE(logHas(system, "Glyx: Error: Unable to open istream \"Nowhere\""));
  auto* node = new NameNode;
  node->setName("Main");
  system.registerObject(node, nullptr);
  system.refuseCreate = true;
  EXPECT_FALSE(system.saveNamedObjects());
  EXPECT_TRUE(logHas(system, "Glyx: Error: Creating ostream \"Main\""));
  system.load("Nowhere", "menu/x.cache");
  EXPECT_TRUE(logHas(system, "Glyx: Cannot create cache file 'menu/x.cache', using standard reading"));
}

}  // namespace
}  // namespace orka::glyx::testing
