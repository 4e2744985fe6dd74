#ifndef TESTS_SUPPORT_CAPTURED_TERRAIN_H
#define TESTS_SUPPORT_CAPTURED_TERRAIN_H

// Terrain a real server sent: the Prechunk and MapChunk packets it sent a
// client that logged in at its spawn, in the order they came
// (tests/data/terrain-columns.bin, 169 whole columns of chunks 3 to 15 in x
// and 2 to 14 in z, with hills, water, sand, trees, caves and ores).

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "protocol/TSPackets.h"
#include "world/ChunkPosition.h"

namespace CapturedTerrain {

using Packet = std::variant<TSPackets::Prechunk, TSPackets::MapChunk>;

// The file of the capture in the source tree.
std::string path();

// Every packet of the capture, in order. Throws std::runtime_error when the
// file cannot be read or holds another packet.
const std::vector<Packet>& packets();

// The columns the capture fills.
std::vector<ChunkPosition> columns();
// The columns of the capture whose eight neighbours are in it too.
std::vector<ChunkPosition> innerColumns();

// The captured type of a block; air outside the captured columns.
std::uint8_t block(std::int32_t x, std::int32_t y, std::int32_t z);

} // namespace CapturedTerrain

#endif
