/*
 * Turns block-change and map-chunk packets into lists of world-space block edits, dropping blocks
 * outside the world's vertical range, then applies a list under the volume lock. Each block that
 * actually changes queues a re-mesh of every loaded chunk whose mesh reads it. Those chunks are
 * found by widening the block's position by the mesher border before mapping it to chunk columns,
 * and they are gathered into a set first so each is re-meshed once per list.
 */
#include "world/BlockEdits.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "world/WorldModel.h"

namespace {

bool inChunk(int local, int size) { return local >= 0 && local < size; }

// Chunks along one axis whose meshes read block coordinate `block`: a mesh
// reads its chunk and MesherBorder voxels beyond it on every side.
std::int32_t firstReader(std::int32_t block, int shift) {
  // Widening to 64 bits keeps block minus the border from wrapping at the 32-bit limits, and the
  // shift rounds down, so a block just below zero lands in chunk -1 rather than 0.
  return std::int32_t((std::int64_t(block) - MesherBorder) >> shift);
}

std::int32_t lastReader(std::int32_t block, int shift) {
  return std::int32_t((std::int64_t(block) + MesherBorder) >> shift);
}

} // namespace

std::vector<BlockEdit> multiBlockEdits(const TSPackets::MultiBlockChange& packet,
                                       std::size_t& outside) {
  // The shortest of the four arrays bounds the records, so extra entries in any longer array are
  // ignored.
  const std::size_t records =
      std::min({packet.blockX.size(), packet.blockY.size(), packet.blockZ.size(),
                packet.types.size()});
  const Vox::Vector3DInt32 corner = chunkLowerCorner(ChunkPosition(packet.chunkX, 0, packet.chunkZ));
  std::vector<BlockEdit> edits;
  edits.reserve(records);
  outside = 0;
  for (std::size_t i = 0; i < records; ++i) {
    const int x = packet.blockX[i];
    // The cast to unsigned char maps y into 0 to 255, so a byte with its top bit set reads as a
    // height above 127 rather than a negative one.
    const int y = static_cast<unsigned char>(packet.blockY[i]);
    const int z = packet.blockZ[i];
    if (!inChunk(x, ChunkSizeX) || !inChunk(y, ChunkSizeY) || !inChunk(z, ChunkSizeZ)) {
      ++outside;
      continue;
    }
    edits.push_back({corner + Vox::Vector3DInt32(x, y, z),
                     TSVoxel(static_cast<std::uint8_t>(packet.types[i]))});
  }
  return edits;
}

std::vector<BlockEdit> mapChunkEdits(const TSPackets::MapChunk& packet, std::size_t& outside) {
  const int width = packet.sizeX + 1, height = packet.sizeY + 1, depth = packet.sizeZ + 1;
  std::vector<BlockEdit> edits;
  edits.reserve(packet.type.size());
  outside = 0;
  // Types run with y fastest, then z, then x. The pointer advances for skipped blocks too, and the
  // packet must hold width times height times depth types.
  const signed char* next = packet.type.data();
  for (int x = 0; x < width; ++x)
    for (int z = 0; z < depth; ++z)
      for (int y = 0; y < height; ++y, ++next) {
        const int blockY = packet.y + y;
        if (!inChunk(blockY, ChunkSizeY)) {
          ++outside;
          continue;
        }
        edits.push_back({{packet.x + x, blockY, packet.z + z},
                         TSVoxel(static_cast<std::uint8_t>(*next))});
      }
  return edits;
}

std::set<ChunkPosition> chunksReading(Vox::Vector3DInt32 block) {
  std::set<ChunkPosition> chunks;
  for (std::int32_t x = firstReader(block.x, ChunkShiftX); x <= lastReader(block.x, ChunkShiftX);
       ++x)
    for (std::int32_t z = firstReader(block.z, ChunkShiftZ);
         z <= lastReader(block.z, ChunkShiftZ); ++z)
      chunks.insert(ChunkPosition(x, 0, z));
  return chunks;
}

// The re-meshes are queued while the volume is still locked, as chunk
// ingestion does, so that the worker's next copy of any of these chunks
// holds every edit of the packet.
void applyBlockEdits(WorldModel& world, const std::vector<BlockEdit>& edits) {
  std::set<ChunkPosition> remesh;
  std::lock_guard<std::mutex> lock(world.volumeMutex());
  WorldVolume& volume = world.volume();
  for (const BlockEdit& edit : edits) {
    const Vox::Vector3DInt32& block = edit.block;
    if (!world.isLoaded(chunkOfBlock(block.x, block.y, block.z)) ||
        volume.getVoxelAt(block) == edit.voxel)
      continue;
    volume.setVoxelAt(block, edit.voxel);
    for (const ChunkPosition& reader : chunksReading(block))
      if (world.isLoaded(reader))
        remesh.insert(reader);
  }
  // The set holds each chunk once, however many edits read it.
  for (const ChunkPosition& chunk : remesh)
    world.remesh(chunk);
}
