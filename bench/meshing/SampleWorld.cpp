/*
 * Supplies the sample worlds and the mesh worker's steps that the benchmarks time. A square of
 * columns is either generated with seed 0 or read from a file, written voxel by voxel into a
 * WorldVolume, copied by region into a scratch volume and extracted from there.
 */
#include "SampleWorld.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "vox/SurfaceExtractor.h"
#include "vox/VolumeResampler.h"
#include "world/ChunkRegions.h"

SampleWorld generateSampleWorld(int radius) {
  const Terrain::TerrainGenerator generator(0);
  SampleWorld world;
  world.radius = radius;
  for (int x = -radius; x <= radius; ++x)
    for (int z = -radius; z <= radius; ++z)
      world.columns[{x, 0, z}] = generator.column(x, z);
  return world;
}

SampleWorld loadSampleWorld(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot open " + path);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t records = bytes.size() / Terrain::ColumnBlocks;
  // The side comes from the record count. 25 records give side 5 and radius 2. 24 records round to
  // side 5, and 25 is not 24, so the file is rejected. 16 records give an even side, which is
  // rejected because it has no centre column.
  const int side = int(std::lround(std::sqrt(double(records))));
  if (bytes.size() % Terrain::ColumnBlocks != 0 || records == 0 ||
      std::size_t(side) * side != records || side % 2 == 0)
    throw std::runtime_error(path + " does not hold a square of chunk columns");
  SampleWorld world;
  world.radius = side / 2;
  auto next = bytes.begin();
  // x is the outer loop and z the inner, matching the file's record order.
  for (int x = -world.radius; x <= world.radius; ++x)
    for (int z = -world.radius; z <= world.radius; ++z, next += Terrain::ColumnBlocks)
      world.columns[{x, 0, z}] = Terrain::Column(next, next + Terrain::ColumnBlocks);
  return world;
}

void ingestColumn(WorldVolume& volume, ChunkPosition chunk, const Terrain::Column& column) {
  const Vox::Vector3DInt32 lower = chunkLowerCorner(chunk);
  const std::uint8_t* next = column.data();
  // The column is read in order, one byte per voxel, with y fastest, then z, then x. It must hold
  // ChunkSizeX x ChunkSizeZ x ChunkSizeY bytes.
  for (std::int32_t x = lower.x; x < lower.x + ChunkSizeX; ++x)
    for (std::int32_t z = lower.z; z < lower.z + ChunkSizeZ; ++z)
      for (std::int32_t y = lower.y; y < lower.y + ChunkSizeY; ++y)
        volume.setVoxelAt(x, y, z, TSVoxel(*next++));
}

void copyChunkRegion(WorldVolume& world, WorldVolume& scratch, ChunkPosition chunk) {
  const Vox::Region region = chunkCopyRegion(chunk);
  // The same region serves as source and destination, so the copy lands at the same coordinates in
  // scratch.
  Vox::VolumeResampler<WorldVolume, WorldVolume>(&world, region, &scratch, region).execute();
}

void extractChunk(WorldVolume& scratch, ChunkPosition chunk,
                  Vox::SurfaceMesh<Vox::PositionMaterialNormal>& mesh) {
  // Extraction uses chunkExtractionRegion, not the copy region that copyChunkRegion filled.
  Vox::SurfaceExtractor<WorldVolume>(&scratch, chunkExtractionRegion(chunk), &mesh).execute();
}
