// Each content writer read back by the engine's reader of its format: a table
// of cases a format, up to the largest counts the reader takes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/geom/BoneAnimation.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/SimpleCollisionMesh.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/geom/Skin.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/rend/TextureHandlers.h"
#include "tools/content/DdsFile.h"
#include "tools/content/SkeletonFile.h"
#include "tools/content/SkinFile.h"
#include "tools/content/StandardMeshFile.h"
#include "tools/content/TargaFile.h"

namespace orka::content {
namespace {

using tes2::Mat4;
using tes2::Quat;
using tes2::Vec3;

tes2::io::MemoryStream* streamOf(const std::string& data) {
  auto* s = new tes2::io::MemoryStream();
  s->write(data.data(), uint32_t(data.size()));
  s->seek(0, 0);
  return s;
}

Quat turn(float degrees, const Vec3& axis) {
  const float h = degrees * 3.14159265f / 360.0f;
  return Quat(axis.x * std::sin(h), axis.y * std::sin(h), axis.z * std::sin(h), std::cos(h));
}

Mat4 pose(const Quat& q, const Vec3& t) {
  Mat4 m = q.toMatrix();
  m.setRow(3, t, 1.0f);
  return m;
}

// A chain of bones, each turned a little against its parent and moved along it.
std::vector<SkeletonBoneDef> chain(int count) {
  std::vector<SkeletonBoneDef> bones;
  for (int i = 0; i < count; ++i)
    bones.emplace_back("bone " + std::to_string(i), i == 0 ? 0xFFFF : uint16_t((i - 1) / 2),
                       pose(turn(float(i * 7 % 90), {0, 0, 1}), {0.1f * float(i % 5), 0.2f, 0}));
  return bones;
}

class ContentRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { tes2::geom::createSkeletonPools(); }
  void TearDown() override { tes2::geom::releaseSkeletonPools(); }
};

TEST_F(ContentRoundTrip, SkeletonsReadBackBoneForBone) {
  const int counts[] = {1, 6, tes2::geom::Skeleton::c_maxBones};
  for (int32_t version : {1, 2}) {
    for (int count : counts) {
      SCOPED_TRACE(std::to_string(version) + " / " + std::to_string(count));
      const std::vector<SkeletonBoneDef> bones = chain(count);
      tes2::io::MemoryStream* stream = streamOf(writeSkeletonFile(version, bones));
      bool ok = false;
      auto skeleton = std::make_unique<tes2::geom::Skeleton>("body.ske", ok, stream);
      stream->release();
      ASSERT_TRUE(ok);
      ASSERT_EQ(skeleton->getBoneCount(), count);
      for (int i = 0; i < count; ++i) {
        const tes2::geom::Bone& bone = skeleton->bone(i);
        EXPECT_EQ(tes2::geom::BoneNames::instance().getName(int16_t(bone.id)), bones[size_t(i)].name);
        EXPECT_EQ(bone.parent ? int(bone.parent - skeleton->getBones()) : 0xFFFF, bones[size_t(i)].parent);
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(bone.localMatrix.m[k], bones[size_t(i)].local.m[k], 1e-5f) << i;
      }
    }
  }
  // One past the largest count is refused.
  tes2::io::MemoryStream* stream = streamOf(writeSkeletonFile(2, chain(tes2::geom::Skeleton::c_maxBones + 1)));
  bool ok = true;
  tes2::geom::Skeleton refused("big.ske", ok, stream);
  stream->release();
  EXPECT_FALSE(ok);
}

TEST_F(ContentRoundTrip, BoneAnimationsReadBackFrameForFrame) {
  struct Case {
    int bones;
    int frames;
    uint8_t precision;
  };
  // 300 frames span three channel runs; 14 bits take translations up to two
  // units; 255 bones are the most a clip holds.
  const Case cases[] = {{1, 1, 15}, {3, 40, 15}, {20, 300, 14}, {255, 130, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bones) + " bones, " + std::to_string(c.frames) + " frames");
    std::vector<AnimationBoneDef> bones;
    std::vector<std::vector<Quat>> rotations(size_t(c.bones));
    std::vector<std::vector<Vec3>> moves(size_t(c.bones));
    for (int b = 0; b < c.bones; ++b) {
      for (int f = 0; f < c.frames; ++f) {
        rotations[size_t(b)].push_back(turn(float(f * 3 + b), {1, 0, 0}));
        moves[size_t(b)].push_back({0.01f * float(f % 50), c.precision == 14 ? 1.5f : 0.5f, -0.25f});
      }
      bones.push_back(sampledBone("Bone " + std::to_string(b), rotations[size_t(b)], moves[size_t(b)], c.precision));
    }
    // A clip given a stream is one the cache primes; its bytes are parsed here.
    tes2::io::MemoryStream* primed = streamOf("");
    bool ok = false;
    tes2::geom::BoneAnimation clip("clip.baf", ok, primed);
    primed->release();
    const std::string bytes = writeBoneAnimationFile(bones, c.frames, c.precision);
    ASSERT_TRUE(clip.parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(clip.getBoneCount(), c.bones);
    ASSERT_EQ(clip.getFrameCount(), c.frames);
    EXPECT_EQ(clip.getPrecisionBits(), c.precision);
    const float step = 1.0f / float((1 << c.precision) - 1);
    for (int b = 0; b < c.bones; ++b) {
      for (int f = 0; f < c.frames; f += 7) {
        const Quat& q = rotations[size_t(b)][size_t(f)];
        const Vec3& t = moves[size_t(b)][size_t(f)];
        const float expected[7] = {q.x, q.y, q.z, q.w, t.x, t.y, t.z};
        for (int ch = 0; ch < 7; ++ch) EXPECT_NEAR(clip.channelValue(b, ch, f), expected[ch], step) << b << "/" << f;
      }
    }
  }
}

TEST_F(ContentRoundTrip, SkinsReadBackTheirWeightsAndBones) {
  struct Case {
    int32_t version;
    int vertices;
    int weights;  // a vertex; two is the most the reader keeps
  };
  const Case cases[] = {{1, 1, 1}, {2, 10, 2}, {2, 20000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " / " + std::to_string(c.vertices));
    std::vector<SkinVertexDef> vertices;
    for (int v = 0; v < c.vertices; ++v) {
      SkinVertexDef vertex{{float(v), 1.0f, -float(v)}, {}};
      for (int w = 0; w < c.weights; ++w)
        vertex.weights.push_back({uint16_t(w), 1.0f / float(c.weights), {0.5f * float(w), 0, float(v)}});
      vertices.push_back(vertex);
    }
    const std::vector<std::string> names = {"Hips", "Spine", "Head", "Hand"};
    tes2::io::MemoryStream* stream = streamOf(writeSkinFile(c.version, vertices, names));
    bool ok = false;
    tes2::geom::Skin skin("body.skn", ok, stream);
    stream->release();
    ASSERT_TRUE(ok);
    EXPECT_EQ(skin.getVersion(), c.version);
    ASSERT_EQ(skin.getVertices().size(), size_t(c.vertices));
    for (int v = 0; v < c.vertices; v += 97) {
      const tes2::geom::SkinVertex& read = skin.getVertices()[size_t(v)];
      EXPECT_FLOAT_EQ(read.point.x, float(v));
      ASSERT_EQ(read.weights.size(), size_t(c.weights));
      for (int w = 0; w < c.weights; ++w) {
        EXPECT_FLOAT_EQ(read.weights[size_t(w)].weight, 1.0f / float(c.weights));
        EXPECT_FLOAT_EQ(read.weights[size_t(w)].offset.x, 0.5f * float(w));
      }
    }
  }
}

TEST_F(ContentRoundTrip, SimpleCollisionMeshesReadBackAndAnswerLines) {
  struct Case {
    const char* what;
    int squares;  // a row of unit squares on the ground, two triangles each
  };
  // 16,383 squares take 32,768 vertices; the face's vertex numbers are 16 bits.
  const Case cases[] = {{"one square", 1}, {"a row", 40}, {"the most vertices", 16383}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CollisionMeshDef mesh;
    for (int s = 0; s < c.squares; ++s) {
      const auto base = uint16_t(mesh.vertices.size());
      const float x = float(s);
      mesh.vertices.insert(mesh.vertices.end(), {{x, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}, {x + 1, 0, 0}});
      mesh.triangles.push_back({{base, uint16_t(base + 1), uint16_t(base + 2)}, uint16_t(s % 7)});
      mesh.triangles.push_back({{base, uint16_t(base + 2), uint16_t(base + 3)}, uint16_t(s % 7)});
    }
    LittleEndianWriter bytes;
    writeSimpleCollisionMesh(bytes, mesh);
    tes2::io::MemoryStream* stream = streamOf(bytes.str());
    auto* read = new tes2::geom::SimpleCollisionMesh();
    ASSERT_TRUE(read->read(static_cast<tes2::io::IMemoryStream*>(stream)));
    stream->release();
    ASSERT_EQ(read->getVertexCount(), int32_t(mesh.vertices.size()));
    ASSERT_EQ(read->getFaceCount(), int32_t(mesh.triangles.size()));
    const int32_t last = read->getFaceCount() - 1;
    EXPECT_EQ(read->getFaces()[last].material, mesh.triangles.back().material);
    EXPECT_EQ(read->getFaces()[last].vertex[2], mesh.triangles.back().vertex[2]);
    // A line down onto the last square hits it, from above only (the faces look up).
    Vec3 normal, point;
    float slope = 0, depth = 0, distance = 0;
    int32_t material = -1;
    const Vec3 above(float(c.squares) - 0.5f, 5, 0.5f);
    EXPECT_TRUE(read->intersectLine(false, Mat4(), above, {0, -10, 0}, normal, point, slope, depth, distance, &material));
    EXPECT_NEAR(point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(material, (c.squares - 1) % 7);
    EXPECT_FALSE(read->intersectLine(false, Mat4(), {above.x, -5, above.z}, {0, 10, 0}, normal, point, slope, depth,
                                     distance, &material));
    read->release();
  }
}

TEST_F(ContentRoundTrip, TargaFilesLoadToTheirTexels) {
  struct Case {
    int width, height;
    bool alpha;
  };
  const Case cases[] = {{1, 1, false}, {5, 3, true}, {256, 64, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::vector<Rgba> pixels;
    for (int i = 0; i < c.width * c.height; ++i) pixels.push_back({uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), uint8_t(255 - i)});
    tes2::TargaHandler handler;
    auto* texture = new tes2::MemoryTexture2D();
    const tes2::TextureFormat format = c.alpha ? tes2::TF_ARGB_8888 : tes2::TF_RGB_888;
    ASSERT_TRUE(texture->create(uint32_t(c.width), uint32_t(c.height), 1, format));
    tes2::io::MemoryStream* stream = streamOf(targaFile(c.width, c.height, pixels, c.alpha));
    EXPECT_TRUE(handler.loadInto(stream, texture));
    stream->release();
    // Stored as blue, green, red (and alpha), rows from the top.
    const auto* data = static_cast<const uint8_t*>(texture->getData());
    const int size = c.alpha ? 4 : 3;
    for (int i = 0; i < c.width * c.height; i += 13) {
      EXPECT_EQ(data[i * size], pixels[size_t(i)].b) << i;
      EXPECT_EQ(data[i * size + 1], pixels[size_t(i)].g) << i;
      EXPECT_EQ(data[i * size + 2], pixels[size_t(i)].r) << i;
      if (c.alpha) {
        EXPECT_EQ(data[i * size + 3], pixels[size_t(i)].a) << i;
      }
    }
    texture->release();
  }
}

// A lightmap loads as its indexes into a palettized texture, or through its
// own palette where the device has no palettized textures.
TEST_F(ContentRoundTrip, ObjectLightmapsLoadToTheirIndexesOrPaletteColours) {
  std::vector<Rgba> palette;
  for (int i = 0; i < 256; ++i) palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
  struct Case {
    int width, height;
    tes2::TextureFormat format;
  };
  const Case cases[] = {{1, 1, tes2::TF_P_8}, {16, 8, tes2::TF_P_8}, {256, 256, tes2::TF_P_8}, {16, 8, tes2::TF_RGB_888}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " format " + std::to_string(c.format));
    std::vector<uint8_t> indexes;
    for (int i = 0; i < c.width * c.height; ++i) indexes.push_back(uint8_t(i * 7 + i / 256));
    tes2::TargaHandler handler;
    auto* texture = new tes2::MemoryTexture2D();
    ASSERT_TRUE(texture->create(uint32_t(c.width), uint32_t(c.height), 1, c.format));
    tes2::io::MemoryStream* stream = streamOf(objectLightmapFile(c.width, c.height, indexes, palette));
    EXPECT_TRUE(handler.loadInto(stream, texture));
    stream->release();
    const auto* data = static_cast<const uint8_t*>(texture->getData());
    for (int i = 0; i < c.width * c.height; i += 11) {
      const uint8_t index = indexes[size_t(i)];
      if (c.format == tes2::TF_P_8) {
        EXPECT_EQ(data[i], index) << i;
      } else {
        EXPECT_EQ(data[i * 3], palette[index].b) << i;
        EXPECT_EQ(data[i * 3 + 1], palette[index].g) << i;
        EXPECT_EQ(data[i * 3 + 2], palette[index].r) << i;
      }
    }
    texture->release();
  }
  const std::string act = lightmapPaletteFile(palette);
  ASSERT_EQ(act.size(), 768u);
  EXPECT_EQ(uint8_t(act[3 * 200]), 200);
  EXPECT_EQ(uint8_t(act[3 * 200 + 1]), 55);
  EXPECT_EQ(uint8_t(act[3 * 200 + 2]), 100);
}

// DDS files of every layout the loader takes, their levels as written: the
// loader's description names the format, size and levels, and each level it
// loads holds the bytes of the file's level. The largest side and level count
// the loader accepts are among them, and a volume.
TEST_F(ContentRoundTrip, DdsFilesLoadLevelForLevel) {
  struct Case {
    DdsFormat format;
    tes2::TextureFormat loaded;
    uint32_t width, height, depth, levels;
  };
  const Case cases[] = {{DdsFormat::Argb8888, tes2::TF_ARGB_8888, 1, 1, 0, 1},
                        {DdsFormat::Rgb888, tes2::TF_RGB_888, 8, 4, 0, 4},
                        {DdsFormat::Rgb565, tes2::TF_RGB_565, 16, 16, 0, 5},
                        {DdsFormat::Argb1555, tes2::TF_ARGB_1555, 4, 8, 0, 2},
                        {DdsFormat::Argb4444, tes2::TF_ARGB_4444, 2, 2, 0, 2},
                        {DdsFormat::Dxt1, tes2::TF_S3TC1, 16, 8, 0, 5},
                        {DdsFormat::Dxt3, tes2::TF_S3TC3, 8, 8, 0, 4},
                        {DdsFormat::Dxt5, tes2::TF_S3TC5, 32, 32, 0, 6},
                        {DdsFormat::Argb8888, tes2::TF_ARGB_8888, 65536, 1, 0, 17},
                        {DdsFormat::Argb8888, tes2::TF_ARGB_8888, 4, 4, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.depth) +
                 " format " + std::to_string(int(c.format)));
    std::vector<std::string> levels;
    uint32_t w = c.width, h = c.height, d = c.depth > 0 ? c.depth : 1;
    for (uint32_t n = 0; n < c.levels; ++n) {
      std::string level(size_t(ddsLevelBytes(c.format, w, h, d)), '\0');
      for (size_t i = 0; i < level.size(); ++i) level[i] = char(i * 7 + n * 31);
      levels.push_back(level);
      w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1, d = d > 1 ? d / 2 : 1;
    }
    const std::string file = ddsFile(c.format, c.width, c.height, levels, c.depth);
    ASSERT_FALSE(file.empty());
    tes2::DdsHandler handler;
    tes2::io::MemoryStream* stream = streamOf(file);
    tes2::ITextureDescription* description = handler.load(stream);
    stream->release();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->getFormat(), c.loaded);
    EXPECT_EQ(description->getLevelCount(), c.levels);
    EXPECT_EQ(description->getWidth(), c.width);
    EXPECT_EQ(description->getHeight(), c.height);
    description->release();

