/*
 * Turns meshes into plain triangle lists and measures them geometrically. Both `trianglesOf`
 * overloads read each three consecutive indices as one triangle. `crosses` tests one segment
 * against one triangle in double precision, and `crossings` counts how many triangles of a list a
 * segment passes through. `facing` gives a triangle's orientation.
 */
#include "SurfaceCrossings.h"

#include <cmath>

namespace {

using Vec = Vox::Vector3DFloat;

// Doubles keep the cross products and the determinant from losing the precision that float
// coordinates would lose.
struct Exact {
  double x, y, z;
};

Exact exact(Vec v) { return {v.x, v.y, v.z}; }
Exact minus(Exact a, Exact b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Exact cross(Exact u, Exact v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
double dot(Exact a, Exact b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Templated so that one body serves both the 16-bit and the 32-bit index lists; a trailing group
// of fewer than three indices is dropped.
template <typename Index>
void appendTriangles(const std::vector<TerrainVertex>& vertices, const std::vector<Index>& indices,
                     std::vector<SurfaceTriangle>& triangles) {
  const auto at = [&](Index i) { return Vec(vertices[i].x, vertices[i].y, vertices[i].z); };
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    triangles.push_back({at(indices[i]), at(indices[i + 1]), at(indices[i + 2])});
}

} // namespace

std::vector<SurfaceTriangle>
trianglesOf(const Vox::SurfaceMesh<Vox::PositionMaterialNormal>& surface) {
  std::vector<SurfaceTriangle> triangles;
  const auto& vertices = surface.getVertices();
  const auto& indices = surface.getIndices();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    triangles.push_back({vertices[indices[i]].getPosition(), vertices[indices[i + 1]].getPosition(),
                         vertices[indices[i + 2]].getPosition()});
  return triangles;
}

// The short and the long index lists are appended one after the other into one list.
std::vector<SurfaceTriangle> trianglesOf(const TerrainMesh& mesh) {
  std::vector<SurfaceTriangle> triangles;
  appendTriangles(mesh.vertices, mesh.shortIndices, triangles);
  appendTriangles(mesh.vertices, mesh.longIndices, triangles);
  return triangles;
}

// The segment's line meets the triangle's plane inside the triangle
// (barycentric coordinates), between the segment's ends.
bool crosses(const SurfaceTriangle& triangle, Vec from, Vec to) {
  // Segment-triangle intersection by barycentric coordinates. For example, the triangle (0,0,0),
  // (0,0,2), (2,0,0) and the segment from (0.5,1,0.5) to (0.5,-1,0.5) give a determinant of 8, u
  // 0.25, v 0.25 and t 0.5, so they cross.
  const Exact a = exact(triangle[0]);
  const Exact e1 = minus(exact(triangle[1]), a), e2 = minus(exact(triangle[2]), a);
  const Exact d = minus(exact(to), exact(from));
  const Exact h = cross(d, e2);
  const double determinant = dot(e1, h);
  // A determinant near zero means the segment runs parallel to the plane, and that counts as no
  // crossing.
  if (std::fabs(determinant) < 1e-12)
    return false;
  const Exact s = minus(exact(from), a);
  const double u = dot(s, h) / determinant;
  const Exact q = cross(s, e1);
  const double v = dot(d, q) / determinant;
  const double t = dot(e2, q) / determinant;
  // The strict bounds on t exclude a segment that only touches the plane at one of its ends.
  return u >= 0 && v >= 0 && u + v <= 1 && t > 0 && t < 1;
}

std::size_t crossings(const std::vector<SurfaceTriangle>& triangles, Vec from, Vec to) {
  std::size_t count = 0;
  for (const SurfaceTriangle& triangle : triangles)
    count += crosses(triangle, from, to);
  return count;
}

// The normal is not normalised, so the result also scales with twice the triangle's area.
double facing(const SurfaceTriangle& triangle, Vec direction) {
  const Exact a = exact(triangle[0]);
  return dot(cross(minus(exact(triangle[1]), a), minus(exact(triangle[2]), a)), exact(direction));
}
