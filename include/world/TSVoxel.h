#ifndef WORLD_TS_VOXEL_H
#define WORLD_TS_VOXEL_H

#include <cstdint>

#include "blocks/BlockTable.h"

// The world's voxel: a block type (0 is air) and a byte that is always 0.
// Density follows from the type alone: 2 for opaque types, 0 for air and
// see-through types (blocks/BlockTable.h), threshold 1, so the terrain's
// surface lies halfway between an opaque block and its open neighbour, and
// the lake bed or the rock behind a pane of glass is part of it.
struct TSVoxel {
  using DensityType = std::uint8_t;
  using MaterialType = std::uint8_t;

  std::uint8_t m_type = 0;
  std::uint8_t m_reserved = 0;

  constexpr TSVoxel() = default;
  constexpr explicit TSVoxel(std::uint8_t type) : m_type(type) {}

  DensityType getDensity() const { return isOpaque(m_type) ? 2 : 0; }
  constexpr MaterialType getMaterial() const { return m_type; }
  // Density cannot be set apart from the type.
  constexpr void setDensity(DensityType) {}
  static constexpr DensityType getThreshold() { return 1; }

  friend constexpr bool operator==(TSVoxel a, TSVoxel b) {
    return a.m_type == b.m_type && a.m_reserved == b.m_reserved;
  }
  friend constexpr bool operator!=(TSVoxel a, TSVoxel b) { return !(a == b); }
};

#endif
