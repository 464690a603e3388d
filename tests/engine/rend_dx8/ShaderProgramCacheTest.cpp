#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "RendererFixture.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend_dx8/NullDeviceRenderer.h"
#include "engine/rend_dx8/ShaderProgramCache.h"
#include "platform/d3d8/D3D8.h"
#include "platform/net/DebugOutput.h"
#include "platform/sys/Path.h"
#include "tests/common/TempDir.h"
#include "tests/common/WatchRecorder.h"

namespace orka::tes2::test {
namespace {

namespace fs = std::filesystem;
using Tokens = std::vector<uint32_t>;

std::string& debugText() {
  static std::string text;
  return text;
}

// The tokens of an "xxd -e" dump: little-endian words after each offset.
Tokens readDump(const std::string& path) {
  std::ifstream in(path);
  Tokens tokens;
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string words = line.substr(colon + 2, line.find("  ", colon + 2) - colon - 2);
    std::istringstream fields(words);
    std::string word;
    while (fields >> word) tokens.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
  }
  return tokens;
}

std::string bytesOf(const Tokens& tokens) {
  std::string bytes;
  for (uint32_t t : tokens)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(t >> (8 * i)));
  return bytes;
}

// Programs read through a real file manager from a temporary folder that is
// the working directory, on the headless device.
class ShaderProgramCacheTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    m_testFolder = fs::current_path().string();
    m_dir.emplace("orka-programs");
    ASSERT_TRUE(m_dir->ok());
    m_savedFolder = platform::getCurrentFolder();
    ASSERT_TRUE(platform::setCurrentFolder(m_dir->str()));
    m_fileSystem = new io::Win32FileSystem();
    m_archives = new io::FlatArchiveHandler();
    m_files = new io::FileManager();
    m_files->setFileSystem(m_fileSystem);
    m_files->addArchiveHandler(m_archives);
    io::g_fileManager = m_files;
    io::g_fileChangeManager = &watches;
    debugText().clear();
    platform::setDebugOutputSink([](const char* text) { debugText() += text; });
    ASSERT_TRUE(start());
    cache.emplace(*renderer);
  }
  void TearDown() override {
    cache.reset();
    platform::setDebugOutputSink(nullptr);
    io::g_fileChangeManager = nullptr;
    io::g_fileManager = nullptr;
    m_files->release();
    m_archives->release();
    m_fileSystem->release();
    platform::setCurrentFolder(m_savedFolder);
    m_dir.reset();
    platform::clearPathCache();
    RendererTest::TearDown();
  }

  // Writes a file in the folder with a modification time `age` seconds ago (ahead when negative).
  void write(const std::string& name, const std::string& data, int age) {
    m_dir->write(name, data);
    fs::last_write_time(m_dir->str() + "/" + name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
  }
  std::string dirPath() const { return m_dir->str(); }
  std::string readBack(const std::string& name) const { return orka::test::readWholeFile(dirPath() + "/" + name); }
  bool exists(const std::string& name) const { return fs::exists(m_dir->str() + "/" + name); }
  std::string sampleSource(const std::string& name) const {
    return orka::test::readWholeFile(m_testFolder + "/../../../mods/Kestal/Shaders/" + name + ".vs");
  }
  Tokens dump(const std::string& name) const {
    return readDump(m_testFolder + "/fixtures/shaders/" + name + ".vso.xxd");
  }
  size_t countCalls(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& call : control->calls) n += call.compare(0, prefix.size(), prefix) == 0;
    return n;
  }

  orka::test::WatchRecorder watches;
  std::optional<ShaderProgramCache> cache;

 private:
  std::string m_testFolder, m_savedFolder;
  std::optional<orka::test::TempDir> m_dir;
  io::Win32FileSystem* m_fileSystem = nullptr;
  io::FlatArchiveHandler* m_archives = nullptr;
  io::FileManager* m_files = nullptr;
};