    stream = streamOf(file);
    std::string loaded;
    if (c.depth > 0) {
      auto* texture = new tes2::MemoryVolumeTexture();
      ASSERT_TRUE(texture->create(c.width, c.height, c.depth, c.levels, c.loaded));
      EXPECT_TRUE(handler.loadInto(stream, texture));
      loaded.assign(reinterpret_cast<const char*>(texture->getData()), file.size() - 128);
      texture->release();
    } else {
      auto* texture = new tes2::MemoryTexture2D();
      ASSERT_TRUE(texture->create(c.width, c.height, c.levels, c.loaded));
      EXPECT_TRUE(handler.loadInto(stream, texture));
      // Level by level through the texture's own locks.
      for (uint32_t n = 0; n < c.levels; ++n) {
        tes2::TextureLock lock;
        ASSERT_TRUE(texture->lock(nullptr, c.loaded, n, lock, 0));
        loaded.append(static_cast<const char*>(lock.data), levels[n].size());
        texture->unlock(n);
      }
      texture->release();
    }
    stream->release();
    EXPECT_TRUE(loaded == file.substr(128)) << "the levels differ";
  }
  // A level of the wrong size makes no file.
  EXPECT_TRUE(ddsFile(DdsFormat::Rgb565, 4, 4, {std::string(32, 'x'), std::string(7, 'x')}).empty());
}

}  // namespace
}  // namespace orka::content
