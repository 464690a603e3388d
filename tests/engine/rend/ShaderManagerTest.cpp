#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/rend/DefaultShader.h"
#include "engine/rend/ShaderHandler.h"
#include "engine/rend/ShaderManager.h"
#include "platform/net/DebugOutput.h"
#include "platform/sys/Path.h"
#include "tests/common/TempDir.h"
#include "tests/common/WatchRecorder.h"
#include "tests/engine/rend/ShaderTestSupport.h"

namespace orka::tes2 {
namespace {

using test::PlainShader;
using test::RecordingBuilder;

std::vector<std::string>& debugLines() {
  static std::vector<std::string> lines;
  return lines;
}

using orka::test::WatchRecorder;

// A handler with a prefix that answers every name it is given.
class PrefixHandler final : public RefCounted<IShaderHandler> {
 public:
  explicit PrefixHandler(std::string prefix) : m_prefix(std::move(prefix)) {}
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  IShader* getShader(const std::string& name) override {
    asked.push_back(name);
    return new PlainShader(m_prefix + ":" + name);
  }
  void refreshShader(const std::string&) override {}
  void clear() override {}
  std::string getPrefix() override { return m_prefix; }
  std::vector<std::string> asked;

 private:
  std::string m_prefix;
};

// A manager with the standard handler and a StandardMesh builder, reading
// files from a temporary folder that is the working directory.
class ShaderFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir.emplace("orka-shaders");
    ASSERT_TRUE(m_dir->ok());
    char* cwd = ::getcwd(nullptr, 0);
    m_savedCwd = cwd ? cwd : "";
    free(cwd);
    ASSERT_EQ(::chdir(m_dir->str().c_str()), 0);
    m_fileSystem = new io::Win32FileSystem();
    m_files = new io::FileManager();
    m_files->setFileSystem(m_fileSystem);
    io::g_fileManager = m_files;
    io::g_fileChangeManager = &watches;
    debugLines().clear();
    platform::setDebugOutputSink([](const char* text) { debugLines().push_back(text); });
    manager = new ShaderManager();
    handler = new ShaderHandler();
    manager->addShaderHandler(handler);
    builder = new RecordingBuilder("StandardMesh");
    manager->registerSubShaderBuilder(builder);
  }
  void TearDown() override {
    builder->release();
    handler->release();
    manager->release();
    platform::setDebugOutputSink(nullptr);
    io::g_fileChangeManager = nullptr;
    io::g_fileManager = nullptr;
    m_files->release();
    m_fileSystem->release();
    EXPECT_EQ(::chdir(m_savedCwd.c_str()), 0);
    m_dir.reset();
    platform::clearPathCache();
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(m_dir->str() + "/" + name, std::ios::binary) << text;
  }
  std::string shaderName(IShader* shader) {
    auto* plain = dynamic_cast<PlainShader*>(shader);
    return plain ? plain->name : "default";
  }

  WatchRecorder watches;
  ShaderManager* manager = nullptr;
  ShaderHandler* handler = nullptr;
  RecordingBuilder* builder = nullptr;

 private:
  std::optional<orka::test::TempDir> m_dir;
  std::string m_savedCwd;
  io::Win32FileSystem* m_fileSystem = nullptr;
  io::FileManager* m_files = nullptr;
};

TEST_F(ShaderFilesTest, NamesResolveThroughTheirFileInEitherSpelling) {
  write("foo.tsh", "subshader bar StandardMesh/x {\n k 1;\n}\n");
  IShader* first = manager->getShader("Foo/Bar");
  IShader* second = manager->getShader("foo\\bar");
  EXPECT_EQ(first, second);
  EXPECT_EQ(shaderName(first), "bar");
  IShader* stored = handler->getShader("FOO/BAR");  // stored under its full name
  EXPECT_EQ(stored, first);
  stored->release();
  EXPECT_EQ(watches.watched, (std::vector<std::string>{"Foo.tsh"}));  // read once
  for (const char* name : {"water", "x:foo", "foo/missing"}) {
    IShader* shader = manager->getShader(name);
    EXPECT_EQ(shader, manager->getDefaultShader()) << name;
    shader->release();
  }
  first->release();
  second->release();
  EXPECT_TRUE(debugLines().empty());
}

TEST_F(ShaderFilesTest, ErrorsArePrintedWithTheFullPathAndLine) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"a.tsh", "subshader glass Foo/x {\n k 1;\n}\n", "(2): Shader Error: No subshader builder called \"Foo\" found\n"},
      {"b.tsh", "subshader glass StandardMesh/x {\n alpha 0.5\n}\n",
       "(3): Shader Error: Unexpected token \"}\" found when expected \";\"\n"},
      {"c.tsh", "subshader glass StandardMesh/x {\r\n k 1;\r\n /* two\r\n lines */\r\n",
       "(2): Shader Error: Unexpected token \";\" found when expected \"}\"\n"},  // the last token's line
  };
  for (const Case& c : cases) {
    write(c.file, c.text);
    debugLines().clear();
    const std::string stem = std::string(c.file).substr(0, 1);
    IShader* shader = manager->getShader(stem + "/glass");
    EXPECT_EQ(shader, manager->getDefaultShader());
    shader->release();
    std::string full;
    ASSERT_TRUE(platform::getFullPath(c.file, full));
    ASSERT_EQ(debugLines().size(), 1u) << c.file;
    EXPECT_EQ(debugLines()[0], full + c.expected);
  }
  EXPECT_TRUE(watches.watched.empty());  // failed files are not watched

  // A long path is printed whole.
  const std::string folder(240, 'd');
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  write(folder + "/e.tsh", "subshader glass Foo/x { }\n");
  debugLines().clear();
  manager->getShader(folder + "/e/glass")->release();
  std::string full;
  ASSERT_TRUE(platform::getFullPath(folder + "/e.tsh", full));
  ASSERT_EQ(debugLines().size(), 1u);
  EXPECT_EQ(debugLines()[0], full + "(1): Shader Error: No subshader builder called \"Foo\" found\n");
}

