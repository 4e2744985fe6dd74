/*
 * Decides when, and at what detail, each loaded chunk is sent to `m_queue` to be meshed. When
 * blocks arrive for a chunk, every loaded chunk in the 3x3 columns around it at the same height is
 * remeshed at once if its own 3x3 neighbourhood has blocks, or else given a deadline. `update`
 * records the eye column, flushes the deadlines that are due and then requeues a bounded number of
 * chunks whose wanted level has changed, nearest first. `m_meshLevel` holds the level last queued
 * for each chunk, and `forget` drops both maps' entries for a chunk.
 */
#include "world/MeshScheduler.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "world/CoarseSurface.h"

MeshScheduler::MeshScheduler(const ChunkStates& chunks, DetailPolicy policy, Queue queue)
    : m_chunks(chunks), m_policy(policy), m_queue(std::move(queue)) {}

// A chunk's blocks also change its neighbours' borders, so all nine columns are visited, the chunk
// itself included. For (5, 2, 7) that is x from 4 to 6 and z from 6 to 8.
void MeshScheduler::blocksArrived(ChunkPosition position, Clock::time_point now) {
  // Read by `queueDueRemeshes` to tell when arrivals have gone quiet.
  m_lastBlocksArrival = now;
  for (std::int32_t x = position.x - 1; x <= position.x + 1; ++x) {
    for (std::int32_t z = position.z - 1; z <= position.z + 1; ++z) {
      const ChunkPosition neighbour(x, position.y, z);
      if (isLoaded(neighbour))
        scheduleRemesh(neighbour, now);
    }
  }
}

// A column with no entry in `m_chunks` counts the same as one whose blocks have not arrived.
bool MeshScheduler::neighbourhoodComplete(ChunkPosition position) const {
  for (std::int32_t x = position.x - 1; x <= position.x + 1; ++x)
    for (std::int32_t z = position.z - 1; z <= position.z + 1; ++z) {
      const auto chunk = m_chunks.find(ChunkPosition(x, position.y, z));
      if (chunk == m_chunks.end() || !chunk->second.hasBlocks)
        return false;
    }
  return true;
}

void MeshScheduler::scheduleRemesh(ChunkPosition position, Clock::time_point now) {
  if (neighbourhoodComplete(position)) {
    m_remeshDeadlines.erase(position);
    queueMesh(position);
  } else {
    // `emplace` leaves an existing deadline as it is, so further arrivals do not push a waiting
    // chunk's deadline later.
    m_remeshDeadlines.emplace(position, now + NeighbourWait);
  }
}

// The level is recorded as soon as it is queued, before any mesh exists, so neighbours'
// `wantedLevel` calls already see it.
void MeshScheduler::queueMesh(ChunkPosition position) {
  if (!isLoaded(position))
    return;
  const MeshLevel level = wantedLevel(position);
  m_queue(position, level);
  m_meshLevel[position] = level;
}

void MeshScheduler::forget(ChunkPosition position) {
  m_remeshDeadlines.erase(position);
  m_meshLevel.erase(position);
}

std::optional<MeshLevel> MeshScheduler::meshLevel(ChunkPosition position) const {
  const auto level = m_meshLevel.find(position);
  if (level == m_meshLevel.end())
    return std::nullopt;
  return level->second;
}

void MeshScheduler::update(ChunkPosition eyeColumn, Clock::time_point now) {
  m_eyeColumn = eyeColumn;
  queueDueRemeshes(now);
  queueDetailChanges();
}

void MeshScheduler::queueDueRemeshes(Clock::time_point now) {
  // Once no blocks have arrived for `QuietWait`, every waiting chunk is flushed in the same pass,
  // whatever its deadline.
  const bool quiet = now - m_lastBlocksArrival >= QuietWait;
  for (auto it = m_remeshDeadlines.begin(); it != m_remeshDeadlines.end();) {
    const ChunkPosition position = it->first;
    if (quiet || now >= it->second || neighbourhoodComplete(position)) {
      queueMesh(position);
      it = m_remeshDeadlines.erase(it);
    } else {
      ++it;
    }
  }
}

// The chunk's current detail, or nullopt if it was never queued, goes to the policy together with
// its distance.
MeshDetail MeshScheduler::wantedDetail(ChunkPosition position) const {
  const auto meshed = m_meshLevel.find(position);
  return m_policy.wantedDetail(
      columnDistance(position, m_eyeColumn),
      meshed == m_meshLevel.end() ? std::nullopt : std::optional(meshed->second.detail));
}

// A neighbour that has not been meshed yet counts with the detail it will
// get, so that a coarse chunk is not meshed again as its neighbours follow.
MeshLevel MeshScheduler::wantedLevel(ChunkPosition position) const {
  const MeshDetail detail = wantedDetail(position);
  if (detail != MeshDetail::Coarse)
    return {detail, 0};
  const std::pair<ChunkSide, ChunkPosition> sides[] = {
      {LowXSide, {position.x - 1, position.y, position.z}},
      {HighXSide, {position.x + 1, position.y, position.z}},
      {LowZSide, {position.x, position.y, position.z - 1}},
      {HighZSide, {position.x, position.y, position.z + 1}}};
  // As an example, a coarse chunk whose only non-coarse loaded neighbour lies at +X gets just
  // `HighXSide`; unloaded neighbours add no bits.
  unsigned finerSides = 0;
  for (const auto& [side, neighbour] : sides) {
    if (!isLoaded(neighbour))
      continue;
    const auto meshed = m_meshLevel.find(neighbour);
    const MeshDetail other = meshed != m_meshLevel.end() ? meshed->second.detail
                                                          : wantedDetail(neighbour);
    if (other != MeshDetail::Coarse)
      finerSides |= side;
  }
  return {detail, finerSides};
}

// Chunks still waiting for their neighbours get the right detail when they
// are meshed anyway.
void MeshScheduler::queueDetailChanges() {
  std::vector<std::pair<std::int64_t, ChunkPosition>> changes;
  // Chunks that still have a deadline are left out, since they get their wanted level when they
  // are flushed.
  for (const auto& [position, level] : m_meshLevel)
    if (level != wantedLevel(position) && m_remeshDeadlines.count(position) == 0)
      changes.emplace_back(columnDistance(position, m_eyeColumn), position);
  // Sorting (distance, position) pairs puts the nearest chunks first; whatever is left over past
  // `DetailRemeshesPerUpdate` is found again on a later update.
  const std::size_t count = std::min(changes.size(), DetailRemeshesPerUpdate);
  std::partial_sort(changes.begin(), changes.begin() + std::ptrdiff_t(count), changes.end());
  for (std::size_t i = 0; i < count; ++i)
    queueMesh(changes[i].second);
}
