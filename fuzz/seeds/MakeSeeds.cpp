// Writes the generated seed inputs of the fuzz targets with the project's own
// writers: make_fuzz_seeds OUTDIR makes OUTDIR/<target>/<seed> for each target.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/geom/BinaryStream.h"
#include "engine/geom/PortalMesh.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/StreamUtil.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/core/StandardMemoryPool.h"
#include "engine/net/BitStream.h"
#include "engine/net/Connection.h"
#include "engine/net/DataTransferManager.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/GhostManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/PlayerActionManager.h"
#include "game/events/GameEventQueue.h"
#include "game/events/GameEventTypes.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/SpawnPointManagerNetworkable.h"
#include "game/players/KsPlayer.h"
#include "game/players/PlayerNetworkable.h"
#include "game/score/ScoreManager.h"
#include "game/score/ScoreNetworkable.h"
#include "fuzz/game/SoldierGhostsWorld.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "fuzz/net/GhostFuzzFixture.h"
#include "glyx/Event.h"
#include "glyx/MenuFile.h"
#include "glyx/Style.h"
#include "glyx/Tree.h"
#include "platform/d3d8/ShaderAssembler.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/engine/core/LexiconWriter.h"
#include "tools/content/SkeletonFile.h"
#include "tools/content/TreeMeshFile.h"
#include "tools/content/StandardMeshFile.h"

using namespace orka::content;

using namespace orka::tes2;
using namespace orka::tes2::io;
namespace fs = std::filesystem;

