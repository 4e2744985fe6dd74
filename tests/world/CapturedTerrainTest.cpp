// Terrain a real server sent (tests/data/terrain-columns.bin), through the
// client's own path: its chunk packets applied to a world model, whose mesh
// worker meshes every column. The captured blocks, read apart from that
// path, are the measure of what must be drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <variant>
#include <vector>

#include "CapturedTerrain.h"
#include "ModelFixture.h"
#include "SurfaceCrossings.h"
#include "blocks/BlockTable.h"
#include "world/ChunkPackets.h"

namespace {

using Vec = Vox::Vector3DFloat;
using Packets = std::vector<CapturedTerrain::Packet>;

// Which blocks a surface wraps, and which of those it must show against
// which others.
struct Wrapping {
  const char* name;
  std::function<bool(std::uint8_t)> inside;
  std::function<bool(std::uint8_t)> facedOpen;
};

const Wrapping Opaque{"opaque", isOpaque, [](std::uint8_t type) { return !isOpaque(type); }};
const Wrapping SeeThrough{"see-through", isSeeThrough, [](std::uint8_t type) { return type == 0; }};

// The corners a surface is made from: every block for the full surface,
// every second block in each direction for the coarse one. A coarse surface
// is measured against those samples, not against the blocks: parts one
// block thin between them are meant to vanish.
struct Lattice {
  int step;
};

// A chunk's triangles of one surface, by the lattice cell of the chunk they
// lie in (a marching-cubes triangle never leaves its cell; one outside the
// chunk's cells is left out here and counted as stray).
class CellTriangles {
public:
  CellTriangles(ChunkPosition chunk, int step, const SectionMeshes& sections)
      : m_corner(chunkLowerCorner(chunk)), m_step(step), m_cells(cellCount()) {
    for (const TerrainMesh& section : sections)
      for (const SurfaceTriangle& triangle : trianglesOf(section))
        if (owns(cellOf(triangle)))
          m_cells[cellIndex(cellOf(triangle))].push_back(triangle);
  }

  const std::vector<SurfaceTriangle>& at(Vox::Vector3DInt32 cell) const {
    return m_cells[cellIndex(cell)];
  }
  // The lowest corner of the cell a triangle's middle lies in.
  Vox::Vector3DInt32 cellOf(const SurfaceTriangle& triangle) const {
    const Vec middle = (triangle[0] + triangle[1] + triangle[2]) * (1.0f / 3.0f);
    const auto down = [&](float v) { return int(std::floor(v / float(m_step))) * m_step; };
    return {down(middle.x), down(middle.y), down(middle.z)};
  }
  bool owns(Vox::Vector3DInt32 cell) const {
    return cell.x >= m_corner.x && cell.x < m_corner.x + ChunkSizeX && cell.y >= 0 &&
           cell.y < ChunkSizeY && cell.z >= m_corner.z && cell.z < m_corner.z + ChunkSizeZ;
  }

private:
  std::size_t cellCount() const {
    return std::size_t(ChunkSizeX / m_step) * (ChunkSizeY / m_step) * (ChunkSizeZ / m_step);
  }
  std::size_t cellIndex(Vox::Vector3DInt32 cell) const {
    const Vox::Vector3DInt32 d = cell - m_corner;
    return (std::size_t(d.x / m_step) * (ChunkSizeZ / m_step) + std::size_t(d.z / m_step)) *
               (ChunkSizeY / m_step) +
           std::size_t(d.y / m_step);
  }

  Vox::Vector3DInt32 m_corner;
  int m_step;
  std::vector<std::vector<SurfaceTriangle>> m_cells;
};

struct Faults {
  std::size_t faces = 0;
  std::size_t uncovered = 0;
  std::size_t stray = 0;
  std::ostringstream where;

