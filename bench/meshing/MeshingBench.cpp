// Figures of the meshing pipeline on a sample world: chunk ingestion into the
// world volume, the mesh worker's region copy, the extraction of the opaque
// surface alone and of both the surfaces the worker makes (opaque and
// see-through), in microseconds per chunk (median and best of repeated runs: the machine is
// shared, and the best run shows the cost without interference), with mesh
// sizes and the world volume's memory per loaded chunk.
//
// Usage: meshing_bench [FILE]   (default: the generator's 3 x 3 columns)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SampleWorld.h"
#include "world/ChunkSurfaces.h"

namespace {

// An odd count makes Repeats / 2 the exact middle: 301 runs give index 150, with 150 values on
// each side.
const int Repeats = 301;
// main refuses a sample without this column, since the ingestion and centre figures use it.
const ChunkPosition centre(0, 0, 0);

using Clock = std::chrono::steady_clock;
using MeshType = Vox::SurfaceMesh<Vox::PositionMaterialNormal>;

struct Timing {
  double median;
  double best;

  // Used to turn totals over all chunks into per-chunk figures.
  Timing operator/(double divisor) const { return {median / divisor, best / divisor}; }
  Timing& operator+=(const Timing& other) {
    median += other.median;
    best += other.best;
    return *this;
  }
};

// "median (best)" in microseconds.
std::string format(const Timing& timing) {
  char text[64];
  std::snprintf(text, sizeof text, "%7.1f (%5.1f)", timing.median, timing.best);
  return text;
}

// Over Repeats runs of `measured`, each after `prepare` (not timed).
Timing timeRuns(const std::function<void()>& prepare, const std::function<void()>& measured) {
  std::vector<double> times;
  for (int i = 0; i < Repeats; ++i) {
    // The preparation runs outside the timed span.
    prepare();
    const auto start = Clock::now();
    measured();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  // nth_element only reorders the times, so min_element afterwards still sees every value.
  std::nth_element(times.begin(), times.begin() + Repeats / 2, times.end());
  return {times[Repeats / 2], *std::min_element(times.begin(), times.end())};
}

void loadAll(WorldVolume& world, const SampleWorld& sample) {
  for (const auto& [chunk, column] : sample.columns)
    ingestColumn(world, chunk, column);
}

void benchIngestion(const SampleWorld& sample) {
  // A pointer, so each preparation can put a new, empty volume in place. The last one remains for
  // the memory figure.
  std::unique_ptr<WorldVolume> world;
  const Terrain::Column& column = sample.columns.at(centre);
  const Timing fresh = timeRuns(
      [&] {
        world = std::make_unique<WorldVolume>(WorldVolumeBlockSide);
        configureWorldVolume(*world);
      },
      [&] { ingestColumn(*world, centre, column); });
  // Writes the column again into the volume left by the last fresh run, so every voxel it sets is
  // already there.
  const Timing again = timeRuns([] {}, [&] { ingestColumn(*world, centre, column); });
  // Each run loads every column into a new volume. The figure is divided by the column count when
  // printed.
  const Timing all = timeRuns(
      [&] {
        world = std::make_unique<WorldVolume>(WorldVolumeBlockSide);
        configureWorldVolume(*world);
      },
      [&] { loadAll(*world, sample); });
  std::printf("times in us per chunk: median (best) of %d runs\n", Repeats);
  std::printf("ingestion, centre column into a new world:  %s\n", format(fresh).c_str());
  std::printf("ingestion, centre column again:             %s\n", format(again).c_str());
  std::printf("ingestion, all %zu columns into a new world: %s\n", sample.columns.size(),
              format(all / double(sample.columns.size())).c_str());
  // This volume is the last one from the all-columns runs, so it holds every column.
  std::printf("world volume memory: %.1f KiB per loaded chunk\n",
              world->calculateSizeInBytes() / 1024.0 / sample.columns.size());
}

void benchCentre(const SampleWorld& sample) {
  WorldVolume world(WorldVolumeBlockSide);
  configureWorldVolume(world);
  loadAll(world, sample);
  WorldVolume scratch(WorldVolumeBlockSide);
  MeshType mesh;
  ChunkSurfaces surfaces;
  // Repeats the same chunk, so after the first run the scratch volume already holds this region.
  const Timing copy = timeRuns([] {}, [&] { copyChunkRegion(world, scratch, centre); });
  const Timing extraction = timeRuns([] {}, [&] { extractChunk(scratch, centre, mesh); });
  // Both surfaces at the default MeshLevel, for comparison with the opaque extraction alone.
  const Timing both =
      timeRuns([] {}, [&] { extractChunkSurfaces(scratch, centre, MeshLevel{}, surfaces); });
  std::printf("centre chunk, neighbours loaded:\n  copy       %s\n  extraction %s\n"
              "  %zu vertices, %zu indices, %zu triangles\n"
              "  both surfaces %s: %zu + %zu triangles (opaque + see-through)\n",
              format(copy).c_str(), format(extraction).c_str(), mesh.getNoOfVertices(),
              mesh.getNoOfIndices(), mesh.getNoOfIndices() / 3, format(both).c_str(),
              surfaces.opaque.getNoOfIndices() / 3, surfaces.seeThrough.getNoOfIndices() / 3);
}

void benchAll(const SampleWorld& sample) {
  WorldVolume world(WorldVolumeBlockSide);
  configureWorldVolume(world);
  loadAll(world, sample);
  WorldVolume scratch(WorldVolumeBlockSide);
  MeshType mesh;
  std::printf("every chunk in turn (chunk x, z: copy, extraction, vertices, indices, "
              "triangles):\n");
  Timing copyTotal{0, 0};
  Timing extractionTotal{0, 0};
  Timing bothTotal{0, 0};
  ChunkSurfaces surfaces;
  for (const auto& entry : sample.columns) {
    const ChunkPosition chunk = entry.first;
    // Alternating with the other chunks keeps the scratch volume's paging as
    // in a worker that meshes them all.
    for (const auto& other : sample.columns) {
      copyChunkRegion(world, scratch, other.first);
      if (other.first == chunk)
        break;
    }
    // Before each timed copy, the centre's region is copied untimed. For the centre chunk itself,
    // that earlier copy is the same region.
    const Timing copy = timeRuns([&] { copyChunkRegion(world, scratch, centre); },
                                 [&] { copyChunkRegion(world, scratch, chunk); });
    const Timing extraction = timeRuns([] {}, [&] { extractChunk(scratch, chunk, mesh); });
    // Only summed, not printed per chunk.
    bothTotal +=
        timeRuns([] {}, [&] { extractChunkSurfaces(scratch, chunk, MeshLevel{}, surfaces); });
    copyTotal += copy;
    extractionTotal += extraction;
    // mesh holds this chunk's last extraction, so the sizes printed are its own.
    std::printf("  %3d %3d: %s %s %6zu %6zu %6zu\n", chunk.x, chunk.z, format(copy).c_str(),
                format(extraction).c_str(), mesh.getNoOfVertices(), mesh.getNoOfIndices(),
                mesh.getNoOfIndices() / 3);
  }
  // Every total is divided by the column count to give per-chunk figures.
  const double n = double(sample.columns.size());
  std::printf("all chunks, per chunk:\n  copy       %s (each after another chunk's copy)\n"
              "  extraction %s\n  both surfaces %s\n",
              format(copyTotal / n).c_str(), format(extractionTotal / n).c_str(),
              format(bothTotal / n).c_str());
}

} // namespace

int main(int argc, char** argv) {
  try {
    // Radius 1 gives the 3 x 3 = 9 columns of chunk x and z from -1 to 1.
    const SampleWorld sample = argc > 1 ? loadSampleWorld(argv[1]) : generateSampleWorld(1);
    if (!sample.columns.count(centre)) {
      std::fprintf(stderr, "the sample has no centre column\n");
      return 1;
    }
    std::printf("sample: %zu chunk columns%s%s\n", sample.columns.size(), argc > 1 ? " from " : "",
                argc > 1 ? argv[1] : " from the terrain generator (seed 0)");
    benchIngestion(sample);
    benchCentre(sample);
    benchAll(sample);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