namespace {

fs::path g_out;

void put(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(g_out / target);
  FILE* file = std::fopen((g_out / target / name).c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::vector<uint8_t> bytesOf(MemoryStream* stream) {
  return {stream->getBuffer(), stream->getBuffer() + stream->getSize()};
}

void streamSeeds() {
  // The first byte is the fuzz target's read plan, the rest what the writers wrote.
  for (uint8_t plan : {0x00, 0x55, 0xaa, 0xff, 0x1b}) {
    auto* memory = new MemoryStream();
    IStream* stream = memory;
    // Then the buffered stream's buffer size, by plan: 1 to 15,556 bytes.
    uint8_t head[2] = {plan, static_cast<uint8_t>(plan * 37)};
    stream->write(head, 2);
    StreamUtil::writeString(stream, "a string");
    StreamUtil::writeInt32(stream, -7);
    StreamUtil::writeString(stream, "");
    StreamUtil::writeFloat(stream, 1.5f);
    StreamUtil::writeByte(stream, 0x7f);
    StreamUtil::writeString(stream, std::string(300, 'x'));
    StreamUtil::writeInt32(stream, 999999);
    put("stream", "plan" + std::to_string(plan), bytesOf(memory));
    memory->release();
  }
}

void lexiconSeeds() {
  using testing::LexiconWriter;
  put("lexicon", "two-languages",
      LexiconWriter::build({{u"Key", u"English", u"German"},
                            {u"hello", u"Hello", u"Hallo"},
                            {u"title", u"Kestal", u"Kestal \u00e4"},
                            {u"greeting", u"Good day", u"Guten Tag"}}));
  put("lexicon", "one-language", LexiconWriter::build({{u"Key", u"french"}, {u"key", u"cl\u00e9"}}));
  put("lexicon", "sizes-short",
      LexiconWriter::build({{u"Key", u"English"}, {u"a", u"text \u4e2d"}}, -1));
  put("lexicon", "empty", LexiconWriter::build({}));
}

void flatArchiveSeeds() {
  // A text that spans two compressed blocks, yet packs small.
  std::string text;
  for (int i = 0; text.size() < 40000; ++i) text += "line " + std::to_string(i % 50) + " of the script\n";
  // The fuzz target mounts them as "Archives/objects.tsa", whose entries lie below "objects/".
  std::vector<FlatArchiveEntry> entries = {{"objects/scripts/a.con", "echo hello\nrun b\n"},
                                           {"objects/Tank/tank.txt", "tank 1\n"},
                                           {"objects/empty.dat", ""},
                                           {"objects/long.txt", text}};
  fs::create_directories(g_out / "flat_archive");
  writeFlatArchive((g_out / "flat_archive" / "compressed.tsa").string(), entries, true);
  entries.pop_back();
  writeFlatArchive((g_out / "flat_archive" / "stored.tsa").string(), entries, false);
  // The writer's entry lists are no archives.
  for (const auto& item : fs::directory_iterator(g_out / "flat_archive"))
    if (item.path().extension() != ".tsa") fs::remove(item.path());
}

// Replies of the remote file protocol, written as a file server writes them.
class Replies {
 public:
  explicit Replies(std::vector<uint8_t> ops) : m_stream(new MemoryStream()) {
    m_stream->write(ops.data(), static_cast<uint32_t>(ops.size()));
  }
  ~Replies() { m_stream->release(); }
  Replies& ok(bool value = true) { StreamUtil::writeByte(out(), value ? 1 : 0); return *this; }
  Replies& u32(uint32_t value) { StreamUtil::writeInt32(out(), static_cast<int32_t>(value)); return *this; }
  Replies& u64(uint64_t value) { return u32(static_cast<uint32_t>(value)).u32(static_cast<uint32_t>(value >> 32)); }
  Replies& text(const std::string& value) { StreamUtil::writeString(out(), value); return *this; }
  Replies& bytes(const std::string& value) { StreamUtil::write(out(), value.data(), static_cast<uint32_t>(value.size())); return *this; }
  Replies& item(const std::string& name, bool directory, uint32_t size) {
    return text(name).ok(directory).u32(size).u64(132000000000000000ull).u64(132000000000000001ull).u64(132000000000000002ull);
  }
  void save(const std::string& name) { put("remote_client", name, bytesOf(m_stream)); }

 private:
  IStream* out() { return m_stream; }
  MemoryStream* m_stream;
};

void remoteClientSeeds() {
  // Operations 0 exists, 1 readFile, 2 listDirectory, 3 getFileInfo, then the
  // target's own watch (8) and update (9).
  Replies(std::vector<uint8_t>{0, 1, 2, 3})
      .ok().ok().u32(5).bytes("hello").u32(2).item("a.txt", false, 5).item("sub", true, 0)
      .ok().item("a.txt", false, 5).ok().u32(7).u32(1).u32(7)
      .save("files");
  // 5 an unbuffered stream: eight reads, size, position, bytes left, seek, skip,
  // can read, can write, write, a last read; then 8 watch twice and 9 update.
  Replies stream(std::vector<uint8_t>{5, 8, 9, 4});
  stream.ok().u32(3);
  for (int i = 0; i < 8; ++i) stream.u32(1).bytes("x");
  stream.u32(100).u32(8).u32(92).ok().ok().ok().ok(false).u32(4).u32(3).bytes("end");
  stream.ok().u32(1).u32(2).u32(1).u32(1).ok().text("/served/a.txt").ok().u32(2).u32(3).u32(1).u32(2).u32(9);
  stream.save("stream");
  // 7 read-write stream, 10 unwatch, 11 delete, 12 move and copy, 13 write.
  Replies(std::vector<uint8_t>{7, 11, 12, 13}).ok().u32(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0)
      .u32(0).u32(0).u32(0).u32(0).ok().ok().ok(false).ok().u32(4).u32(0).ok().ok().ok(false).ok()
      .save("writes");
  // A read that answers more than was asked, and a string past the limit.
  Replies(std::vector<uint8_t>{5, 4, 0, 0}).ok().u32(1).u32(1000).save("too-many-bytes");
  Replies(std::vector<uint8_t>{4, 0, 0, 0}).ok().u32(2000000).save("long-string");
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

void geomSeeds() {
  using namespace orka::content;
  Mat4 moved;
  moved.setRow(3, Vec3(0.5f, 1.0f, 0.0f), 1.0f);
  std::vector<SkeletonBoneDef> bones = {{"Root", 0xFFFF, moved}, {"Arm  ", 0, moved}, {"Hand", 1, moved}};
  put("skeleton", "version1", bytesOf(writeSkeletonFile(1, bones)));
  put("skeleton", "version2", bytesOf(writeSkeletonFile(2, bones)));

  AnimationBoneDef arm = constantBone("arm", Quat(0, 0, 0.38f, 0.92f), Vec3(0.1f, 0, 0), 6);
  arm.channels[4] = channelOf({0, 100, 200, 300, 400, 500});
  arm.channels[0] = joinRuns({constantRun(2, 1000), framesRun({2000, 3000, 4000, 5000})});
  put("bone_animation", "two-bones", bytesOf(writeBoneAnimationFile({arm, constantBone("hand", {}, {}, 6)}, 6)));
  put("bone_animation", "eight-bits", bytesOf(writeBoneAnimationFile({arm}, 6, 8)));

  LittleEndianWriter cache;
  cache.i32(3).i32(10).bytes("a/walk.baf").i32(9).bytes("a/run.baf").i32(13).bytes("a/missing.baf");
  put("animation_cache", "three-names", bytesOf(cache.str()));
}

// Menu files written by the GUI library itself: a node chain that names a
// second file, a tree, a style with a font, an event, and one in the old form.
void menuFileSeeds() {
  using namespace orka::glyx;
  using orka::glyx::testing::GrowingOStream;
  orka::glyx::testing::RecordingSystem system;
  system.init();
  auto* sub = new NameNode;
  sub->setName("Sub");
  system.registerObject(sub, nullptr);
  auto* main = new NameNode;
  main->setName("Main");
  auto* plain = new Node;
  *plain->getLink(0) = sub;
  *main->getLink(0) = plain;
  system.registerObject(main, nullptr);
  auto* tree = new Tree;
  tree->setName("Tree");
  system.registerObject(tree, nullptr);
  system.saveNamedObjects();
  put("menu_file", "chain", system.files["Main"]);
  put("menu_file", "named-node", system.files["Sub"]);
  put("menu_file", "tree", system.files["Tree"]);

  GrowingOStream old;  // old form: class name and fields, names as static strings
  old.writeStaticString(system, "orka::glyx::NameNode", "Class name");
  Object* next = plain;
  writeRecord(system, &next, old);
  put("menu_file", "old-form", old.bytes);
  auto* event = new Event;
  event->inputIndex = 2;
  GrowingOStream events;
  events.writeStaticString(system, "orka::glyx::Event", "Class name");
  event->write(system, events);
  put("menu_file", "old-event", events.bytes);
  delete event;
  Style style("Big", system.loadFont("big.font"));
  GrowingOStream styles;
  styles.writeStaticString(system, "orka::glyx::Style", "Class name");
  style.write(system, styles);
  put("menu_file", "old-style", styles.bytes);
}

// WAV files as the sound tests write them: canonical, with a longer format
// record, with a chunk before the data, stereo, and cut short.
std::vector<uint8_t> waveFile(uint16_t channels, uint32_t fmtLength, const std::string& between, uint32_t frames,
                              int64_t statedData = -1) {
  std::vector<uint8_t> body;
  auto text = [&](const std::string& t) { body.insert(body.end(), t.begin(), t.end()); };
  auto u16 = [&](uint32_t v) {
    body.push_back(static_cast<uint8_t>(v));
    body.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  text("WAVEfmt ");
  u32(fmtLength);
  u16(1);
  u16(channels);
  u32(22050);
  u32(22050 * channels * 2);
  u16(channels * 2);
  u16(16);
  body.resize(body.size() + (fmtLength - 16), 0);
  text(between);
  text("data");
  uint32_t bytes = frames * channels * 2;
  u32(statedData < 0 ? bytes : static_cast<uint32_t>(statedData));
  for (uint32_t i = 0; i < frames * channels; ++i) u16(static_cast<uint16_t>(1000 * (i % 17)));
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  uint32_t size = static_cast<uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

void waveFileSeeds() {
  put("wave_file", "mono", waveFile(1, 16, "", 500));
  put("wave_file", "stereo", waveFile(2, 18, "", 300));
  put("wave_file", "fmt40-list", waveFile(1, 40, std::string("LIST\x04\0\0\0INFO", 12), 200));
  put("wave_file", "data-past-end", waveFile(1, 16, "", 100, 100000));
  put("wave_file", "short", waveFile(1, 16, "", 3));
}

// Geometry records behind their kind byte: 0 simple collision mesh, 1 grid
// mesh, 2 portal mesh, 3 height map file.
void collisionSeeds() {
  using namespace orka::tes2::geom;
  auto record = [](uint8_t kind, auto write) {
    auto* memory = new MemoryStream();
    memory->write(&kind, 1);
    BinaryWriter out(static_cast<IMemoryStream*>(memory));
    write(out);
    std::vector<uint8_t> bytes = bytesOf(memory);
    memory->release();
    return bytes;
  };
  auto emptyTree = [](BinaryWriter& out) {
    out.i32(0), out.i32(0), out.i32(0), out.vec3({}), out.vec3({}), out.i32(0), out.u8(0), out.u8(0);
  };
  put("geom_readers", "simple", record(0, [](BinaryWriter& out) {
        out.i32(5), out.i32(3);
        for (const Vec3& v : {Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(4, 0, 0)}) out.vec3(v), out.i32(0);
        out.i32(1), out.u16(0), out.u16(1), out.u16(2), out.u16(90);
        out.i32(1), out.i32(1), out.i32(1);
        out.vec3({0, 1, 0}), out.i32(0), out.i32(0), out.i32(1), out.i32(2), out.i32(90);
        out.vec3({0, 2, 0}), out.vec3({0, 1, 0}), out.i32(0);
        out.u8(0), out.u8(1);
        out.vec3({}), out.vec3({}), out.i32(1), out.i32(0), out.u8(0), out.u8(0);
      }));
  put("geom_readers", "grid", record(1, [](BinaryWriter& out) {
        out.i32(2), out.f32(0), out.f32(0), out.f32(4), out.f32(4), out.i32(1);
        out.i32(1), out.i32(0), out.i32(2), out.u16(0), out.u16(0xffff);
        out.i32(3), out.vec3({0, 0, 0}), out.vec3({0, 0, 8}), out.vec3({8, 0, 0});
        out.i32(3), out.i32(0), out.i32(1), out.i32(2);
        out.i32(1), out.vec3({0, 1, 0});
        out.i32(3), out.i32(0), out.i32(0), out.i32(0);
        out.i32(1), out.u8(3), out.i32(1), out.vec3({0, 1, 0});
        out.i32(1), out.f32(0), out.f32(0), out.f32(4), out.f32(4), out.f32(0.5f), out.i32(2), out.u8(0);
        out.i32(4), out.i32(0), out.i32(0), out.i32(0), out.i32(0);
        out.i32(0), out.i32(2), out.i32(0), out.i32(-1);
      }));
  std::vector<std::vector<Vec3>> squares;
  for (int i = 0; i < 12; ++i) {
    float z = 3.0f * i;
    squares.push_back({{0, 0, z}, {4, 0, z}, {4, 4, z}, {0, 4, z}});
  }
  auto portal = [&](int32_t version, BinaryWriter& out) {
    out.i32(version), out.i32(static_cast<int32_t>(squares.size()));
    for (const auto& square : squares) {
      out.i32(4);
      for (const Vec3& p : square) out.vec3(p);
    }
  };
  put("geom_readers", "portal-v1", record(2, [&](BinaryWriter& out) { portal(1, out); }));
  put("geom_readers", "portal-v3", record(2, [&](BinaryWriter& out) { portal(3, out), emptyTree(out); }));
  // Version 4 as the portal mesh writes it after building its tree.
  auto* v1 = new MemoryStream();
  {
    BinaryWriter out(static_cast<IMemoryStream*>(v1));
    portal(1, out);
  }
  v1->seek(0, 0);
  auto* mesh = new PortalMesh();
  if (mesh->read(static_cast<IMemoryStream*>(v1)))
    put("geom_readers", "portal-v4", record(2, [&](BinaryWriter& out) {
          auto* saved = new MemoryStream();
          mesh->write(static_cast<IMemoryStream*>(saved));
          out.bytes(saved->getBuffer(), saved->getSize());
          saved->release();
        }));
  mesh->release();
  v1->release();
  std::vector<uint8_t> map8 = {3};
  for (int i = 0; i < 16; ++i) map8.push_back(static_cast<uint8_t>(i * 16));
  put("geom_readers", "heightmap-8bit", map8);
  std::vector<uint8_t> map16 = {3};
  for (int i = 0; i < 32; ++i) map16.push_back(static_cast<uint8_t>(i * 7));
  put("geom_readers", "heightmap-16bit", map16);
}

// The cache file of the fuzz target's cluster: two managed vertex blocks
// (position and colour, 4 vertices; position, 3) and 6 managed 16-bit indexes.
void clusterCacheSeeds() {
  const uint32_t header[10] = {3, 0x42, 4, 64, 0x2, 4, 36, 0, 4, 12};
  std::vector<uint8_t> bytes;
  for (uint32_t value : header) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
  }
  for (int n = 0; n < 112; ++n) bytes.push_back(uint8_t(n));
  put("cluster_cache", "whole", bytes);
  put("cluster_cache", "truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  put("cluster_cache", "other-count", std::vector<uint8_t>{5, 0, 0, 0});
}

// Small texture files of each handler's format and a pre-cache file.
std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

void textureSeeds() {
  std::string tga(18, '\0');
  tga[2] = 2, tga[12] = 2, tga[14] = 2, tga[16] = 24;
  put("targa_file", "rgb", bytesOf(tga + std::string(12, '\x40')));
  std::string rle = tga;
  rle[2] = 10, rle[17] = 0x20;
  put("targa_file", "rle", bytesOf(rle + std::string("\x83\x01\x02\x03", 4)));
  put("shader_description", "blocks",
      bytesOf("// glass\r\nsubshader glass StandardMesh/x {\r\n  color 1 0 0;\r\n  alpha 0.5;\r\n"
              "  texture \"my tex.dds\"; /* note */ enabled true;\r\n}\r\n"
              "SubShader door StandardMesh\\y { tint 1 2 3 4; }\n"));
  put("shader_description", "errors", bytesOf("subshader a Foo/x {\n k 1;\n}\nsubshader refuse StandardMesh/y {\n"));
  std::string dds = "DDS " + le32(124) + le32(0x1007) + le32(8) + le32(8) + le32(0) + le32(0) + le32(2);
  for (int i = 0; i < 11; ++i) dds += le32(0);
  std::string dxt = dds + le32(32) + le32(4) + "DXT1";
  for (int i = 0; i < 10; ++i) dxt += le32(0);
  put("dds_file", "dxt1", bytesOf(dxt + std::string(32 + 8, '\x55')));
  std::string rgb = dds + le32(32) + le32(0x40) + le32(0) + le32(32);
  for (int i = 0; i < 9; ++i) rgb += le32(0);
  put("dds_file", "argb", bytesOf(rgb + std::string(256 + 64, '\x11')));
  std::string bmp = "BM" + le32(54 + 12) + le32(0) + le32(54) + le32(40) + le32(2) + le32(2) +
                    std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(12);
  bmp += std::string(54 - bmp.size(), '\0');
  put("bmp_file", "rgb", bytesOf(bmp + std::string(12, '\x22')));
  put("cube_map_file", "faces", bytesOf("[CubeMap]\r\npx=face.tga\nnx=face.tga\npy=face.tga\nny=face.tga\n"
                                         "pz=face.tga\nnz=face.tga\n"));
  put("ttx_file", "volume", bytesOf(le32(500006) + le32(2) + le32(2) + le32(2) + le32(2) + le32(1) +
                                    std::string(32, '\x33')));
  put("ttx_file", "cube", bytesOf(le32(500007) + le32(9) + le32(2) + le32(1) + std::string(24, '\x44')));
  put("texture_pre_cache", "two", bytesOf(le32(1) + le32(2) + le32(9) + "texture/a" + le32(3) + le32(9) +
                                          "texture/b" + le32(1)));
}

// Sections in the framing of fuzz/net/DatagramFeed.h: an 11-bit length in
// two bytes, then the bytes.
void appendSection(std::vector<uint8_t>& out, const net::BitStream& stream) {
  const uint32_t n = stream.sizeInBytes();
  out.push_back(uint8_t(n));
  out.push_back(uint8_t(n >> 8));
  out.insert(out.end(), stream.data(), stream.data() + n);
}

// What a manager writes into successive packets, each as one section.
std::vector<uint8_t> sectionsOf(net::IStreamManager& manager, uint8_t lead, int packets, bool deliver) {
  std::vector<uint8_t> out{lead};
  for (int i = 0; i < packets; ++i) {
    net::BitStream stream(1400);
    net::PacketRecord record;
    if (manager.writePacket(stream, record, 250) <= 0) break;
    appendSection(out, stream);
    if (deliver) manager.packetDelivered(record, true);
  }
  return out;
}

// The event of the stream_sections target: type 9 with a 9-bit field.
class NineBitEvent : public net::GameEvent {
 public:
  explicit NineBitEvent(uint16_t v = 0) : value(v) {}
  uint32_t getType() const override { return 9; }
  bool read(net::BitStream& stream) override {
    value = uint16_t(stream.readUInt(9));
    return !stream.hasError();
  }
  bool write(net::BitStream& stream) override {
    stream.writeUInt(9, c_typeBits);
    stream.writeUInt(value, 9);
    return !stream.hasError();
  }
  uint16_t value;
};

void useEventPool() {
  if (net::gameEventPool()) return;
  auto* pool = new StandardMemoryPool();
  pool->init(net::c_gameEventBlockSize, net::c_gameEventPoolBytes, false);
  net::setGameEventPool(pool);
}

void streamSectionSeeds() {
  useEventPool();
  static net::GameEventCreatorOf<NineBitEvent> nineBit;
  net::GameEventRegistry::instance().registerType(9, &nineBit);
  {
    net::PlayerActionManager actions;
    net::PlayerActionBuffer buffer;
    // Any player will do: the writer only needs one to be set.
    actions.setPlayer(reinterpret_cast<KsPlayer*>(&buffer), &buffer);
    for (int32_t i = 0; i < 4; ++i) {
      net::PlayerAction action;
      action.sequence = i;
      action.buttons = 0x5a5a0000u | uint32_t(i);
      action.axes[0] = uint16_t(i * 1000);
      actions.queueAction(action);
    }
    put("stream_sections", "actions", sectionsOf(actions, 0, 4, true));
  }
  {
    // Groups 0, 1, 2 written; the packets go out of order to reach the reorder map.
    net::GameEventManager events;
    for (uint16_t i = 0; i < 3; ++i) {
      events.sendEvent(NineBitEvent(i));
      net::BitStream stream(64);
      net::PacketRecord record;
      events.writePacket(stream, record, 250);
      std::vector<uint8_t> one;
      appendSection(one, stream);
      put("stream_sections", "events_group" + std::to_string(i), [&] {
        std::vector<uint8_t> out{1};
        out.insert(out.end(), one.begin(), one.end());
        return out;
      }());
    }
    for (int i = 0; i < 300; ++i) events.sendEvent(NineBitEvent(uint16_t(i)));
    put("stream_sections", "events_many", sectionsOf(events, 1, 3, false));
  }
  {
    net::MessageManager messages;
    messages.sendChat("hello there", true);
    messages.queueMessage(std::string(100, 'm'), false, 3, true, false);
    messages.sendChat("x", false);
    put("stream_sections", "messages", sectionsOf(messages, 2, 2, true));
  }
  {
    net::DataTransferManager transfers;
    net::DataItem memory;
    memory.data.assign(300, 0x42);
    transfers.queueItem(memory);
    net::DataItem file;
    file.kind = 1;
    file.name = "maps/a.bin";
    file.data.assign(40, 0x17);
    file.loaded = true;
    transfers.queueItem(file);
    put("stream_sections", "transfers", sectionsOf(transfers, 3, 8, true));
  }
}

// The bytes a logged-in operator sends: a string count, then each string's
// length and bytes (the target logs in first when the lead byte is odd).
std::vector<uint8_t> consoleRequest(uint8_t lead, const std::vector<std::vector<std::string>>& requests) {
  std::vector<uint8_t> out{lead};
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  for (const std::vector<std::string>& strings : requests) {
    u32(uint32_t(strings.size()));
    for (const std::string& s : strings) {
      u32(uint32_t(s.size()));
      out.insert(out.end(), s.begin(), s.end());
    }
  }
  return out;
}

void remoteConsoleSeeds() {
  put("remote_console", "echo", consoleRequest(1, {{"Echo 0", "first line", "second line"}}));
  put("remote_console", "info", consoleRequest(1, {{"ConsoleInfo 0"}, {"Ok 0"}, {"Echo 1", "x"}}));
  put("remote_console", "unknown", consoleRequest(1, {{"NoSuchService 0", "a"}, {}}));
  // Unscrambled credentials: the login path with well-formed lengths.
  put("remote_console", "login", consoleRequest(0, {{"admin", "secret"}}));
}

void gameEventSeeds() {
  useEventPool();
  orka::ks::registerAllTypes();
  // Direct form: type ids and fields back to back.
  {
    net::BitStream stream(1400);
    orka::ks::GESetTeam(5, 2).write(stream);
    orka::ks::GEScoreMsg(3, 1, 2, 777, -1).write(stream);
    orka::ks::GEMap(true, "maps/coast").write(stream);
    orka::ks::GEWelcomeLine(-5, "Welcome").write(stream);
    orka::ks::GESetPlayerName(4, "Rookie").write(stream);
    orka::ks::GEGameStatus(5, "4711").write(stream);
    orka::ks::GERemoteCommand("12345678", "x").write(stream);
    orka::ks::GEServerInfoEvent("game", "mod", "map").write(stream);
    orka::ks::GECreateObject(1, 2, true, Vec3(1, 2, 3), Vec3(4, 5, 6)).write(stream);
    orka::ks::GEStatsShots shots;
    shots.stats.lastIndex = 2;
    shots.write(stream);
    std::vector<uint8_t> out{0};
    out.insert(out.end(), stream.data(), stream.data() + stream.sizeInBytes());
    put("game_events", "direct", out);
  }
  // Stream form: what a server queues for a new client, over a few packets.
  {
    net::GameEventManager events;
    orka::ks::LevelSettings settings{1, 30, 40, 300, 7, 100, 100, 2, 1800};
    orka::ks::queueSetLevel(events, "levels/coast", "conquest.con", settings, "Host_ClientID_1");
    events.sendEvent(orka::ks::GEServerInfoEvent2("Server"));
    orka::ks::queueCreateMultipleObjects(events, 5, 100, 15);
    orka::ks::queueCreatePlayer(events, "Sergeant", 2);
    events.sendEvent(orka::ks::GEVote(1, 0x81, 3, 0));
    events.sendEvent(orka::ks::GECheckSumEvent());
    events.sendEvent(orka::ks::GEDatabaseCompleteAck());
    put("game_events", "stream", sectionsOf(events, 1, 6, true));
  }
}

// Standard meshes (first byte 0), skins (odd) and tree meshes (2) of the mesh file target.
void meshFileSeeds() {
  using orka::content::SmLod;
  using orka::content::SmMaterial;
  SmMaterial a, fade;
  a.vertexCount = 120;
  fade.name = "fade", fade.flags = 4;
  put("mesh_files", "v8", bytesOf(std::string(1, '\0') + orka::content::smFile(8, {{a}})));
  put("mesh_files", "v9-shadow-portal", bytesOf(std::string(1, '\0') + orka::content::smFile(9, {{a, fade}, {a}}, {{a}})));
  put("mesh_files", "v10-lightmap", bytesOf(std::string(1, '\0') + orka::content::smFile(10, {{a}, {a}}, {}, true)));
  orka::content::LittleEndianWriter skin;
  skin.i32(2).i32(2);
  skin.f32(1).f32(2).f32(3).u8(3);
  for (int bone = 0; bone < 3; ++bone) skin.u16(uint16_t(bone)).f32(0.5f - 0.1f * bone).f32(0).f32(1).f32(0);
  skin.f32(0).f32(0).f32(0).u8(0);
  skin.u16(3);
  for (const char* name : {"root", "arm", "hand"}) orka::content::writeBoneName(skin, name);
  put("mesh_files", "skin", bytesOf(std::string(1, '\1') + skin.str()));
  put("mesh_files", "tree-v3", bytesOf(std::string(1, '\2') + orka::content::TreeFile().bytes()));
}

}  // namespace

// Shader sources (one that assembles of each kind, one with errors) and the
// token files the assembler makes of them, with a declaration.
void shaderProgramSeeds() {
  using namespace orka::d3d8::shader;
  const std::string vertex =
      "vs.1.1 ; sprite\nm4x4 r0, v0, c0\nmov r2.xy, v8\nmul r1, v7.xxyy, r2.yxxy\n"
      "add r0.xy, r0, r1\nmov a0.x, v1.x\nmad r3, -v7, c[a0.x + 9], r1.w\nm4x4 oPos, r0, c4\n"
      "mov oD0, v5\nmov oT0.xyz, v9\nsub r4.x, c10.y, r0.z\nmul oFog.x, r4.x, c10.z\n";
  const std::string pixel =
      "ps.1.3\r\ndef c0, 1.0, 0.5, 0, -2\r\ntex t0\r\ntexm3x2pad t1, t0_bx2\r\ntexm3x2tex t2, t0_bx2\r\n"
      "mul_x2 r0, t0, v0\r\n+mov_sat r0.a, 1-c0\r\ncnd r0, r0.a, t2, -v0_bias\r\n";
  put("shader_assembler", "vertex", bytesOf(vertex));
  put("shader_assembler", "pixel", bytesOf(pixel));
  put("shader_assembler", "errors", bytesOf("vs.1.1\n/* open\nfoo r0\nmov r12, c[a0.x+]\nadd r0, c1, c2\n"));
  auto tokenFile = [](const std::vector<uint32_t>& tokens) {
    std::vector<uint8_t> bytes;
    for (uint32_t t : tokens)
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(t >> shift));
    return bytes;
  };
  put("shader_tokens", "vertex", tokenFile(assembleShader(vertex, "seed", ProgramKind::Vertex).tokens));
  put("shader_tokens", "pixel", tokenFile(assembleShader(pixel, "seed", ProgramKind::Pixel).tokens));
  put("shader_tokens", "declaration", tokenFile({0x20000000, 0x40020000, 0x40040005, 0x40010007, 0x40010008,
                                                 0x40020009, 0xFFFFFFFF}));
}

// Shadow-bit records: a tile of 1024 x 2 texels (a lit row, a row of 8-texel
// runs), a tile without bits, and a record cut short.
void shadowBitsSeeds() {
  std::vector<uint8_t> bytes;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  u32(1024), u32(2), u32(0), u32(127);
  u16(1024);
  for (int run = 0; run < 128; ++run) u16((run % 2 ? 0 : 0x2000) | 8);
  u32(0);
  put("terrain_shadow_bits", "two-tiles", bytes);
  u32(16), u32(3), u32(1);
  put("terrain_shadow_bits", "cut-short", bytes);
}

// GUI fonts: nothing in the system writes them, so the seeds are small texts
// of each format with the cases their readers branch on.
void fontSeeds() {
  put("font_file", "glyphs",
      bytesOf("# GUI font\nVersion = 1\nTexture = font.tga\nCharacterHeight = 16\n0x41 10 20 8 rest\n"
              "0x20 0 0 4\n0x141 1 1 1\n"));
  put("font_file", "late-height", bytesOf("Texture = font.tga\n0x61 1 2 3\nCharacterHeight = 9\nVersion = 2\n"));
  put("dif_file", "all-sections",
      bytesOf("header 2\nTitle Font\n7 8 20\nglyphs 2\n65 1 7 2 5 0 0 7 1\n32 0 4 0 0 0 0 0 0\n"
              "kerning 2\n65 86 -1.5\n65 86 3\n"));
  put("dif_file", "version-1", bytesOf("header 1\nOld\n7 12\nglyphs 1\n66 0.5 6.5 1 -3 10 10 17 22\n"));
  put("display_font", "alpha-test",
      bytesOf("Texture = fxfont.tga\nTextureWidth = 256\nTextureHeight = 128\nBetweenWidth = 1\n"
              "SpaceWidth = 5\nHeight = 12\nAlphaTest = 1\nAlphaBlend = 0\nglyphs\na 10 20 17\nb 20 20 25\n"));
  put("display_font", "blend", bytesOf("Texture = t\nTextureWidth = 64\nTextureHeight = 64\nBetweenWidth = 0\n"
                                       "SpaceWidth = 3\nHeight = 8\nAlphaTest = 0\nAlphaBlend = 1\n\nx 0 0 3\n"));
}

// Ghost sections a server writes to the client of the ghost_sections target:
// complete and delta control objects, updates of every descriptor, and
// removals, some packets reported lost so that masks and removals return.
void ghostSectionSeeds() {
  static orka::fuzz::GhostFuzzFixture* fixture = new orka::fuzz::GhostFuzzFixture();
  using Fixture = orka::fuzz::GhostFuzzFixture;
  net::GhostManager* server = net::test::makeGhostManager(fixture->descriptors, &fixture->session);
  server->setCreatedOnClient(Fixture::c_controlId);
  server->setCreatedOnClient(Fixture::c_vehicleId);
  for (int i = 0; i < 3; ++i)
    server->addGhost(fixture->descriptors.getDescriptor(uint16_t(Fixture::c_firstGlobalId + i)), 1.0f, false);
  server->addGhost(fixture->descriptors.getDescriptor(Fixture::c_vehicleId), 2.0f, false);
  server->addGhost(fixture->descriptors.getDescriptor(Fixture::c_simpleId), 1.5f, false);
  std::vector<uint8_t> out{0x01};
  for (uint32_t step = 1; step <= 10; ++step) {
    fixture->globals[step % 3]->value = int32_t(step * 1000);
    fixture->vehicle->setPosition(Vec3(float(step), 2.0f, -float(step)));
    fixture->simple->setPosition(Vec3(10.0f * float(step), 1.0f, 3.0f));
    fixture->simple->setTeamByte(uint8_t(step & 3));
    fixture->control->getFirstChild()->setRelativePosition(Vec3(0.5f * float(step), 0.0f, 0.0f));
    std::vector<net::ChangedDescriptor> changes;
    for (auto& [id, descriptor] : fixture->descriptors.descriptors()) {
      net::ChangedDescriptor change;
      change.descriptor = descriptor;
      fixture->descriptors.captureMasks(descriptor, change.masks);
      changes.push_back(change);
    }
    server->mergeChangeMasks(changes);
    if (step == 7) server->removeGhost(fixture->descriptors.getDescriptor(Fixture::c_firstGlobalId));
    fixture->session.sequence = step == 5 ? -7 : int32_t(step);
    server->setControlObject(nullptr, int32_t(step));
    server->updatePriorities(step);
    net::BitStream stream(1024);
    stream.setLimit(1400);
    net::PacketRecord record;
    if (server->writePacket(stream, record, 0) <= 0) continue;
    appendSection(out, stream);
    server->packetDelivered(record, step % 4 != 3);
  }
  put("ghost_sections", "server", out);
  server->release();
}

void templateLineSeeds() {
  auto seed = [](uint8_t kind, uint8_t flags, const std::string& lines) {
    std::vector<uint8_t> bytes = {kind, flags};
    bytes.insert(bytes.end(), lines.begin(), lines.end());
    return bytes;
  };
  const std::string simple =
      "ObjectTemplate.mass 2.5\nObjectTemplate.hitPoints 20\nObjectTemplate.dragOffset 1/2/3\n"
      "ObjectTemplate.addToCollisionGroup 6\nObjectTemplate.hasArmor 1\nObjectTemplate.mass\n";
  const std::string bundle =
      "ObjectTemplate.addTemplate wheel\nObjectTemplate.setPosition 1/2/3 0\nObjectTemplate.setActiveTemplate 0\n"
      "ObjectTemplate.minRotation -1/0/1\nObjectTemplate.inputToYaw c_PIYaw\nObjectTemplate.getPosition 0\n";
  const std::string words = "ATGun\nCstDieShake\nCRD_UNIFORM/0.5/2/1\nKTMedic\n3\nland\nTTBF110\n1,2,3\n";
  for (uint8_t kind = 0; kind < 8; ++kind) {
    put("template_lines", "simple" + std::to_string(kind), seed(kind, 0, simple));
    put("template_lines", "bundle" + std::to_string(kind), seed(kind, 0, bundle));
  }
  put("template_lines", "words", seed(0, 1, words + simple));
  // Made here whatever the first byte picks, so the sprite commands and writer run.
  const std::string sprites =
      "ObjectTemplate.create SpriteParticle smoke\nObjectTemplate.timeToLive CRD_UNIFORM/2/4/1\n"
      "ObjectTemplate.texture Effects/smoke\nObjectTemplate.useMipMaps 0\nObjectTemplate.srcBlendMode BMOne\n"
      "ObjectTemplate.destBlendMode bminvsourcecolor\nObjectTemplate.numAnimationFrames 4\n"
      "ObjectTemplate.sizeOverTime 0/1|50/2|100/4\nObjectTemplate.colorRGBAOverTime 0/255/0/0/0|100/0/0/255/255\n"
      "ObjectTemplate.hasStaticColor 1\nObjectTemplate.numAnimationFrames -1\nBMSourceAlphaSaturate\n";
  put("template_lines", "sprites", seed(0, 1, sprites));
  const std::string lensFlare =
      "ObjectTemplate.setLensFlareCount 2\nObjectTemplate.setCoronaCount 1\nObjectTemplate.initLensFlares\n"
      "ObjectTemplate.setFlareSize 2/3 1\nObjectTemplate.setCoronaColor 255/0/0/255 0\nObjectTemplate.setFlareRot 1 -4\n"
      "ObjectTemplate.flareScaleDistance 40\nObjectTemplate.getTotSprites\n";
  for (uint8_t kind = 0; kind < 8; ++kind) put("template_lines", "lensflare" + std::to_string(kind), seed(kind, 0, lensFlare));
  // Made here whatever the first byte picks, so the bundle masks, materials and light colour run.
  const std::string effectBundle =
      "ObjectTemplate.create EffectBundle fx\nObjectTemplate.addTemplate a\nObjectTemplate.setStartOnEffects 9\n"
      "ObjectTemplate.addTemplate b\nObjectTemplate.setStopOnEffects 16 0\nObjectTemplate.setStartOnEffects 1 7\n"
      "ObjectTemplate.getStartOnEffects -3\nObjectTemplate.removeTemplate 0\nObjectTemplate.getStopOnEffects\n"
      "ObjectTemplate.minDistanceUnderWaterSurface 0\nObjectTemplate.maxDistanceUnderWaterSurface 5\n"
      "ObjectTemplate.addWorkOnMaterial 4\nObjectTemplate.timeToLive CRD_NORMAL/1/2/1\n"
      "ObjectTemplate.clearTemplateList\nObjectTemplate.addTemplate c\nObjectTemplate.getStartOnEffects\n"
      "ObjectTemplate.create Light lamp\nObjectTemplate.setAmbient 1/0.5/0\nObjectTemplate.setAmbient\n";
  put("template_lines", "effectbundle", seed(0, 0, effectBundle));
}

// A server's first update of three groups, then one of nothing changed, as
// length-prefixed datagrams after the group count and the flags.
void spawnGroupSeeds() {
  auto* server = new orka::ks::KsSpawnPointManager();
  for (uint32_t n : {1u, 4u, 7u}) server->selectGroup(n);
  orka::ks::SpawnPointManagerNetworkable* face = server->networkable();
  std::vector<uint8_t> seed{3, 1};
  if (face && face->attach(nullptr)) {
    server->getGroup(1)->team = 1;
    server->getGroup(7)->team = 2;
    for (int update = 0; update < 2; ++update) {
      uint32_t mask = 0;
      face->capture(mask);
      net::BitStream stream(64);
      face->write(stream, nullptr, mask, 2);
      const uint32_t length = stream.sizeInBytes();
      seed.push_back(static_cast<uint8_t>(length));
      seed.push_back(0);
      seed.insert(seed.end(), stream.data(), stream.data() + length);
    }
  }
  server->release();
  put("spawn_groups", "two_updates", seed);
}

// One full update of a player and one of the score manager, with a changed
// ping and team score after them.
void scoreGhostSeeds() {
  auto* player = static_cast<orka::ks::KsPlayer*>(orka::ks::createKsPlayer(orka::tes2::world::IID_IPlayer, nullptr));
  auto* scores = static_cast<orka::ks::ScoreManager*>(
      orka::tes2::createObject<orka::ks::ScoreManager>(orka::ks::IID_IScoreManager, nullptr));
  // Datagrams 0 and 2 go to the player, 1 and 3 to the score manager.
  std::vector<uint8_t> seed{0x0a, 0};
  auto append = [&seed](net::Networkable& face, uint32_t mask) {
    face.capture(mask);
    net::BitStream stream(64);
    face.write(stream, nullptr, mask, 2);
    const uint32_t length = stream.sizeInBytes();
    seed.push_back(static_cast<uint8_t>(length));
    seed.push_back(0);
    seed.insert(seed.end(), stream.data(), stream.data() + length);
  };
  if (player->networkable() && scores->networkable()) {
    player->roundStats().kills = 4;
    player->roundStats().score = -3;
    scores->getTeam(1).setTickets(120);
    append(*player->networkable(), ~0u);
    append(*scores->networkable(), ~0u);
    player->setPing(88);
    scores->getTeam(2).score = -70000;
    append(*player->networkable(), 0);
    append(*scores->networkable(), 0);
  }
  player->release();
  scores->release();
  put("score_ghosts", "full_then_changes", seed);
}

// A full update of each of the four kinds, in kind order, then an empty one
// of the soldier read as a reset.
void soldierGhostSeeds() {
  orka::fuzz::SoldierGhostsWorld world;
  if (!world.complete()) return;
  std::vector<uint8_t> seed{0xE4, 0x10, 0};
  auto append = [&seed](net::Networkable& face, uint32_t mask) {
    face.capture(mask);
    net::BitStream stream(256);
    face.write(stream, nullptr, mask, 2);
    const uint32_t length = stream.sizeInBytes();
    seed.push_back(static_cast<uint8_t>(length));
    seed.push_back(0);
    seed.insert(seed.end(), stream.data(), stream.data() + length);
  };
  for (net::Networkable* face : world.networkables) append(*face, face->getValidStateBits() & 0xFFFF);
  append(*world.networkables[0], 0);
  put("soldier_ghosts", "each_kind_then_reset", seed);
}

// For each of the seven kinds: a full-mask update (every bit set) and an
// empty one, as two datagrams of the first read's reset.
void kindGhostSeeds() {
  for (uint8_t kind = 0; kind < 7; ++kind) {
    std::vector<uint8_t> seed = {kind, 1, 24, 0};
    seed.insert(seed.end(), 24, 0xFF);
    seed.insert(seed.end(), {2, 0, 0, 0});
    put("kind_ghosts", "kind_" + std::to_string(kind), seed);
  }
}

// Checksum lists as a checksum run writes them, with the odd lines a hand-edited file has.
void contentCrcSeeds() {
  auto line = [](const char* mod, const char* level, const char* mode, uint32_t checksum) {
    char text[256];
    std::snprintf(text, sizeof text, "game.addContentCrc32 %s %s %s %u\n", mod, level, mode, checksum);
    return std::string(text);
  };
  std::string plain = line("Kestal", "Harbour", "CQ", 3735928559u) + line("Kestal", "Harbour", "CQ", 17u) +
                      line("Kestal", "Harbour", "CTF", 0u);
  put("content_crc", "plain", bytesOf(plain));
  put("content_crc", "odd", bytesOf("GAME.ADDCONTENTCRC32  Kestal\tHarbour CQ 1\r\n"
                                    "game.addContentCrc32 a b c 1 extra\nrem nothing\n"
                                    "game.addContentCrc32 a b c 99999999999\n"));
}

// Sound patch scripts: files of one tree joined by "\n====\n", after a byte
// that picks the template level.
void patchScriptSeeds() {
  auto tree = [](char level, const std::vector<std::string>& files) {
    std::string text(1, level);
    for (size_t i = 0; i < files.size(); ++i) text += (i ? "\n====\n" : "") + files[i];
    return bytesOf(text);
  };
  put("patch_script", "fixture",
      tree(2, {"/* weapons */\r\n#beginMap W\r\na x\r\nb y\r\n#endMap\r\nnewPatch\r\nload #map <W::1>\r\n"
               "volume 0.5\r\n beginSkip \r\nbeginEffect\r\ncontrolDestination Volume\r\ncontrolSource Time\r\n"
               "envelope Ramp\r\nparam 1\r\nparam 2\r\nendEffect\r\n#include a\\f2.ssc\r\n"
               "#templateLevel HIGH\r\nnewPatch\r\nload @Language/v.wav\r\nloop",
               "newPatch\nstream f1.wav\n",
               "newPatch\nload f2.wav\nstop FinishSample\naddGroup Volume  g \nrelativePosition -1/2/-3\n"
               "#include ../f1.ssc\n"}));
  put("patch_script", "loops",
      tree(char(0x80), {"#beginMap M\nx#map<M::0>\n#endMap\nnewPatch\nload #map<M::0>\nload @Self/a.wav\n"
                        "#include f0.ssc\n#include f1.ssc\n",
                        "#include f1.ssc\nrandomStartPitch a1.5/ 2\n"}));
}

// What a client's connection sends the server, packet by packet: its
// requests, chat and, from a hostile client, a file item.
void serverPacketSeeds() {
  useEventPool();
  orka::ks::registerAllTypes();
  auto packets = [](net::Connection& client, uint8_t lead, int count) {
    std::vector<uint8_t> out{lead};
    for (int i = 0; i < count && client.transmit() && client.writeStream().size() > 0; ++i) {
      appendSection(out, client.writeStream());
      client.packetDelivered(true);
    }
    return out;
  };
  {
    net::Connection client;
    auto* events = dynamic_cast<net::GameEventManager*>(client.manager(1));
    events->sendEvent(orka::ks::GECreatePlayer("Rookie", 1));
    events->sendEvent(orka::ks::GEConnectionType(3));
    events->sendEvent(orka::ks::GESetTeam(0, 2));
    events->sendEvent(orka::ks::GEVote(1, 0, 0, 0));
    events->sendEvent(orka::ks::GESetPlayerName(0, "Veteran"));
    events->sendEvent(orka::ks::GESpawnRequest(1, 2));
    events->sendEvent(orka::ks::GEDatabaseCompleteAck());
    dynamic_cast<net::MessageManager*>(client.manager(3))->sendChat("hello all", true);
    put("server_packets", "requests", packets(client, 0, 4));
  }
  {
    net::Connection client;
    auto* events = dynamic_cast<net::GameEventManager*>(client.manager(1));
    for (int i = 0; i < 255; ++i) events->sendEvent(orka::ks::GEKitRequest(uint8_t(i % 3)));
    put("server_packets", "kit_flood", packets(client, 0, 8));
  }
  for (int lead : {1, 2}) {
    net::Connection client;
    dynamic_cast<net::MessageManager*>(client.manager(3))->queueMessage("centre", true, 5, true, true);
    put("server_packets", lead == 1 ? "chat_flags" : "chat_without_player", packets(client, uint8_t(lead), 1));
  }
  {
    net::Connection client;
    net::DataItem file;
    file.kind = 1;
    file.name = "maps/a.bin";
    file.data.assign(300, 0x17);
    file.loaded = true;
    dynamic_cast<net::DataTransferManager*>(client.manager(4))->queueItem(file);
    put("server_packets", "file_item", packets(client, 0, 4));
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds OUTDIR\n");
    return 2;
  }
  g_out = argv[1];
  streamSeeds();
  contentCrcSeeds();
  soldierGhostSeeds();
  lexiconSeeds();
  flatArchiveSeeds();
  remoteClientSeeds();
  geomSeeds();
  collisionSeeds();
  menuFileSeeds();
  waveFileSeeds();
  patchScriptSeeds();
  clusterCacheSeeds();
  textureSeeds();
  meshFileSeeds();
  shaderProgramSeeds();
  streamSectionSeeds();
  remoteConsoleSeeds();
  gameEventSeeds();
  shadowBitsSeeds();
  fontSeeds();
  ghostSectionSeeds();
  templateLineSeeds();
  spawnGroupSeeds();
  scoreGhostSeeds();
  kindGhostSeeds();
  serverPacketSeeds();
  return 0;
}
