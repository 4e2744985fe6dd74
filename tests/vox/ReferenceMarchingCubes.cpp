/*
 * Builds a marching cubes mesh of a region directly, one cell at a time, as a yardstick for the
 * extractor. referenceMarchingCubes visits every cell whose lowest corner lies in the region, from
 * the lower corner up to but not including the upper one. It hands each cell to a single
 * ReferenceMesher. The mesher classifies the cell's eight corners against the voxel threshold,
 * takes the triangle edges from triTable, and builds each vertex with edgeVertex. The mesher keeps
 * only the volume reference and the region's lower corner, and every position is measured from
 * that corner.
 */
#include "ReferenceMarchingCubes.h"

#include <cmath>

#include "vox/MarchingCubesTables.h"

namespace {

using Vox::Vector3DFloat;
using Vox::Vector3DInt32;

// Corner i of the tables' cell in the tables' own axes.
constexpr int cornerOffsets[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The tables' x, y and z laid on world y, z and x, as the extractor lays
// them: a rotation, and the same choice in the cases marching cubes can split
// two ways.
Vector3DInt32 cornerOf(Vector3DInt32 cell, int corner) {
  const int* offset = cornerOffsets[corner];
  // Corner 1, offset {1, 0, 0}, becomes cell + (0, 1, 0), and corner 4, offset {0, 0, 1}, becomes
  // cell + (1, 0, 0).
  return cell + Vector3DInt32(offset[2], offset[0], offset[1]);
}

class ReferenceMesher {
public:
  ReferenceMesher(Vox::LargeVolume<TSVoxel>& volume, const Vox::Region& region)
      : m_volume(volume), m_origin(region.getLowerCorner()) {}

  void addCell(Vector3DInt32 cell, std::vector<ReferenceTriangle>& triangles) {
    // Bit n of cube is set when corner n's density is below the threshold, so cube runs from 0 to
    // 255 and indexes triTable directly.
    unsigned cube = 0;
    for (int corner = 0; corner < 8; ++corner)
      if (density(cornerOf(cell, corner)) < TSVoxel::getThreshold())
        cube |= 1u << corner;
    const std::int8_t* edges = Vox::triTable[cube];
    // Each row gives edges three to a triangle and ends at -1.
    for (int i = 0; edges[i] != -1; i += 3)
      triangles.push_back({edgeVertex(cell, edges[i]), edgeVertex(cell, edges[i + 1]),
                           edgeVertex(cell, edges[i + 2])});
  }

private:
  float density(Vector3DInt32 p) { return m_volume.getVoxelAt(p).getDensity(); }

  // Central differences, pointing towards lower density.
  Vector3DFloat gradient(Vector3DInt32 p) {
    return {density(p - Vector3DInt32(1, 0, 0)) - density(p + Vector3DInt32(1, 0, 0)),
            density(p - Vector3DInt32(0, 1, 0)) - density(p + Vector3DInt32(0, 1, 0)),
            density(p - Vector3DInt32(0, 0, 1)) - density(p + Vector3DInt32(0, 0, 1))};
  }

  // The crossing on an edge, measured from its lower end.
  Vox::PositionMaterialNormal edgeVertex(Vector3DInt32 cell, int edge) {
    Vector3DInt32 low = cornerOf(cell, Vox::edgeCorners[edge][0]);
    Vector3DInt32 high = cornerOf(cell, Vox::edgeCorners[edge][1]);
    if (high < low)
      std::swap(low, high);
    const Vector3DInt32 step = high - low;
    const Vector3DFloat axis(float(step.x), float(step.y), float(step.z));
    const float d0 = density(low);
    const float d1 = density(high);
    // With threshold T, d0 = T - 1 and d1 = T + 3 give t = 0.25, so the vertex sits a quarter of
    // the way from low to high.
    const float t = (float(TSVoxel::getThreshold()) - d0) / (d1 - d0);

    const Vector3DInt32 relative = low - m_origin;
    const Vector3DFloat position =
        Vector3DFloat(float(relative.x), float(relative.y), float(relative.z)) + axis * t;
    // The gradients of both ends are blended by t. When they cancel, the normal falls back to the
    // edge's axis, turned towards the end of lower density.
    Vector3DFloat normal = gradient(low) * (1.0f - t) + gradient(high) * t;
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    normal = length > 0.0f ? normal * (1.0f / length) : axis * (d1 < d0 ? 1.0f : -1.0f);
    // The material comes from the denser end of the edge, and from low on a tie.
    const float material = float(m_volume.getVoxelAt(d0 >= d1 ? low : high).getMaterial());
    return {position, normal, material};
  }

  Vox::LargeVolume<TSVoxel>& m_volume;
  Vector3DInt32 m_origin;
};

} // namespace

std::vector<ReferenceTriangle> referenceMarchingCubes(Vox::LargeVolume<TSVoxel>& volume,
                                                      const Vox::Region& region) {
  ReferenceMesher mesher(volume, region);
  std::vector<ReferenceTriangle> triangles;
  const Vector3DInt32 lower = region.getLowerCorner();
  const Vector3DInt32 upper = region.getUpperCorner();
  // Corners reach one voxel past each cell and gradients one further, so the volume is read from
  // lower - 1 to upper + 1 on every axis.
  for (std::int32_t x = lower.x; x < upper.x; ++x)
    for (std::int32_t y = lower.y; y < upper.y; ++y)
      for (std::int32_t z = lower.z; z < upper.z; ++z)
        mesher.addCell({x, y, z}, triangles);
  return triangles;
}
