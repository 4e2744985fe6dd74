/*
 * Measures the mesh worker's own cost for a square of generated columns, which is the lower bound
 * the end-to-end load is compared with. It generates the sample world and ingests every column
 * into one world volume. Then, for each chunk, it times the region copy into a scratch volume, the
 * extraction and the mesh build. It keeps the fastest of Sweeps sweeps per chunk and stage, and
 * sums those minima. Triangle, vertex and byte counts, the coarse level's included, are added only
 * in the first sweep, so each chunk counts once.
 */
#include "ExtractionBound.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "SampleWorld.h"
#include "world/CoarseSurface.h"
#include "world/TerrainMesh.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each chunk's stages are timed this many times, and only the fastest time counts, which leaves
// out slow runs caused by other work on the machine.
const int Sweeps = 3;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts the coarse level's triangles and geometry of a chunk whose region
// `scratch` holds.
void addCoarseChunk(WorldVolume& scratch, ChunkPosition chunk, Vox::Vector3DFloat corner,
                    ExtractionBound& bound) {
  // Static, so one mesh object is passed to every call instead of a new one being made for each
  // chunk.
  static Vox::SurfaceMesh<Vox::PositionMaterialNormal> coarse;
  extractCoarseSurface(scratch, chunk, 0, coarse);
  const TerrainMesh geometry = buildTerrainMesh(coarse, corner, MeshDetail::Coarse);
  // Three indices make one triangle, so 300 indices count as 100 triangles.
  bound.coarseTriangles += coarse.getNoOfIndices() / 3;
  bound.coarseVertices += geometry.vertices.size();
  bound.coarseBytes += geometry.bytes();
}

} // namespace

ExtractionBound measureExtractionBound(int viewRadius) {
  ExtractionBound bound;
  const auto generationStart = Clock::now();
  const SampleWorld sample = generateSampleWorld(viewRadius);
  // Generation is timed on its own; the worker's figures below leave it out.
  bound.generationSeconds = secondsSince(generationStart);
  bound.columns = sample.columns.size();

  // Every column goes into one volume before any copy, so each chunk's copy finds its neighbours
  // loaded.
  WorldVolume world(WorldVolumeBlockSide);
  configureWorldVolume(world);
  for (const auto& [chunk, column] : sample.columns)
    ingestColumn(world, chunk, column);

  WorldVolume scratch(WorldVolumeBlockSide);
  Vox::SurfaceMesh<Vox::PositionMaterialNormal> mesh;
  // Per-chunk best times start at the largest double, so the first sweep's time always replaces
  // them. The index follows the map's order, which is the same in every sweep.
  std::vector<double> copyBest(sample.columns.size(), std::numeric_limits<double>::max());
  std::vector<double> extractionBest(copyBest);
  std::vector<double> buildBest(copyBest);
  for (int sweep = 0; sweep < Sweeps; ++sweep) {
    std::size_t i = 0;
    for (const auto& entry : sample.columns) {
      const auto copyStart = Clock::now();
      copyChunkRegion(world, scratch, entry.first);
      copyBest[i] = std::min(copyBest[i], secondsSince(copyStart));
      const auto extractionStart = Clock::now();
      extractChunk(scratch, entry.first, mesh);
      extractionBest[i] = std::min(extractionBest[i], secondsSince(extractionStart));
      const auto buildStart = Clock::now();
      const Vox::Vector3DInt32 lower = chunkLowerCorner(entry.first);
      const Vox::Vector3DFloat corner(float(lower.x), float(lower.y), float(lower.z));
      const TerrainMesh geometry = buildTerrainMesh(mesh, corner);
      buildBest[i] = std::min(buildBest[i], secondsSince(buildStart));
      if (sweep == 0) {
        bound.triangles += mesh.getNoOfIndices() / 3;
        bound.vertices += geometry.vertices.size();
        bound.geometryBytes += geometry.bytes();
        addCoarseChunk(scratch, entry.first, corner, bound);
      }
      ++i;
    }
  }
  // The bound is the sum of per-chunk minima, not the fastest whole sweep. For example, chunk A at
  // its best 2 ms in sweep 1 and chunk B at its best 3 ms in sweep 3 give 5 ms.
  for (std::size_t i = 0; i < copyBest.size(); ++i) {
    bound.copySeconds += copyBest[i];
    bound.extractionSeconds += extractionBest[i];
    bound.buildSeconds += buildBest[i];
  }
  return bound;
}
