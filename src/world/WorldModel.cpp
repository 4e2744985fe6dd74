/*
 * Keeps the client's set of loaded chunks and feeds their meshing. loadChunk admits a chunk only
 * near the player and under the count limit, and may unload the farthest column beyond the load
 * radius to make room. unloadChunk makes the scheduler, the worker and the finished meshes drop
 * the chunk, and defers freeing its voxels. update, run each tick, closes the burst log lines and
 * frees the deferred voxels under the volume mutex. It then lets the scheduler queue meshes to the
 * worker through the constructor's lambda and collects the worker's finished meshes, which the
 * view takes with takeFinishedMesh.
 */
#include "world/WorldModel.h"

#include <string>
#include <utility>

#include "log/Log.h"
#include "world/DetailPolicy.h"

namespace {

// Built once from the limits; the burst lines' summaries and each ignored-chunk message share
// them.
const std::string BeyondRadius =
    "beyond " + std::to_string(WorldModel::LoadRadius) + " columns of the player";
const std::string BeyondCount =
    "beyond the " + std::to_string(WorldModel::MaxLoadedChunks) + " the world holds";

// Only x and z, because these messages name a column rather than a chunk.
std::string columnText(ChunkPosition position) {
  return std::to_string(position.x) + ", " + std::to_string(position.z);
}

} // namespace

WorldModel::WorldModel(DetailPolicy detail)
    : m_farChunks("ignored", "chunks " + BeyondRadius),
      m_excessChunks("ignored", "chunks " + BeyondCount),
      m_unloadedForRoom("unloaded", "chunks " + BeyondRadius + " to make room"),
      m_volume(WorldVolumeBlockSide),
      m_scheduler(m_chunks, detail,
                  [this](ChunkPosition position, MeshLevel level) {
                    // The scheduler reaches the worker only through this lambda, which hands on
                    // the level's detail and finer sides.
                    m_worker.queueChunkForUpdate(position, level.detail, level.finerSides);
                  }),
      m_worker(m_volumeMutex, m_volume) {
  configureWorldVolume(m_volume);
}

void WorldModel::loadChunk(ChunkPosition position, Clock::time_point now) {
  // A second load is logged and ignored, so the chunk keeps its first load number and state.
  if (isLoaded(position)) {
    logInfo() << "tried to load chunk twice: " << position.x << ", " << position.y << ", "
              << position.z;
    return;
  }
  if (!mayLoad(position, now))
    return;
  // Each load gets a new number, so the view can tell a chunk reloaded before the next tick from
  // the one it drew; hasBlocks stays false until blocksArrived.
  m_chunks.emplace(position, ChunkState{++m_loads, false});
  // A chunk reloaded before the next update must not lose its voxels to the pending free.
  m_voxelsToFree.erase(position);
}

// The chunk's voxels go at the next update: a caller may hold the volume
// lock (a chunk's blocks being written), and a burst of unloads takes the
// lock once. Its neighbours' meshes keep what they read of them.
void WorldModel::unloadChunk(ChunkPosition position) {
  if (!isLoaded(position)) {
    logInfo() << "tried to unload chunk that was not loaded: " << position.x << ", "
              << position.y << ", " << position.z;
    return;
  }
  // Every holder of per-chunk state drops the chunk here, so no request or mesh of it outlives the
  // unload.
  m_chunks.erase(position);
  m_scheduler.forget(position);
  m_finishedMeshes.erase(position);
  m_worker.forget(position);
  m_voxelsToFree.insert(position);
}

void WorldModel::freeVoxels() {
  if (m_voxelsToFree.empty())
    return;
  // One lock for the whole batch, taken at update time rather than inside unloadChunk.
  std::lock_guard<std::mutex> lock(m_volumeMutex);
  for (ChunkPosition position : m_voxelsToFree)
    m_volume.eraseRegion({chunkLowerCorner(position), chunkUpperCorner(position)});
  m_voxelsToFree.clear();
}

bool WorldModel::nearPlayer(ChunkPosition position) const {
  // With no player column known, every chunk counts as near.
  return !m_playerColumn || columnDistance(position, *m_playerColumn) <= LoadRadius;
}

bool WorldModel::mayLoad(ChunkPosition position, Clock::time_point now) {
  if (!nearPlayer(position)) {
    m_farChunks.note([&] { return "ignored chunk " + columnText(position) + " " + BeyondRadius; },
                     now);
    return false;
  }
  // At the limit a chunk loads only if another was unloaded for it, so the count never grows past
  // MaxLoadedChunks.
  if (m_chunks.size() >= MaxLoadedChunks && !unloadFarthest(now)) {
    m_excessChunks.note(
        [&] { return "ignored chunk " + columnText(position) + " " + BeyondCount; }, now);
    return false;
  }
  return true;
}

// Only a server that never unloads behind the player fills the world: a
// scan of the loaded chunks then costs less than keeping them ordered by
// distance for every server.
bool WorldModel::unloadFarthest(Clock::time_point now) {
  // Without a player column, or with no chunks loaded, nothing counts as far.
  if (!m_playerColumn || m_chunks.empty())
    return false;
  auto farthest = m_chunks.begin();
  // Starts at -1, so the first chunk is taken even at distance 0.
  std::int64_t distance = -1;
  for (auto chunk = m_chunks.begin(); chunk != m_chunks.end(); ++chunk) {
    const std::int64_t d = columnDistance(chunk->first, *m_playerColumn);
    if (d > distance) {
      distance = d;
      farthest = chunk;
    }
  }
  // If even the farthest chunk is within the radius, nothing is unloaded and the new chunk is
  // refused.
  if (distance <= LoadRadius)
    return false;
  const ChunkPosition position = farthest->first;
  m_unloadedForRoom.note(
      [&] {
        return "unloaded chunk " + columnText(position) + " " + BeyondRadius + " to make room";
      },
      now);
  unloadChunk(position);
  return true;
}

void WorldModel::blocksArrived(ChunkPosition position, Clock::time_point now) {
  if (!isLoaded(position)) {
    logInfo() << "loaded chunk " << columnText(position)
              << ", which the server sent without announcing it";
    // loadChunk may refuse the chunk through mayLoad, hence the check again below.
    loadChunk(position, now);
    if (!isLoaded(position))
      return;
  }
  m_chunks.at(position).hasBlocks = true;
  m_scheduler.blocksArrived(position, now);
}

void WorldModel::remesh(ChunkPosition position) { m_scheduler.queueMesh(position); }

// The worker forgets an unloaded chunk's requests and meshes, so every mesh
// it hands over belongs to a loaded chunk.
void WorldModel::update(ChunkPosition eyeColumn, Clock::time_point now) {
  // The bursts end first, so their summaries are logged before this tick's work.
  for (BurstLines* lines : {&m_farChunks, &m_excessChunks, &m_unloadedForRoom})
    lines->end(now);
  freeVoxels();
  m_scheduler.update(eyeColumn, now);
  ChunkPosition position;
  Mesh mesh;
  // A later mesh of the same chunk replaces an earlier one not yet taken.
  while (m_worker.takeFinished(position, mesh))
    m_finishedMeshes[position] = std::move(mesh);
}

Mesh WorldModel::takeFinishedMesh(ChunkPosition position) {
  const auto finished = m_finishedMeshes.find(position);
  // A null Mesh means no finished mesh waits for the chunk.
  if (finished == m_finishedMeshes.end())
    return nullptr;
  Mesh mesh = std::move(finished->second);
  // Taking a mesh removes it, so each mesh is drawn at most once.
  m_finishedMeshes.erase(finished);
  return mesh;
}
