/*
 * Meshes the chunks of a generated sample world and checks triangle counts, edge use and closed
 * borders. The sample is generated once per suite and shared through s_sample, then freed in
 * TearDownTestSuite. Each test ingests columns into its own WorldVolume. meshOf passes that world
 * and the fixture's scratch volume to copyChunkRegion, then extracts the chunk from the scratch
 * volume into a fresh mesh. As a result, every mesh is built from the scratch volume, never from
 * the test's world directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "MeshTopology.h"
#include "SampleWorld.h"

namespace {

class SampleTerrainMeshTest : public testing::Test {
protected:
  static void SetUpTestSuite() { s_sample = new SampleWorld(generateSampleWorld(1)); }
  static void TearDownTestSuite() {
    delete s_sample;
    s_sample = nullptr;
  }

  TestMesh meshOf(WorldVolume& world, ChunkPosition chunk) {
    copyChunkRegion(world, m_scratch, chunk);
    TestMesh mesh;
    extractChunk(m_scratch, chunk, mesh);
    return mesh;
  }

  static SampleWorld* s_sample;
  // One scratch volume per fixture instance, reused by every meshOf call of a test.
  WorldVolume m_scratch{WorldVolumeBlockSide};
};

SampleWorld* SampleTerrainMeshTest::s_sample = nullptr;

TEST_F(SampleTerrainMeshTest, EveryColumnOfTheSampleGivesItsKnownTriangleCount) {
  WorldVolume world(WorldVolumeBlockSide);
  configureWorldVolume(world);
  // All nine columns go in, so every chunk checked has its neighbours loaded.
  for (const auto& [chunk, column] : s_sample->columns)
    ingestColumn(world, chunk, column);

  // The water is open to the terrain's surface: the beds of its lakes are
  // part of it.
  const std::pair<ChunkPosition, std::size_t> expected[] = {
      {{-1, 0, -1}, 3076}, {{-1, 0, 0}, 3484}, {{-1, 0, 1}, 4368},
      {{0, 0, -1}, 4342},  {{0, 0, 0}, 4050},  {{0, 0, 1}, 5186},
      {{1, 0, -1}, 5580},  {{1, 0, 0}, 5426},  {{1, 0, 1}, 6439},
  };
  for (const auto& [chunk, triangles] : expected) {
    SCOPED_TRACE(testing::Message() << "chunk " << chunk.x << ", " << chunk.z);
    const TestMesh mesh = meshOf(world, chunk);
    // Indices come three to a triangle, so the count is getNoOfIndices / 3.
    EXPECT_EQ(mesh.getNoOfIndices() / 3, triangles);
    const EdgeUse use = edgeUse(mesh);
    EXPECT_EQ(use.overused, 0u);
    EXPECT_EQ(use.inconsistent, 0u);
  }
}

// Solid blocks of the chunk's last x layer whose +x neighbour is air show a
// face half a block further out.
TEST_F(SampleTerrainMeshTest, ChunkBesideAnUnloadedNeighbourIsClosedAtTheBorder) {
  WorldVolume world(WorldVolumeBlockSide);
  const ChunkPosition centre(0, 0, 0);
  // Only the centre column is ingested and the world is not configured, so the chunk's +x side has
  // no neighbour.
  ingestColumn(world, centre, s_sample->columns.at(centre));
  const TestMesh mesh = meshOf(world, centre);

  std::set<std::pair<int, int>> wallFaces;
  for (const auto& vertex : mesh.getVertices()) {
    const Vox::Vector3DFloat p = vertex.getPosition();
    // Picks vertices on the plane half a block past the chunk's last x layer. Each must face +x,
    // and its y and z, truncated, name the block it closes.
    if (p.x == ChunkSizeX - 0.5f) {
      EXPECT_GT(vertex.getNormal().x, 0.0f);
      wallFaces.insert({int(p.y), int(p.z)});
    }
  }
  std::size_t solidBorderBlocks = 0;
  for (int y = 0; y < ChunkSizeY; ++y)
    for (int z = 0; z < ChunkSizeZ; ++z)
      if (world.getVoxelAt(ChunkSizeX - 1, y, z).m_type != 0) {
        ++solidBorderBlocks;
        // Every solid block of that layer must have a wall vertex at its own y and z.
        EXPECT_TRUE(wallFaces.count({y, z})) << "no wall at y " << y << ", z " << z;
      }
  EXPECT_GT(solidBorderBlocks, 0u);
  EXPECT_GT(mesh.getNoOfIndices() / 3, 4016u);
}

} // namespace