TEST_F(ShaderProgramCacheTest, DeclarationsHaveAStreamTokenAndOneRegisterTokenPerFlag) {
  const std::pair<std::vector<VertexFormat>, Tokens> cases[] = {
      {{0x22441}, {0x20000000, 0x40020000, 0x40040005, 0x40010007, 0x40010008, 0x40020009, 0xFFFFFFFF}},
      {{0x804851},
       {0x20000000, 0x40020000, 0x40020001, 0x40020003, 0x40040005, 0x40020007, 0x40020008, 0xFFFFFFFF}},
      {{VFTransformed | VFWeights2 | VFBlendIndex | VFSpecular | VFTex3Size4},
       {0x20000000, 0x40030000, 0x40010001, 0x4004000D, 0x40040006, 0x4003000A, 0xFFFFFFFF}},
      {{VFPosition, VFDiffuse | VFTex0Size1},
       {0x20000000, 0x40020000, 0x20000001, 0x40040005, 0x40000007, 0xFFFFFFFF}},
      {{}, {0xFFFFFFFF}},
  };
  for (const auto& [streams, tokens] : cases) EXPECT_EQ(ShaderProgramCache::buildDeclaration(streams), tokens);
}

TEST_F(ShaderProgramCacheTest, AssembledFileInAMountedArchiveLoadsWithoutASource) {
  const Tokens sprite = dump("Sprite");
  ASSERT_EQ(sprite.size(), 35u);
  ASSERT_TRUE(io::writeFlatArchive(dirPath() + "/Archives/shaders.tsa", {{"shaders/Sprite.vso", bytesOf(sprite)}},
                                   false));
  ASSERT_TRUE(io::g_fileManager->mountArchive("Archives", "shaders.tsa"));

  IShaderProgram* program = cache->createVertexShader("Shaders/Sprite", {0x22441});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->getFunctionTokens(), sprite);
  EXPECT_EQ(static_cast<IVertexShader*>(program->queryInterface(IID_IVertexShader))->getDeclaration(),
            ShaderProgramCache::buildDeclaration({0x22441}));
  EXPECT_EQ(program->getHandle() & 1, 1u);
  EXPECT_EQ(cache->getLiveVertexShaderCount(), 1);
  EXPECT_FALSE(exists("Shaders/Sprite.vso"));  // nothing assembled onto the disk
  EXPECT_EQ(debugText(), "");
  program->release();
}

TEST_F(ShaderProgramCacheTest, NewerLooseSourceAssemblesOnceThenTheCacheAnswers) {
  write("Shaders/Sprite.vso", bytesOf({0xFFFE0101, 0x0000FFFF}), 100);
  write("Shaders/Sprite.vs", sampleSource("Sprite"), 10);

  IShaderProgram* first = cache->createVertexShader("Shaders/Sprite", {0x22441});
  ASSERT_NE(first, nullptr) << debugText();
  EXPECT_EQ(first->getFunctionTokens(), dump("Sprite"));
  EXPECT_EQ(readBack("Shaders/Sprite.vso"), bytesOf(dump("Sprite")));  // written beside the source
  EXPECT_EQ(watches.watched, (std::vector<std::string>{"Shaders/Sprite.vs"}));

  // A source that would no longer assemble is not looked at again.
  write("Shaders/Sprite.vs", "vs.1.1\nbroken\n", 1);
  IShaderProgram* second = cache->createVertexShader("shaders\\sprite", {VFPosition});
  EXPECT_EQ(second, first);
  EXPECT_EQ(debugText(), "");
  EXPECT_EQ(countCalls("CreateVertexShader"), 1u);
  second->release();

  // The last release deletes the device program and forgets the name.
  const size_t deletes = countCalls("DeleteVertexShader");
  first->release();
  EXPECT_EQ(countCalls("DeleteVertexShader"), deletes + 1);
  EXPECT_EQ(cache->getLiveVertexShaderCount(), 0);
  EXPECT_EQ(watches.unwatched, (std::vector<std::string>{"Shaders/Sprite.vs"}));
}

TEST_F(ShaderProgramCacheTest, SourceWithADiagnosticFailsAndDeletesTheStaleAssembledFile) {
  write("Shaders/Sprite.vso", bytesOf(dump("Sprite")), 100);
  write("Shaders/Sprite.vs", "vs.1.1\nmov r0, v0\nmov oPos, r12\n", 10);

  EXPECT_EQ(cache->createVertexShader("Shaders/Sprite", {0x22441}), nullptr);
  EXPECT_FALSE(exists("Shaders/Sprite.vso"));
  std::string full = "Shaders/Sprite.vs";
  ASSERT_TRUE(io::g_fileManager->getFullPath(full));
  EXPECT_EQ(debugText(), full + "(3): error: r12 cannot be read in vs.1.1\n");
  EXPECT_EQ(countCalls("CreateVertexShader"), 0u);
  EXPECT_TRUE(watches.watched.empty());
}

