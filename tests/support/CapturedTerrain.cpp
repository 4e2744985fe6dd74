/*
 * Loads the capture once into a static vector of packets; the file is a run of packets, each an id
 * byte followed by the body that packet's own parse reads. The MapChunk packets are then indexed
 * by column as pointers to their type arrays, which stay valid because the packet vector is static
 * and never changes. On first use, block() copies those arrays into one Blocks array covering the
 * bounding rectangle of all columns. columns() and innerColumns() list the index's keys in the
 * map's order.
 */
#include "CapturedTerrain.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "protocol/ByteReader.h"

namespace CapturedTerrain {

namespace {

// The reader sees everything from offset to the end; offset then moves past exactly what parse
// consumed, so it lands on the next id byte.
template <typename PacketType>
PacketType parseAt(const std::vector<unsigned char>& bytes, std::size_t& offset) {
  PacketType packet;
  ByteReader reader(bytes.data() + offset, bytes.size() - offset);
  packet.parse(reader);
  offset += reader.consumed();
  return packet;
}

std::vector<Packet> load() {
  std::ifstream file(path(), std::ios::binary);
  if (!file)
    throw std::runtime_error("cannot read " + path());
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
  std::vector<Packet> packets;
  for (std::size_t offset = 0; offset < bytes.size();) {
    const unsigned char id = bytes[offset++];
    if (id == TSPackets::Prechunk::Id)
      packets.emplace_back(parseAt<TSPackets::Prechunk>(bytes, offset));
    else if (id == TSPackets::MapChunk::Id)
      packets.emplace_back(parseAt<TSPackets::MapChunk>(bytes, offset));
    else
      throw std::runtime_error(path() + " holds a packet of id " + std::to_string(id));
  }
  return packets;
}

// Binary search needs `all` sorted; columns() returns map keys, which follow ChunkPosition's
// ordering.
bool captured(const std::vector<ChunkPosition>& all, ChunkPosition column) {
  return std::binary_search(all.begin(), all.end(), column);
}

// The block types of every captured column, by column.
const std::map<ChunkPosition, const std::vector<signed char>*>& columnTypes() {
  // A MapChunk's x and z go through chunkOfBlock as a block position; when two packets name the
  // same column, the later one's array replaces the earlier.
  static const std::map<ChunkPosition, const std::vector<signed char>*> types = [] {
    std::map<ChunkPosition, const std::vector<signed char>*> byColumn;
    for (const Packet& packet : packets())
      if (const auto* chunk = std::get_if<TSPackets::MapChunk>(&packet))
        byColumn[chunkOfBlock(chunk->x, 0, chunk->z)] = &chunk->type;
    return byColumn;
  }();
  return types;
}

// Every captured block in one array, x slowest, then z, then y, for
// lookups by the million.
class Blocks {
public:
  // Upper bounds are exclusive corners. Example: columns with lower x corners 48 and 240 and
  // ChunkSizeX 16 give width 240 + 16 - 48 = 208.
  Blocks() {
    const auto& types = columnTypes();
    m_lower = chunkLowerCorner(types.begin()->first);
    Vox::Vector3DInt32 upper = m_lower;
    for (const auto& column : types) {
      const Vox::Vector3DInt32 corner = chunkLowerCorner(column.first);
      m_lower = {std::min(m_lower.x, corner.x), 0, std::min(m_lower.z, corner.z)};
      upper = {std::max(upper.x, corner.x + ChunkSizeX), 0, std::max(upper.z, corner.z + ChunkSizeZ)};
    }
    m_width = upper.x - m_lower.x;
    m_depth = upper.z - m_lower.z;
    // Zero filled, so positions between captured columns read as 0.
    m_types.assign(std::size_t(m_width) * std::size_t(m_depth) * ChunkSizeY, 0);
    for (const auto& [column, columnBlocks] : types) {
      const Vox::Vector3DInt32 corner = chunkLowerCorner(column);
      // The source column is laid out as (x * ChunkSizeZ + z) * ChunkSizeY + y, the same y-fastest
      // order as m_types, so each x, z pair copies one contiguous run of ChunkSizeY.
      for (int x = 0; x < ChunkSizeX; ++x)
        for (int z = 0; z < ChunkSizeZ; ++z)
          std::copy_n(columnBlocks->begin() + std::ptrdiff_t((x * ChunkSizeZ + z) * ChunkSizeY),
                      ChunkSizeY, m_types.begin() + std::ptrdiff_t(index(corner.x + x, 0, corner.z + z)));
    }
  }

  std::uint8_t at(std::int32_t x, std::int32_t y, std::int32_t z) const {
    // The differences are taken in 64 bits so that coordinates near the int32 limits cannot
    // overflow before the range check.
    const std::int64_t dx = std::int64_t(x) - m_lower.x, dz = std::int64_t(z) - m_lower.z;
    if (dx < 0 || dx >= m_width || dz < 0 || dz >= m_depth || y < 0 || y >= ChunkSizeY)
      return 0;
    return static_cast<std::uint8_t>(m_types[index(x, y, z)]);
  }

private:
  std::size_t index(std::int32_t x, std::int32_t y, std::int32_t z) const {
    // Example: with m_lower (48, 0, 32) and m_depth 208, block (50, 5, 40) lands at (2 * 208 + 8)
    // * ChunkSizeY + 5.
    return (std::size_t(x - m_lower.x) * std::size_t(m_depth) + std::size_t(z - m_lower.z)) *
               ChunkSizeY +
           std::size_t(y);
  }

  Vox::Vector3DInt32 m_lower;
  std::int32_t m_width = 0;
  std::int32_t m_depth = 0;
  std::vector<signed char> m_types;
};

} // namespace

std::string path() { return TS_TEST_DATA_DIR "/terrain-columns.bin"; }

const std::vector<Packet>& packets() {
  // If load throws, the static is left uninitialised, so the next call tries the load again.
  static const std::vector<Packet> all = load();
  return all;
}

std::vector<ChunkPosition> columns() {
  std::vector<ChunkPosition> all;
  for (const auto& column : columnTypes())
    all.push_back(column.first);
  return all;
}

std::vector<ChunkPosition> innerColumns() {
  const std::vector<ChunkPosition> all = columns();
  std::vector<ChunkPosition> inner;
  for (ChunkPosition column : all) {
    bool surrounded = true;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz)
        surrounded = surrounded && captured(all, {column.x + dx, 0, column.z + dz});
    if (surrounded)
      inner.push_back(column);
  }
  return inner;
}

std::uint8_t block(std::int32_t x, std::int32_t y, std::int32_t z) {
  // Built on the first call, which also loads the packets if nothing has yet.
  static const Blocks all;
  return all.at(x, y, z);
}

} // namespace CapturedTerrain
