/*
 * Tests Vox::SurfaceExtractor on small hand-built volumes, and on random ones compared triangle
 * for triangle with referenceMarchingCubes. Each test writes voxels with put, relative to m_base,
 * and extract runs an extractor over m_base to m_base plus the given corner, returning the filled
 * mesh. The checks cover positions, normals and materials, closure and winding through edgeUse and
 * windingAlong, level-of-detail records, and reuse of one mesh across runs. The matching helpers
 * key each triangle by its positions, rotated without changing winding, so the order of triangles
 * in the two lists need not agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "MeshTopology.h"
#include "ReferenceMarchingCubes.h"
#include "vox/LargeVolume.h"
#include "vox/SurfaceExtractor.h"
#include "world/TSVoxel.h"

namespace {

using Volume = Vox::LargeVolume<TSVoxel>;
using Vec = Vox::Vector3DFloat;

class SurfaceExtractorTest : public testing::Test {
protected:
  // Sets a voxel relative to the lower corner of the regions extracted.
  void put(int x, int y, int z, std::uint8_t type) {
    // Writes persist across extract calls within a test, since m_volume belongs to the fixture.
    m_volume.setVoxelAt(m_base + Vox::Vector3DInt32(x, y, z), TSVoxel(type));
  }

  TestMesh extract(Vox::Vector3DInt32 upper) {
    TestMesh mesh;
    // Positions in the mesh come out relative to m_base, as the expected values below show.
    Vox::SurfaceExtractor<Volume>(&m_volume, Vox::Region(m_base, m_base + upper), &mesh).execute();
    return mesh;
  }

  // Negative and unaligned, so that positions must be made relative.
  const Vox::Vector3DInt32 m_base{-10, 20, -3};
  Volume m_volume{8};
};

float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

std::tuple<float, float, float> asTuple(Vec v) { return {v.x, v.y, v.z}; }

Vec centroid(const TestMesh& mesh, std::size_t triangle) {
  const auto& i = mesh.getIndices();
  const auto& v = mesh.getVertices();
  // The mean of the triangle's three corners. On the octahedron it lies off the centre, towards
  // the face's outward side.
  return (v[i[3 * triangle]].getPosition() + v[i[3 * triangle + 1]].getPosition() +
          v[i[3 * triangle + 2]].getPosition()) *
         (1.0f / 3.0f);
}

TEST_F(SurfaceExtractorTest, SingleSolidVoxelGivesAClosedOctahedronFacingOutwards) {
  // The test expects crossings halfway along the six axis edges leaving voxel (1, 1, 1): six
  // vertices at ±0.5 from it and eight triangles.
  put(1, 1, 1, 4);
  const TestMesh mesh = extract({2, 2, 2});

  ASSERT_EQ(mesh.getNoOfVertices(), 6u);
  ASSERT_EQ(mesh.getNoOfIndices(), 24u);
  const Vec centre(1, 1, 1);
  std::set<std::tuple<float, float, float>> positions;
  for (const auto& vertex : mesh.getVertices()) {
    const Vec offset = vertex.getPosition() - centre;
    positions.insert(asTuple(vertex.getPosition()));
    // Normals are exact unit vectors: an offset of 0.5 doubled gives 1 on one axis and 0 on the
    // others.
    EXPECT_EQ(asTuple(vertex.getNormal()), asTuple(offset * 2.0f));
    EXPECT_EQ(vertex.getMaterial(), 4.0f);
  }
  const std::set<std::tuple<float, float, float>> expected = {
      {0.5f, 1, 1}, {1.5f, 1, 1}, {1, 0.5f, 1}, {1, 1.5f, 1}, {1, 1, 0.5f}, {1, 1, 1.5f}};
  EXPECT_EQ(positions, expected);

  const EdgeUse use = edgeUse(mesh);
  EXPECT_EQ(use.boundary, 0u);
  EXPECT_EQ(use.overused, 0u);
  EXPECT_EQ(use.inconsistent, 0u);
  // 24 indices make eight triangles. Each must wind positively along the direction from the centre
  // to its centroid.
  for (std::size_t t = 0; t < 8; ++t)
    EXPECT_GT(windingAlong(mesh, t, centroid(mesh, t) - centre), 0.0f) << "triangle " << t;

  // A single level-of-detail record spans all 24 indices.
  ASSERT_EQ(mesh.m_vecLodRecords.size(), 1u);
  EXPECT_EQ(mesh.m_vecLodRecords.front().beginIndex, 0);
  EXPECT_EQ(mesh.m_vecLodRecords.front().endIndex, 24);
}

TEST_F(SurfaceExtractorTest, SlabGivesAFlatUpwardFacingSurfaceHalfwayToTheAir) {
  // Wider than the region, so that no side wall shows.
  for (int z = -1; z <= 5; ++z)
    for (int x = -1; x <= 5; ++x)
      for (int y = -1; y <= 1; ++y)
        put(x, y, z, 2);
  const TestMesh mesh = extract({4, 4, 4});

  // Solid rows y = -1 to 1 under a 4 by 4 region put the surface at y = 1.5. That gives a 5 by 5
  // grid of 25 shared vertices and 4 × 4 squares of two triangles each.
  EXPECT_EQ(mesh.getNoOfVertices(), 25u);
  EXPECT_EQ(mesh.getNoOfIndices(), 4u * 4u * 2u * 3u);
  for (const auto& vertex : mesh.getVertices()) {
    EXPECT_EQ(vertex.getPosition().y, 1.5f);
    EXPECT_EQ(asTuple(vertex.getNormal()), asTuple(Vec(0, 1, 0)));
    EXPECT_EQ(vertex.getMaterial(), 2.0f);
  }
  for (std::size_t t = 0; t < mesh.getNoOfIndices() / 3; ++t)
    EXPECT_GT(windingAlong(mesh, t, Vec(0, 1, 0)), 0.0f) << "triangle " << t;
  const EdgeUse use = edgeUse(mesh);
  EXPECT_EQ(use.overused, 0u);
  EXPECT_EQ(use.inconsistent, 0u);
}

TEST_F(SurfaceExtractorTest, TwoMaterialsMeetingKeepTheirOwnSidesOfOneClosedSurface) {
  // Two neighbouring voxels along x with different materials. No vertex may lie on x = 1.5 between
  // them, so their shared face gives nothing.
  put(1, 1, 1, 3);
  put(2, 1, 1, 5);
  const TestMesh mesh = extract({3, 2, 2});

  EXPECT_EQ(mesh.getNoOfVertices(), 10u);
  for (const auto& vertex : mesh.getVertices()) {
    const Vec p = vertex.getPosition();
    const bool onFirst = p.x < 1.5f;
    EXPECT_NE(p.x, 1.5f);
    // Each vertex takes the material of the voxel it wraps, decided by which side of x = 1.5 it
    // lies on.
    EXPECT_EQ(vertex.getMaterial(), onFirst ? 3.0f : 5.0f) << p.x << ", " << p.y << ", " << p.z;
    const Vec solid(onFirst ? 1.0f : 2.0f, 1, 1);
    // The normal must point away from the wrapped voxel's centre and have unit length.
    EXPECT_GT(dot(vertex.getNormal(), p - solid), 0.0f);
    EXPECT_NEAR(dot(vertex.getNormal(), vertex.getNormal()), 1.0f, 1e-6f);
  }
  const EdgeUse use = edgeUse(mesh);
  EXPECT_EQ(use.boundary, 0u);
  EXPECT_EQ(use.overused, 0u);
  EXPECT_EQ(use.inconsistent, 0u);
}

TEST_F(SurfaceExtractorTest, RandomBlobsInsideTheRegionAreClosedAndConsistentlyWound) {
  // Twenty seeds over voxels 1 to 6 of a 7-cell region. The layers at 0 and 7 are never written,
  // and the test expects no boundary edges.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (int z = 1; z <= 6; ++z)
      for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 6; ++x)
          put(x, y, z, random() % 2 ? std::uint8_t(1 + random() % 3) : 0);
    const TestMesh mesh = extract({7, 7, 7});
    ASSERT_GT(mesh.getNoOfVertices(), 0u);
    const EdgeUse use = edgeUse(mesh);
    EXPECT_EQ(use.boundary, 0u);
    EXPECT_EQ(use.overused, 0u);
    EXPECT_EQ(use.inconsistent, 0u);
    for (const auto& vertex : mesh.getVertices()) {
      const Vec p = vertex.getPosition();
      // Each vertex sits halfway along a voxel edge, so at least one coordinate ends in .5.
      EXPECT_TRUE(std::fmod(p.x, 1.0f) == 0.5f || std::fmod(p.y, 1.0f) == 0.5f ||
                  std::fmod(p.z, 1.0f) == 0.5f);
      EXPECT_NE(vertex.getMaterial(), 0.0f);
    }
  }
}

TEST_F(SurfaceExtractorTest, UniformRegionsGiveEmptyMeshesAndAReusedMeshIsReplaced) {
  TestMesh mesh;
  const Vox::Region region(m_base, m_base + Vox::Vector3DInt32(3, 3, 3));
  put(1, 1, 1, 1);
  // The same mesh object is filled twice. An unchanged vertex count and a single record show it is
  // replaced rather than appended to.
  Vox::SurfaceExtractor<Volume>(&m_volume, region, &mesh).execute();
  const std::size_t vertices = mesh.getNoOfVertices();
  Vox::SurfaceExtractor<Volume>(&m_volume, region, &mesh).execute();
  EXPECT_EQ(mesh.getNoOfVertices(), vertices);
  EXPECT_EQ(mesh.m_vecLodRecords.size(), 1u);

  put(1, 1, 1, 0);
  // With the voxel cleared, the region is all air and gives no vertices or indices.
  Vox::SurfaceExtractor<Volume>(&m_volume, region, &mesh).execute();
  EXPECT_EQ(mesh.getNoOfVertices(), 0u);
  EXPECT_EQ(mesh.getNoOfIndices(), 0u);

  // Filled one voxel past the region on every side, so a wholly solid region also gives no
  // surface.
  for (int z = -1; z <= 4; ++z)
    for (int y = -1; y <= 4; ++y)
      for (int x = -1; x <= 4; ++x)
        put(x, y, z, 7);
  Vox::SurfaceExtractor<Volume>(&m_volume, region, &mesh).execute();
  EXPECT_EQ(mesh.getNoOfVertices(), 0u);
}

using PositionKey = std::array<float, 9>;

// A triangle's positions, started at its smallest one so that the winding
// stays and the same triangle gives the same key wherever it was listed.
PositionKey positionKey(const ReferenceTriangle& triangle) {
  std::array<std::tuple<float, float, float>, 3> corners;
  for (int i = 0; i < 3; ++i)
    corners[i] = asTuple(triangle[i].getPosition());
  // min_element compares tuples x first, then y, then z. Rotating from the smallest corner keeps
  // cyclic order, so B, C, A keys like A, B, C, while the reverse A, C, B does not.
  const int first = int(std::min_element(corners.begin(), corners.end()) - corners.begin());
  PositionKey key;
  for (int i = 0; i < 3; ++i)
    std::tie(key[3 * i], key[3 * i + 1], key[3 * i + 2]) = corners[(first + i) % 3];
  return key;
}

std::vector<ReferenceTriangle> triangles(const TestMesh& mesh) {
  std::vector<ReferenceTriangle> result;
  const auto& i = mesh.getIndices();
  const auto& v = mesh.getVertices();
  // t + 2 < size skips a trailing partial triangle.
  for (std::size_t t = 0; t + 2 < i.size(); t += 3)
    result.push_back({v[i[t]], v[i[t + 1]], v[i[t + 2]]});
  return result;
}

// Every triangle of `actual` matched with one of `expected` of the same
// positions and winding, with the same materials and normals; none left over.
void expectSameTriangles(const std::vector<ReferenceTriangle>& actual,
                         const std::vector<ReferenceTriangle>& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  // A multimap, since two reference triangles may share one key.
  std::multimap<PositionKey, ReferenceTriangle> unmatched;
  for (const ReferenceTriangle& triangle : expected)
    unmatched.emplace(positionKey(triangle), triangle);
  std::size_t extra = 0;
  for (const ReferenceTriangle& triangle : actual) {
    // Each matched entry is erased, so a repeated triangle in actual needs its own partner.
    const auto found = unmatched.find(positionKey(triangle));
    if (found == unmatched.end()) {
      ++extra;
      continue;
    }
    for (const Vox::PositionMaterialNormal& vertex : triangle) {
      // Vertices are paired by equal position, since the two triangles may start at different
      // corners.
      const auto same = std::find_if(found->second.begin(), found->second.end(), [&](const auto& v) {
        return v.getPosition() == vertex.getPosition();
      });
      EXPECT_EQ(vertex.getMaterial(), same->getMaterial());
      EXPECT_NEAR(vertex.getNormal().x, same->getNormal().x, 1e-5f);
      EXPECT_NEAR(vertex.getNormal().y, same->getNormal().y, 1e-5f);
      EXPECT_NEAR(vertex.getNormal().z, same->getNormal().z, 1e-5f);
    }
    unmatched.erase(found);
  }
  EXPECT_EQ(extra, 0u) << "triangles the reference does not have";
  EXPECT_EQ(unmatched.size(), 0u) << "triangles of the reference missing";
}

// The extractor walks eight cells at a time past runs that are wholly inside
// or outside; a plain per-cell marching cubes over the same voxels must give
// the same triangles. The volumes are wider than 16 cells along every axis,
// with ground of random height (long solid and empty runs, whole columns of
// either), random blocks in the air and holes in the ground.
TEST_F(SurfaceExtractorTest, MatchesAPlainPerCellMarchingCubesOnRandomVolumes) {
  const Vox::Vector3DInt32 size(19, 41, 23);
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // One voxel in 4, 16, 64 or 256 goes against the ground.
    const unsigned scatter = 4u << (2 * (seed % 4));
    // Writing -1 to size + 1 on each axis covers every voxel either mesher reads, including the
    // gradient layer.
    for (int x = -1; x <= size.x + 1; ++x)
      for (int z = -1; z <= size.z + 1; ++z) {
        // The ground runs from -6 to 46, so some columns of the 41-high region are wholly solid
        // and others wholly empty.
        const int ground = int(random() % unsigned(size.y + 12)) - 6;
        for (int y = -1; y <= size.y + 1; ++y) {
          // A scattered voxel flips the ground test: solid becomes air below the ground, and air
          // becomes solid above it.
          const bool solid = (y < ground) != (random() % scatter == 0);
          put(x, y, z, solid ? std::uint8_t(1 + random() % 5) : 0);
        }
      }
    const TestMesh mesh = extract(size);
    ASSERT_GT(mesh.getNoOfIndices(), 0u);
    expectSameTriangles(triangles(mesh),
                        referenceMarchingCubes(m_volume, Vox::Region(m_base, m_base + size)));
  }
}

} // namespace