TEST_F(ShaderProgramCacheTest, BrokenTokenFilesGiveNull) {
  const std::pair<const char*, std::string> cases[] = {
      {"not whole tokens", std::string("\x01\x01\xFE\xFF\xFF\xFF", 6)},
      {"empty", ""},
      {"mov without operands", bytesOf({0xFFFE0101, 0x00000001, 0x0000FFFF})},
      {"no end token", bytesOf({0xFFFE0101})},
      {"a pixel program", bytesOf({0xFFFF0101, 0x0000FFFF})},
  };
  for (const auto& [what, bytes] : cases) {
    write("Shaders/Bad.vso", bytes, 10);
    EXPECT_EQ(cache->createVertexShader("Shaders/Bad", {VFPosition}), nullptr) << what;
    EXPECT_NE(debugText().find("Shaders/Bad.vso: "), std::string::npos) << what;
    debugText().clear();
  }
  EXPECT_EQ(cache->createVertexShader("Shaders/Missing", {VFPosition}), nullptr);
  EXPECT_EQ(countCalls("CreateVertexShader"), 0u);
}

TEST_F(ShaderProgramCacheTest, EditedSourceReloadsOnItsChangeNotification) {
  write("Shaders/Sprite.vs", sampleSource("Sprite"), 100);
  IShaderProgram* program = cache->createVertexShader("Shaders/Sprite", {0x22441});
  ASSERT_NE(program, nullptr);
  const uint32_t oldHandle = program->getHandle();

  // Edits come after the assembled file was written.
  write("Shaders/Sprite.vs", sampleSource("SpriteFog"), -10);
  cache->fileChanged("Shaders/Sprite.vs", 0);
  EXPECT_EQ(program->getFunctionTokens(), dump("SpriteFog"));
  EXPECT_NE(program->getHandle(), oldHandle);
  EXPECT_EQ(cache->getLiveVertexShaderCount(), 1);  // the old device program went

  // A broken edit keeps the working program; other files are ignored.
  write("Shaders/Sprite.vs", "vs.1.1\nfoo\n", -20);
  const uint32_t handle = program->getHandle();
  cache->fileChanged("shaders\\SPRITE.VS", 0);
  cache->fileChanged("Shaders/Sprite.txt", 0);
  cache->fileChanged("Shaders/Other.vs", 0);
  EXPECT_EQ(program->getHandle(), handle);
  EXPECT_EQ(program->getFunctionTokens(), dump("SpriteFog"));
  EXPECT_NE(debugText().find("error: unknown instruction \"foo\""), std::string::npos);
  program->release();
}

TEST_F(ShaderProgramCacheTest, ProgramsFoundOnlyThroughAMergeDirectoryLoadWithoutWriting) {
  write("mod/Shaders/Sprite.vs", sampleSource("Sprite"), 10);
  write("mod/Shaders/Water.pso", bytesOf({0xFFFF0101, 0x0000FFFF}), 10);
  io::g_fileManager->addMergeDirectory("mod");

  IShaderProgram* sprite = cache->createVertexShader("Shaders/Sprite", {0x22441});
  ASSERT_NE(sprite, nullptr) << debugText();
  EXPECT_EQ(sprite->getFunctionTokens(), dump("Sprite"));
  EXPECT_FALSE(exists("mod/Shaders/Sprite.vso"));
  EXPECT_FALSE(exists("Shaders/Sprite.vso"));
  IShaderProgram* water = cache->createPixelShader("Shaders/Water");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->getFunctionTokens(), (Tokens{0xFFFF0101, 0x0000FFFF}));
  sprite->release();
  water->release();
}