  void note(const char* what, Vox::Vector3DInt32 at) {
    if (uncovered + stray <= 5)
      where << " " << what << " at " << at.x << ", " << at.y << ", " << at.z << ";";
  }
};

Vec toVec(Vox::Vector3DInt32 v) { return Vec(float(v.x), float(v.y), float(v.z)); }

// What the surface makes of the eight corners of a lattice cell: which lie
// inside it and which it must face.
class Corners {
public:
  Corners(Vox::Vector3DInt32 cell, const Wrapping& wrapping, const Lattice& lattice)
      : m_cell(cell), m_step(lattice.step) {
    for (int corner = 0; corner < 8; ++corner) {
      const std::uint8_t type = CapturedTerrain::block(at(corner).x, at(corner).y, at(corner).z);
      m_inside[corner] = wrapping.inside(type);
      m_open[corner] = wrapping.facedOpen(type);
    }
  }

  // Corner bits: 1 along x, 2 along y, 4 along z.
  Vox::Vector3DInt32 at(int corner) const {
    return m_cell + Vox::Vector3DInt32((corner & 1) * m_step, (corner >> 1 & 1) * m_step,
                                       (corner >> 2 & 1) * m_step);
  }
  bool inside(int corner) const { return m_inside[corner]; }
  bool open(int corner) const { return m_open[corner]; }
  bool mixed() const {
    return std::any_of(m_inside, m_inside + 8, [](bool b) { return b; }) &&
           std::any_of(m_open, m_open + 8, [](bool b) { return b; });
  }

private:
  Vox::Vector3DInt32 m_cell;
  int m_step;
  bool m_inside[8];
  bool m_open[8];
};

// Each edge of the cell from a corner inside the surface to one it must face
// is a face the surface covers: the segment along the edge, moved a little
// into the cell, passes through the surface an odd number of times.
void checkCell(const CellTriangles& triangles, Vox::Vector3DInt32 cell, const Wrapping& wrapping,
               const Lattice& lattice, Faults& faults) {
  const Corners corners(cell, wrapping, lattice);
  if (!corners.mixed())
    return;
  for (int axis = 0; axis < 3; ++axis)
    for (int corner = 0; corner < 8; ++corner) {
      const int axisBit = 1 << axis;
      if (corner & axisBit)
        continue;
      const int other = corner | axisBit;
      const bool edgeFaced = (corners.inside(corner) && corners.open(other)) ||
                             (corners.inside(other) && corners.open(corner));
      if (!edgeFaced)
        continue;
      ++faults.faces;
      // Towards the cell's middle across the edge, by less than a quarter
      // of the cell, so that the segment stays in this cell.
      const Vec middle = toVec(cell) + Vec(0.5f, 0.5f, 0.5f) * float(lattice.step);
      const Vec from = toVec(corners.at(corner)), to = toVec(corners.at(other));
      Vec shift = (middle - (from + to) * 0.5f) * 0.4f;
      (axis == 0 ? shift.x : axis == 1 ? shift.y : shift.z) = 0;
      const Vec skew(0.013f, 0.021f, 0.017f);
      if (crossings(triangles.at(cell), from + shift + skew, to + shift + skew) % 2 == 0) {
        ++faults.uncovered;
        faults.note("uncovered face", corners.at(corner));
      }
    }
}

// Every triangle lies in a cell of this chunk with a face the surface covers.
void checkTriangles(const CellTriangles& triangles, const SectionMeshes& sections,
                    const Wrapping& wrapping, const Lattice& lattice, Faults& faults) {
  for (const TerrainMesh& section : sections)
    for (const SurfaceTriangle& triangle : trianglesOf(section)) {
      const Vox::Vector3DInt32 cell = triangles.cellOf(triangle);
      if (!triangles.owns(cell) || !Corners(cell, wrapping, lattice).mixed()) {
        ++faults.stray;
        faults.note("stray triangle", cell);
      }
    }
}

void checkSurface(ChunkPosition chunk, const SectionMeshes& sections, const Wrapping& wrapping,
                  const Lattice& lattice, Faults& faults) {
  const CellTriangles triangles(chunk, lattice.step, sections);
  checkTriangles(triangles, sections, wrapping, lattice, faults);
  const Vox::Vector3DInt32 corner = chunkLowerCorner(chunk);
  for (int x = 0; x < ChunkSizeX; x += lattice.step)
    for (int z = 0; z < ChunkSizeZ; z += lattice.step)
      for (int y = 0; y < ChunkSizeY; y += lattice.step)
        checkCell(triangles, corner + Vox::Vector3DInt32(x, y, z), wrapping, lattice, faults);
}

// Applies the packets to a world model that meshes at `detail` and returns
// the last mesh of every chunk.
std::map<ChunkPosition, Mesh> meshesOf(const Packets& packets, DetailPolicy detail) {
  WorldModel world(detail);
  for (const CapturedTerrain::Packet& packet : packets)
    std::visit([&](const auto& p) { ChunkPackets::apply(world, p); }, packet);
  const ChunkPosition marker(40, 0, 40);
  world.loadChunk(marker);
  return meshesUpTo(world, marker, afterEveryWait());
}

// Every column whose neighbours were all captured too, whose cells are all
// known: both surfaces of its mesh.
void expectWhole(const std::map<ChunkPosition, Mesh>& meshes, const Lattice& lattice) {
  for (const Wrapping* wrapping : {&Opaque, &SeeThrough}) {
    Faults faults;
    std::size_t unmeshed = 0;
    for (ChunkPosition chunk : CapturedTerrain::innerColumns()) {
      const auto mesh = meshes.find(chunk);
      unmeshed += mesh == meshes.end();
      const ChunkMesh nothing;
      const ChunkMesh& drawn = mesh == meshes.end() ? nothing : *mesh->second;
      checkSurface(chunk, wrapping == &Opaque ? drawn.sections : drawn.seeThrough, *wrapping,
                   lattice, faults);
    }
    EXPECT_EQ(unmeshed, 0u) << "columns without a mesh";
    EXPECT_GT(faults.faces, 1000u) << wrapping->name;
    EXPECT_EQ(faults.uncovered, 0u) << wrapping->name << " of " << faults.faces << " faces:"
                                    << faults.where.str();
    EXPECT_EQ(faults.stray, 0u) << wrapping->name << faults.where.str();
  }
}

struct Level {
  const char* name;
  DetailPolicy policy;
  int step;
};

// Every column is far beyond the detail distances but the first.
const Level Levels[] = {
    {"full", DetailPolicy(1000, 1000), 1},
    {"far", DetailPolicy(-1, 1000), 1},
    {"coarse", DetailPolicy(-1, -1), 2},
};

TEST(CapturedTerrain, EveryFaceIsCoveredAtEachDetail) {
  for (const Level& level : Levels) {
    SCOPED_TRACE(level.name);
    expectWhole(meshesOf(CapturedTerrain::packets(), level.policy), Lattice{level.step});
  }
}

// The part of a column from `lowest` to `highest` (inclusive) as the map
// chunk of that box.
TSPackets::MapChunk slab(const TSPackets::MapChunk& column, int lowest, int highest) {
  TSPackets::MapChunk part = column;
  part.y = static_cast<short>(lowest);
  part.sizeY = static_cast<signed char>(highest - lowest);
  part.type.clear();
  for (std::size_t run = 0; run < column.type.size(); run += ChunkSizeY)
    part.type.insert(part.type.end(), column.type.begin() + std::ptrdiff_t(run + lowest),
                     column.type.begin() + std::ptrdiff_t(run + highest + 1));
  const std::size_t blocks = part.type.size();
  part.metadata.assign(blocks, 0);
  part.blockLight.assign(blocks, 0);
  part.skyLight.assign(blocks, 0);
  return part;
}

// Servers send a column's blocks in boxes smaller than the column too: the
// ground up to a height and what lies above it apart, or only what changed.
Packets inSlabs(const Packets& packets) {
  Packets slabs;
  for (const CapturedTerrain::Packet& packet : packets) {
    const auto* column = std::get_if<TSPackets::MapChunk>(&packet);
    if (!column) {
      slabs.push_back(packet);
      continue;
    }
    slabs.emplace_back(slab(*column, 0, 70));
    slabs.emplace_back(slab(*column, 71, ChunkSizeY - 1));
  }
  return slabs;
}

TEST(CapturedTerrain, ColumnsSentInBoxesAreWhole) {
  expectWhole(meshesOf(inSlabs(CapturedTerrain::packets()), Levels[0].policy), Lattice{1});
}

} // namespace
