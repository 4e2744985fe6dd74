#ifndef TESTS_WORLD_SURFACE_CROSSINGS_H
#define TESTS_WORLD_SURFACE_CROSSINGS_H

// What a drawn surface covers, measured apart from how it was made: the
// triangles a segment passes through.

#include <array>
#include <cstddef>
#include <vector>

#include "vox/SurfaceMesh.h"
#include "world/TerrainMesh.h"

using SurfaceTriangle = std::array<Vox::Vector3DFloat, 3>;

std::vector<SurfaceTriangle> trianglesOf(const Vox::SurfaceMesh<Vox::PositionMaterialNormal>& surface);
std::vector<SurfaceTriangle> trianglesOf(const TerrainMesh& mesh);

// Whether the segment from `from` to `to` passes through the triangle
// between its ends. Segments are meant to cross a surface well inside its
// triangles, not along their edges.
bool crosses(const SurfaceTriangle& triangle, Vox::Vector3DFloat from, Vox::Vector3DFloat to);

// How many of the triangles the segment passes through.
std::size_t crossings(const std::vector<SurfaceTriangle>& triangles, Vox::Vector3DFloat from,
                      Vox::Vector3DFloat to);

// The triangle's normal (b - a) x (c - a), dotted with `direction`: positive
// when it faces that way.
double facing(const SurfaceTriangle& triangle, Vox::Vector3DFloat direction);

#endif
