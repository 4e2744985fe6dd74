#include "world/ChunkPackets.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "log/Log.h"
#include "world/BlockEdits.h"
#include "world/VoxelModifier.h"
#include "world/WorldModel.h"

namespace ChunkPackets {

namespace {

// Keeps the column, the chunks around it and the mesher's border around
// those within 32-bit block coordinates.
bool inHorizontalRange(std::int64_t corner) {
  const std::int32_t margin = 3 * ChunkSizeX;
  return corner >= std::numeric_limits<std::int32_t>::min() + margin &&
         corner <= std::numeric_limits<std::int32_t>::max() - margin;
}

bool columnInRange(ChunkPosition chunk) {
  return inHorizontalRange(std::int64_t(chunk.x) * ChunkSizeX) &&
         inHorizontalRange(std::int64_t(chunk.z) * ChunkSizeZ);
}

// A whole column in one chunk's place: the server's usual way of sending a
// chunk, applied as one write that loads the chunk if need be.
bool isAlignedColumn(const TSPackets::MapChunk& packet) {
  return packet.sizeX == ChunkSizeX - 1 && packet.sizeY == ChunkSizeY - 1 &&
         packet.sizeZ == ChunkSizeZ - 1 && packet.y == 0 && packet.x % ChunkSizeX == 0 &&
         packet.z % ChunkSizeZ == 0 && packet.type.size() == std::size_t(ChunkBlocks);
}

void applyColumn(WorldModel& world, const TSPackets::MapChunk& packet) {
  if (!inHorizontalRange(packet.x) || !inHorizontalRange(packet.z)) {
    logInfo() << "ignored map chunk beyond the edge of the world at " << packet.x << ", "
              << packet.z;
    return;
  }
  const ChunkPosition chunk = chunkOfBlock(packet.x, packet.y, packet.z);
  // Room is made before the blocks are written, while the volume is not
  // locked yet.
  if (!world.isLoaded(chunk) && !world.mayLoad(chunk))
    return;
  const std::int32_t x0 = packet.x, y0 = packet.y, z0 = packet.z;
  VoxelModifier modifier(world, chunk);
  const signed char* next = packet.type.data();
  for (std::int32_t x = x0; x < x0 + ChunkSizeX; ++x)
    for (std::int32_t z = z0; z < z0 + ChunkSizeZ; ++z)
      for (std::int32_t y = y0; y < y0 + ChunkSizeY; ++y)
        modifier.setVoxelAt(x, y, z, TSVoxel(static_cast<std::uint8_t>(*next++)));
}

// Any other box: a part of a column (servers send the ground apart from what
// lies above it, or a box around what changed), or a box that does not sit
// in one chunk's place. Its blocks are block edits of the loaded chunks they
// fall in.
void applyBox(WorldModel& world, const TSPackets::MapChunk& packet) {
  const int width = packet.sizeX + 1, height = packet.sizeY + 1, depth = packet.sizeZ + 1;
  if (width < 1 || height < 1 || depth < 1 ||
      packet.type.size() != std::size_t(width) * std::size_t(height) * std::size_t(depth))
    return;
  if (packet.y + height <= 0 || packet.y >= ChunkSizeY) {
    logInfo() << "ignored map chunk outside the world's single layer at y " << packet.y;
    return;
  }
  if (!inHorizontalRange(packet.x) || !inHorizontalRange(std::int64_t(packet.x) + width - 1) ||
      !inHorizontalRange(packet.z) || !inHorizontalRange(std::int64_t(packet.z) + depth - 1)) {
    logInfo() << "ignored map chunk beyond the edge of the world at " << packet.x << ", "
              << packet.z;
    return;
  }
  std::size_t outside = 0;
  const std::vector<BlockEdit> edits = mapChunkEdits(packet, outside);
  if (outside > 0)
    logInfo() << "ignored " << outside << " blocks of a map chunk outside the world's single layer at "
              << packet.x << ", " << packet.y << ", " << packet.z;
  applyBlockEdits(world, edits);
}

} // namespace

void apply(WorldModel& world, const TSPackets::Prechunk& packet) {
  const ChunkPosition position(packet.chunkX, 0, packet.chunkZ);
  if (packet.mode == 1)
    world.loadChunk(position);
  else
    world.unloadChunk(position);
}

void apply(WorldModel& world, const TSPackets::MapChunk& packet) {
  if (packet.type.empty())
    return;
  if (isAlignedColumn(packet))
    applyColumn(world, packet);
  else
    applyBox(world, packet);
}

void apply(WorldModel& world, const TSPackets::MultiBlockChange& packet) {
  const ChunkPosition chunk(packet.chunkX, 0, packet.chunkZ);
  if (!columnInRange(chunk)) {
    logInfo() << "ignored block changes beyond the edge of the world in chunk " << chunk.x
              << ", " << chunk.z;
    return;
  }
  std::size_t outside = 0;
  const std::vector<BlockEdit> edits = multiBlockEdits(packet, outside);
  if (outside > 0)
    logInfo() << "ignored " << outside << " block changes outside the world's single layer in chunk "
              << chunk.x << ", " << chunk.z;
  applyBlockEdits(world, edits);
}

void apply(WorldModel& world, const TSPackets::BlockChange& packet) {
  if (packet.y < 0) {
    logInfo() << "ignored block change outside the world's single layer at y " << int(packet.y);
    return;
  }
  if (!columnInRange(chunkOfBlock(packet.x, packet.y, packet.z))) {
    logInfo() << "ignored block change beyond the edge of the world at " << packet.x << ", "
              << packet.z;
    return;
  }
  applyBlockEdits(world, {{{packet.x, packet.y, packet.z},
                           TSVoxel(static_cast<std::uint8_t>(packet.blockType))}});
}

} // namespace ChunkPackets