TEST_F(ShaderFilesTest, ChangedAndMendedFilesAreReadAgain) {
  write("foo.tsh", "subshader bar StandardMesh/x { }\n");
  IShader* bar = handler->getShader("foo/bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(handler->getShader("foo/extra"), nullptr);
  write("foo.tsh", "subshader bar StandardMesh/x { }\nsubshader extra StandardMesh/y { }\n");
  handler->fileChanged("foo.tsh", 0);
  IShader* extra = handler->getShader("foo/extra");
  EXPECT_NE(extra, nullptr);
  IShader* newBar = handler->getShader("foo/bar");
  EXPECT_NE(newBar, bar);  // parsed again and replaced
  for (IShader* shader : {bar, extra, newBar})
    if (shader) shader->release();
  // A file not loaded before is not read on a change notification.
  write("other.tsh", "subshader a StandardMesh/x { }\n");
  EXPECT_FALSE(handler->load("other", true));

  write("bad.tsh", "subshader a Nope/x { }\n");
  EXPECT_EQ(handler->getShader("bad/a"), nullptr);
  write("bad.tsh", "subshader a StandardMesh/x { }\n");
  IShader* mended = handler->getShader("bad/a");
  EXPECT_NE(mended, nullptr);
  if (mended) mended->release();

  // Missing and empty files fail quietly.
  write("empty.tsh", "");
  EXPECT_EQ(handler->getShader("empty/a"), nullptr);
  EXPECT_EQ(handler->getShader("absent/a"), nullptr);
  EXPECT_EQ(debugLines().size(), 1u);  // only the broken file's line
}

TEST(ShaderManagerTest, HandlersByPrefix) {
  ShaderManager* manager = new ShaderManager();
  auto* plain = new PrefixHandler("");
  auto* x = new PrefixHandler("x");
  manager->addShaderHandler(plain);
  manager->addShaderHandler(x);
  const struct {
    const char* name;
    const char* shader;
  } cases[] = {{"a/b", ":a/b"}, {":foo", ":foo"}, {"X:foo", "x:foo"}, {"x:", "x:"}, {"y:foo", ""}};
  for (const auto& c : cases) {
    IShader* shader = manager->getShader(c.name);
    auto* made = dynamic_cast<PlainShader*>(shader);
    EXPECT_EQ(made ? made->name : "", c.shader) << c.name;
    shader->release();
  }
  EXPECT_EQ(plain->asked, (std::vector<std::string>{"a/b", "foo"}));
  EXPECT_EQ(x->asked, (std::vector<std::string>{"foo", ""}));
  EXPECT_TRUE(manager->removeShaderHandler(x));
  EXPECT_FALSE(manager->removeShaderHandler(x));
  x->release();
  plain->release();
  manager->release();
}

TEST(ShaderManagerTest, BuildersParametersAndRelease) {
  ShaderManager* manager = new ShaderManager();
  auto* first = new RecordingBuilder("PatchTerrain");
  auto* second = new RecordingBuilder("patchterrain");
  manager->registerSubShaderBuilder(first);
  manager->registerSubShaderBuilder(second);
  EXPECT_EQ(manager->getSubShaderBuilder("PATCHTERRAIN"), second);
  auto* other = new RecordingBuilder("other");
  EXPECT_FALSE(manager->unregisterSubShaderBuilder(other));
  other->release();

  const int sun = manager->getParameterIndex("Sun");
  EXPECT_EQ(manager->getParameterIndex("SUN"), sun);
  const int fog = manager->getParameterIndex("fogScale");
  EXPECT_NE(fog, sun);
  EXPECT_EQ(manager->getFloatParam(fog), 0.0f);
  EXPECT_EQ(manager->getTextureParam(fog), nullptr);
  EXPECT_EQ(manager->getVectorParam(fog), Vec4(0, 0, 0, 0));
  manager->setFloatParam(fog, 0.5f);
  EXPECT_EQ(manager->getFloatParam(manager->getParameterIndex("FOGSCALE")), 0.5f);
  auto* object = new PlainShader("o");
  manager->setObjectParam(sun, object);
  manager->setObjectParam(sun, object);  // same object again: still one reference held
  EXPECT_EQ(object->release(), 1u);
  EXPECT_EQ(manager->getOption(), 2);

  IShader* before = manager->getShader("water");
  manager->releaseAll();
  EXPECT_EQ(manager->getSubShaderBuilder("PatchTerrain"), nullptr);
  EXPECT_EQ(manager->getDefaultShader(), nullptr);
  IShader* after = manager->getShader("water");
  EXPECT_NE(after, nullptr);
  before->release();
  after->release();
  first->release();
  second->release();
  manager->release();
}

TEST(ShaderManagerTest, DefaultColourPacking) {
  ShaderManager* manager = new ShaderManager();
  const struct {
    float r, g, b;
    uint32_t packed;
  } cases[] = {{1.0f, 0.5f, 0.0f, 0xFFFF7F00u},
               {2.0f, -1.0f, 0.0f, 0xFFFE0100u},  // only the low 8 bits count
               {NAN, 1e30f, 1.0f, 0xFF0000FFu}};  // no integer holds these: 0
  for (const auto& c : cases) {
    manager->setDefaultShaderSolidColor(c.r, c.g, c.b);
    EXPECT_EQ(manager->getDefaultColor(), c.packed);
  }
  manager->release();
}

}  // namespace
}  // namespace orka::tes2
