/*
 * Builds chunk meshes on a background thread. Other threads queue positions with a detail level; a
 * position already queued only has its level updated and keeps its place in the FIFO order. The
 * worker waits until there is work, takes one position, copies its region from the shared volume
 * into a private scratch volume under `m_volumeMutex`, and then extracts surfaces, section meshes
 * and column links from the copy. The result goes into `m_finished` for `takeFinished`, unless
 * `forget` was called for that position in the meantime. `m_queuesMutex` guards the queues and the
 * in-progress state, and `m_wakeMutex` guards `m_hasWork` and `m_running`.
 */
#include "world/MeshWorker.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "log/Log.h"
#include "vox/VolumeResampler.h"
#include "world/ChunkRegions.h"

// The thread starts running `ThreadLoop` from inside the constructor, so every member it touches
// must be constructed before `m_thread`.
MeshWorker::MeshWorker(std::mutex& volumeMutex, WorldVolume& volume)
    : m_scratchVolume(WorldVolumeBlockSide), m_volumeMutex(volumeMutex), m_volume(volume),
      m_thread(&MeshWorker::ThreadLoop, this) {}

MeshWorker::~MeshWorker() {
  {
    // Setting the flag under the wake mutex means the worker cannot check its predicate and then
    // sleep past the stop request.
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_running = false;
  }
  m_wakeCondition.notify_one();
  // Waits for any build in progress to finish, since `waitForWork` only returns false between
  // builds.
  m_thread.join();
}

void MeshWorker::queueChunkForUpdate(ChunkPosition position, MeshDetail detail,
                                     unsigned finerSides) {
  std::lock_guard<std::mutex> queueLock(m_queuesMutex);
  // `m_queuedChunks` and `m_chunkQueue` hold the same positions, and `takeQueued` relies on this.
  // That is why a failed `push_back` removes the entry that was just added before rethrowing.
  const auto [queued, added] =
      m_queuedChunks.insert_or_assign(position, MeshLevel{detail, finerSides});
  if (added) {
    try {
      m_chunkQueue.push_back(queued->first);
    } catch (...) {
      m_queuedChunks.erase(queued);
      throw;
    }
  }
  {
    // The wake mutex is taken while `m_queuesMutex` is still held.
    std::lock_guard<std::mutex> wakeLock(m_wakeMutex);
    m_hasWork = true;
  }
  m_wakeCondition.notify_one();
}

// Hands over one result per call, oldest first, and returns false when none is ready.
bool MeshWorker::takeFinished(ChunkPosition& position, Mesh& mesh) {
  std::lock_guard<std::mutex> lock(m_queuesMutex);
  if (m_finished.empty()) {
    return false;
  }
  position = m_finished.front().first;
  mesh = std::move(m_finished.front().second);
  m_finished.pop_front();
  return true;
}

void MeshWorker::forget(ChunkPosition position) {
  std::lock_guard<std::mutex> lock(m_queuesMutex);
  // The queue is searched only when the map held the position, so the erased iterator points at a
  // real entry.
  if (m_queuedChunks.erase(position) != 0)
    m_chunkQueue.erase(std::find(m_chunkQueue.begin(), m_chunkQueue.end(), position));
  // A build that is running cannot be stopped, so it is flagged instead and `deliver` drops its
  // result.
  if (m_inProgress == position)
    m_inProgressForgotten = true;
  m_finished.erase(std::remove_if(m_finished.begin(), m_finished.end(),
                                  [&](const auto& finished) { return finished.first == position; }),
                   m_finished.end());
}

// The private copy is the worker's alone, so it is set up here.
void MeshWorker::ThreadLoop() {
  configureScratchVolume(m_scratchVolume);
  ChunkPosition position;
  MeshLevel level;
  while (waitForWork()) {
    // An empty queue clears `m_hasWork`, so the next `waitForWork` sleeps.
    if (!takeQueued(position, level))
      continue;
    Mesh mesh;
    try {
      // If building throws, the mesh stays empty. `deliver` is still called so that the
      // in-progress state is cleared.
      mesh = build(position, level);
    } catch (const std::exception& error) {
      logError() << "could not mesh chunk " << position.x << ", " << position.y << ", "
                << position.z << ": " << error.what();
    }
    deliver(position, std::move(mesh));
  }
}

bool MeshWorker::waitForWork() {
  std::unique_lock<std::mutex> lock(m_wakeMutex);
  m_wakeCondition.wait(lock, [this] { return m_hasWork || !m_running; });
  return m_running;
}

// Marks the taken position as in progress, under the same lock `forget` uses.
bool MeshWorker::takeQueued(ChunkPosition& position, MeshLevel& level) {
  std::lock_guard<std::mutex> lock(m_queuesMutex);
  if (m_chunkQueue.empty()) {
    m_hasWork = false;
    return false;
  }
  position = m_chunkQueue.front();
  m_chunkQueue.pop_front();
  const auto queued = m_queuedChunks.find(position);
  level = queued->second;
  m_queuedChunks.erase(queued);
  m_inProgress = position;
  m_inProgressForgotten = false;
  return true;
}

Mesh MeshWorker::build(ChunkPosition position, MeshLevel level) {
  const Vox::Region copyRegion = chunkCopyRegion(position);
  {
    // The shared volume is locked only for the copy; extraction and mesh building run on the
    // scratch copy without it.
    std::lock_guard<std::mutex> lock(m_volumeMutex);
    Vox::VolumeResampler<WorldVolume, WorldVolume>(&m_volume, copyRegion, &m_scratchVolume,
                                                   copyRegion)
        .execute();
  }
  extractChunkSurfaces(m_scratchVolume, position, level, m_surfaces);
  const Vox::Vector3DInt32 corner = chunkLowerCorner(position);
  const Vox::Vector3DFloat origin(float(corner.x), float(corner.y), float(corner.z));
  Mesh mesh = std::make_unique<ChunkMesh>();
  mesh->sections = buildSectionMeshes(m_surfaces.opaque, origin, level.detail);
  mesh->seeThrough = buildSectionMeshes(m_surfaces.seeThrough, origin, level.detail);
  // `m_blocks` and `m_surfaces` are reused from one build to the next.
  m_blocks.resize(ChunkBlocks);
  m_scratchVolume.readRegion({chunkLowerCorner(position), chunkUpperCorner(position)},
                             m_blocks.data());
  mesh->links = columnLinks(m_blocks.data());
  return mesh;
}

// A mesh that cannot be handed over for want of memory is reported like one
// that cannot be built.
void MeshWorker::deliver(ChunkPosition position, Mesh mesh) {
  std::lock_guard<std::mutex> lock(m_queuesMutex);
  // The flag is read and cleared under the lock together with `m_inProgress`. `forget` therefore
  // either flags this build or finds its result in `m_finished`.
  const bool forgotten = m_inProgressForgotten;
  m_inProgress.reset();
  m_inProgressForgotten = false;
  if (!mesh || forgotten)
    return;
  try {
    m_finished.emplace_back(position, std::move(mesh));
  } catch (const std::exception& error) {
    logError() << "could not mesh chunk " << position.x << ", " << position.y << ", "
              << position.z << ": " << error.what();
  }
}
