/*
 * Answers block queries from the world model. A column without blocks gives nothing, and a height
 * outside the chunk reads as air.
 */
#include "player/WorldBlocks.h"

#include "world/ChunkPosition.h"
#include "world/WorldModel.h"

WorldBlocks::WorldBlocks(WorldModel& world) : m_world(world), m_lock(world.volumeMutex()) {}

std::optional<std::uint8_t> WorldBlocks::blockAt(std::int32_t x, std::int32_t y,
                                                 std::int32_t z) const {
  // Only the column matters here, so y is passed as 0.
  const ChunkPosition chunk = chunkOfBlock(x, 0, z);
  const auto state = m_world.chunks().find(chunk);
  if (state == m_world.chunks().end() || !state->second.hasBlocks)
    return std::nullopt;
  if (y < 0 || y >= ChunkSizeY)
    return std::uint8_t(0);
  return m_world.volume().getVoxelAt(x, y, z).m_type;
}