TEST_F(ShaderProgramCacheTest, MixedProcessingRunsProgramsTheHardwareCannotInSoftware) {
  write("Shaders/Sprite.vs", sampleSource("Sprite"), 10);
  struct Case {
    DeviceBehaviourMode behaviour;
    bool hardwareShaders;
    uint32_t usage;
  };
  const Case cases[] = {
      {DBMMixedVertexProcessing, true, 0},
      {DBMMixedVertexProcessing, false, d3d8::D3DUSAGE_SOFTWAREPROCESSING},
      {DBMHardwareVertexProcessing, false, 0},
  };
  for (const Case& c : cases) {
    renderer->setDeviceBehaviour(c.behaviour);
    renderer->setHWProgramableTransformEnabled(c.hardwareShaders);
    control->lastVertexShaderUsage = 0xDEAD;
    IShaderProgram* program = cache->createVertexShader("Shaders/Sprite", {0x22441});
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(control->lastVertexShaderUsage, c.usage) << c.behaviour << " " << c.hardwareShaders;
    program->release();
  }
}

TEST_F(ShaderProgramCacheTest, SampleSourcesAssembleToTheirDumps) {
  const char* names[] = {"Sprite",      "SpriteFog",           "SpriteLighting",   "SpriteUVRot",
                         "SpriteUVRotLighting", "SpritePointSprite", "SkinningShadowGen"};
  for (const char* name : names) {
    write(std::string("Shaders/") + name + ".vs", sampleSource(name), 10);
    const VertexFormat format = std::string(name) == "SkinningShadowGen" ? 0x804851 : 0x22441;
    IShaderProgram* program = cache->createVertexShader(std::string("Shaders/") + name, {format});
    ASSERT_NE(program, nullptr) << name << ": " << debugText();
    EXPECT_FALSE(dump(name).empty()) << name;
    EXPECT_EQ(program->getFunctionTokens(), dump(name)) << name;
    program->release();
  }
}

TEST_F(ShaderProgramCacheTest, PixelProgramsAndDeclarationOnlyShaders) {
  write("Shaders/Water.ps", "ps.1.1\ntex t0\nmul r0, t0, v0\n", 10);
  IShaderProgram* pixel = cache->createPixelShader("Shaders\\Water");
  ASSERT_NE(pixel, nullptr) << debugText();
  EXPECT_NE(pixel->queryInterface(IID_IPixelShader), nullptr);
  EXPECT_EQ(pixel->queryInterface(IID_IVertexShader), nullptr);
  EXPECT_EQ(cache->createPixelShader("shaders/water"), pixel);
  EXPECT_EQ(cache->getLivePixelShaderCount(), 1);
  EXPECT_EQ(watches.watched, (std::vector<std::string>{"Shaders/Water.ps"}));
  pixel->release();
  pixel->release();
  EXPECT_EQ(cache->getLivePixelShaderCount(), 0);
  // A vertex source is no pixel program.
  write("Shaders/Wrong.ps", "vs.1.1\n", 10);
  EXPECT_EQ(cache->createPixelShader("Shaders/Wrong"), nullptr);

  IShaderProgram* a = cache->createVertexShader("", {VFPosition | VFDiffuse});
  IShaderProgram* b = cache->createVertexShader("", {VFPosition | VFDiffuse});
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->getFunctionTokens().empty());
  EXPECT_EQ(countCalls("CreateVertexShader(declaration)"), 2u);
  control->failNext("CreateVertexShader", d3d8::D3DERR_INVALIDCALL);
  EXPECT_EQ(cache->createVertexShader("", {VFPosition}), nullptr);
  EXPECT_EQ(countLog("Error create NULL vertex shader"), 1);
  a->release();

  // A program that outlives its cache forgets it.
  cache.reset();
  EXPECT_EQ(b->getHandle(), 0u);
  b->release();
}

TEST_F(ShaderProgramCacheTest, NullDeviceLoadsProgramsWithoutDevicePrograms) {
  write("Shaders/Sprite.vs", sampleSource("Sprite"), 10);
  auto* server = new NullDeviceRenderer();
  ASSERT_TRUE(server->init(DisplayMode{}, nullptr));
  IShaderProgram* program = server->createVertexShader("Shaders/Sprite", {0x22441});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->getHandle(), 0u);
  EXPECT_EQ(program->getFunctionTokens(), dump("Sprite"));
  program->release();
  server->release();
}

}  // namespace
}  // namespace orka::tes2::test
