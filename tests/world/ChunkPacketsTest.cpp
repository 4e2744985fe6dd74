// The chunk packets' effects on the world model, without a window: the
// blocks they write, the chunks they load, the meshes they cause and the
// lines for what the world cannot hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ColumnPacket.h"
#include "ModelFixture.h"
#include "OutputCapture.h"
#include "world/ChunkPackets.h"

namespace {

using Lines = std::vector<std::string>;

// Mode 1 announces a chunk to load and mode 0 one to unload; chunkX and chunkZ are chunk
// coordinates, not blocks.
TSPackets::Prechunk prechunk(std::int32_t chunkX, std::int32_t chunkZ, bool load) {
  TSPackets::Prechunk packet;
  packet.chunkX = chunkX;
  packet.chunkZ = chunkZ;
  packet.mode = load ? 1 : 0;
  return packet;
}

// An all-air column whose position is then set in block coordinates: fullColumn(160, 0, 160) lands
// in chunk 10, 10, and a y of 200 puts it above the world's single layer.
TSPackets::MapChunk fullColumn(std::int32_t x, std::int16_t y, std::int32_t z) {
  TSPackets::MapChunk chunk = columnPacket({0, 0, 0}, [](int, int, int) { return 0; });
  chunk.x = x;
  chunk.y = y;
  chunk.z = z;
  return chunk;
}

// y and type are narrowed to signed bytes as on the wire, so a y of -1 arrives as -1 and must be
// refused.
TSPackets::BlockChange blockChange(std::int32_t x, int y, std::int32_t z, int type) {
  TSPackets::BlockChange change;
  change.x = x;
  change.y = static_cast<signed char>(y);
  change.z = z;
  change.blockType = static_cast<signed char>(type);
  return change;
}

// A map chunk of a box of blocks that all have one type.
TSPackets::MapChunk box(std::int32_t x, int y, std::int32_t z, int width, int height, int depth,
                        int type) {
  TSPackets::MapChunk chunk;
  chunk.x = x;
  chunk.y = static_cast<short>(y);
  chunk.z = z;
  // Sizes are stored as the count less one: a width of 3 becomes sizeX 2, and a single block has
  // all sizes 0.
  chunk.sizeX = static_cast<signed char>(width - 1);
  chunk.sizeY = static_cast<signed char>(height - 1);
  chunk.sizeZ = static_cast<signed char>(depth - 1);
  // A negative product of the sizes gives no blocks instead of a huge unsigned count; widths of
  // -2, -2, 1 still multiply to 4.
  const std::size_t blocks = std::size_t(std::max(0, width * height * depth));
  chunk.type.assign(blocks, static_cast<signed char>(type));
  chunk.metadata.assign(blocks, 0);
  chunk.blockLight.assign(blocks, 0);
  chunk.skyLight.assign(blocks, 0);
  return chunk;
}

// One record of a multi-block change: x and z are offsets inside the chunk, so x 8, z 8 in chunk
// 1, 1 is block 24, 24.
struct Record {
  int x, y, z, type;
};

// As the packet holds its records: y of 128 and above reads as a negative
// byte.
TSPackets::MultiBlockChange multiBlockChange(std::int32_t chunkX, std::int32_t chunkZ,
                                             const std::vector<Record>& records) {
  TSPackets::MultiBlockChange change;
  change.chunkX = chunkX;
  change.chunkZ = chunkZ;
  change.count = static_cast<short>(records.size());
  for (const Record& r : records) {
    change.blockX.push_back(static_cast<signed char>(r.x));
    change.blockY.push_back(static_cast<signed char>(r.y));
    change.blockZ.push_back(static_cast<signed char>(r.z));
    change.types.push_back(static_cast<signed char>(r.type));
    change.metadata.push_back(0);
  }
  return change;
}

TEST(ChunkPackets, MapChunkLandsInPayloadOrderAndIsMeshed) {
  WorldModel world;
  OutputCapture capture;
  const ChunkPosition chunk(-2, 0, 3), marker(20, 0, 20);
  ChunkPackets::apply(world, prechunk(chunk.x, chunk.z, true));
  ChunkPackets::apply(world, prechunk(marker.x, marker.z, true));
  // A floor of stone five blocks high, and four marked blocks.
  TSPackets::MapChunk column = columnPacket(chunk, [](int, int y, int) { return y < 5 ? 1 : 0; });
  // The payload runs y fastest, then z, then x: index 1 is y 1, index 128 is z 1 and index 2048 is
  // x 1, all counted from the corner -32, 0, 48.
  column.type[0] = 7;
  column.type[1] = 2;
  column.type[128] = 3;
  // 0xFF goes in as a signed byte and must read back as type 255, not -1.
  column.type[2048] = static_cast<signed char>(0xFF);
  ChunkPackets::apply(world, column);

  EXPECT_EQ(voxelAt(world, {-32, 0, 48}).m_type, 7);
  EXPECT_EQ(voxelAt(world, {-32, 1, 48}).m_type, 2);
  EXPECT_EQ(voxelAt(world, {-32, 0, 49}).m_type, 3);
  EXPECT_EQ(voxelAt(world, {-31, 0, 48}).m_type, 255);
  // -32 + 15 and 48 + 15: the chunk's last column, stone up to y 4 and air from y 5.
  EXPECT_EQ(voxelAt(world, {-17, 4, 63}).m_type, 1);
  EXPECT_EQ(voxelAt(world, {-17, 5, 63}).m_type, 0);
  EXPECT_TRUE(world.chunks().at(chunk).hasBlocks);

  const std::map<ChunkPosition, Mesh> meshes = meshesUpTo(world, marker, afterEveryWait());
  ASSERT_EQ(meshes.count(chunk), 1u);
  EXPECT_FALSE(meshes.at(chunk)->empty());
  EXPECT_FALSE(capture.mentions("chunk"));
}

TEST(ChunkPackets, OddServersLeaveTheBookkeepingWholeWithALineEach) {
  WorldModel world;
  OutputCapture capture;
  // Of the odd packets below, a second load, an unload of an unknown chunk, an unannounced column
  // (loaded anyway), one above the layer and one past the edge each give a line; the one-block
  // column, the empty column and the edit of an unloaded chunk give none.
  ChunkPackets::apply(world, prechunk(3, -4, true));
  ChunkPackets::apply(world, prechunk(3, -4, true));
  ChunkPackets::apply(world, prechunk(9, -4, false));
  ChunkPackets::apply(world, fullColumn(160, 0, 160));  // never announced
  ChunkPackets::apply(world, fullColumn(320, 200, 0));  // above the world's single layer
  ChunkPackets::apply(world, fullColumn(std::numeric_limits<int>::max() - 20, 0, 0));
  TSPackets::MapChunk single = fullColumn(0, 0, 0);
  single.sizeX = single.sizeY = single.sizeZ = 0;
  single.type.assign(1, 1);
  ChunkPackets::apply(world, single);
  TSPackets::MapChunk empty = fullColumn(0, 0, 0);
  empty.type.clear();
  ChunkPackets::apply(world, empty);
  ChunkPackets::apply(world, blockChange(1, 1, 1, 5));  // a chunk that is not loaded

  // Only 3, -4 and the unannounced 10, 10 end up loaded; 9, -4 never was, and block 0, 0, 0 lies
  // in no loaded chunk.
  EXPECT_EQ(world.chunks().size(), 2u);
  EXPECT_TRUE(world.isLoaded({3, 0, -4}));
  EXPECT_TRUE(world.isLoaded({10, 0, 10}));
  EXPECT_TRUE(world.chunks().at({10, 0, 10}).hasBlocks);
  EXPECT_FALSE(world.chunks().at({3, 0, -4}).hasBlocks);
  EXPECT_EQ(voxelAt(world, {0, 0, 0}).m_type, 0);
  EXPECT_EQ(voxelAt(world, {1, 1, 1}).m_type, 0);
  EXPECT_EQ(capture.out(),
            (Lines{"tried to load chunk twice: 3, 0, -4",
                   "tried to unload chunk that was not loaded: 9, 0, -4",
                   "loaded chunk 10, 10, which the server sent without announcing it",
                   "ignored map chunk outside the world's single layer at y 200",
                   "ignored map chunk beyond the edge of the world at 2147483627, 0"}));
  EXPECT_TRUE(capture.err().empty());
}

// One packet of edits, the chunks meshed again after it, and blocks with the
// types they must have then.
struct EditCase {
  const char* name;
  std::function<void(WorldModel&)> send;
  std::set<ChunkPosition> remeshed;
  std::vector<std::pair<Vox::Vector3DInt32, int>> blocks;
};

// The packet is captured by value, so a table of cases can be built first and each packet sent
// later by playEdits.
template <class Packet> std::function<void(WorldModel&)> sending(Packet packet) {
  return [packet](WorldModel& world) { ChunkPackets::apply(world, packet); };
}

// Four chunks around the corner (16, 16) on a stone floor five blocks high,
// all meshed, and a marker chunk far from them.
class EditedFloor : public testing::Test {
protected:
  void SetUp() override {
    for (ChunkPosition chunk : Chunks) {
      ChunkPackets::apply(m_world, prechunk(chunk.x, chunk.z, true));
      ChunkPackets::apply(m_world,
                          columnPacket(chunk, [](int, int y, int) { return y < 5 ? 1 : 0; }));
    }
    ChunkPackets::apply(m_world, prechunk(Marker.x, Marker.z, true));
    // Setup must mesh exactly the four floor chunks, so that each later meshesUpTo sees only what
    // one edit caused.
    ASSERT_EQ(meshesUpTo(m_world, Marker, afterEveryWait()).size(), Chunks.size());
  }

  // Sends each packet in turn and checks what it changed.
  void playEdits(const std::vector<EditCase>& cases) {
    for (const EditCase& edit : cases) {
      SCOPED_TRACE(edit.name);
      edit.send(m_world);
      // The set is compared whole, so a needless remesh of an untouched neighbour fails as surely
      // as a missing one.
      std::set<ChunkPosition> remeshed;
      for (const auto& mesh : meshesUpTo(m_world, Marker, afterEveryWait()))
        remeshed.insert(mesh.first);
      EXPECT_EQ(remeshed, edit.remeshed);
      for (const auto& [block, type] : edit.blocks)
        EXPECT_EQ(voxelAt(m_world, block).m_type, type)
            << block.x << ", " << block.y << ", " << block.z;
    }
  }

  static constexpr ChunkPosition Marker{6, 0, 6};
  static constexpr std::array<ChunkPosition, 4> Chunks = {
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}};
  WorldModel m_world;
  OutputCapture m_capture;
};

TEST_F(EditedFloor, EditsRemeshEachChunkThatShowsThemOnce) {
  const ChunkPosition a(0, 0, 0), b(1, 0, 0), c(0, 0, 1), d(1, 0, 1);
  // Chunk a holds blocks 0 to 15 on x and z, so an edit at x 15 or x 16 remeshes both a and b, one
  // at 15, 15 remeshes all four, and a block set to the type it already has remeshes none.
  const std::vector<EditCase> cases = {
      {"block in the middle of a chunk", sending(blockChange(8, 4, 8, 0)), {a}, {{{8, 4, 8}, 0}}},
      {"block placed on the floor", sending(blockChange(8, 5, 8, 3)), {a}, {{{8, 5, 8}, 3}}},
      {"last row before the next chunk", sending(blockChange(15, 4, 8, 0)), {a, b},
       {{{15, 4, 8}, 0}}},
      {"first row of the next chunk", sending(blockChange(16, 4, 3, 0)), {a, b},
       {{{16, 4, 3}, 0}}},
      {"corner of four chunks", sending(blockChange(15, 4, 15, 7)), {a, b, c, d},
       {{{15, 4, 15}, 7}}},
      {"several blocks of one chunk",
       sending(multiBlockChange(0, 0, {{4, 4, 4, 0}, {5, 4, 4, 0}, {6, 3, 4, 0}, {7, 5, 7, 2}})),
       {a},
       {{{4, 4, 4}, 0}, {{5, 4, 4}, 0}, {{6, 3, 4}, 0}, {{7, 5, 7}, 2}, {{6, 4, 4}, 1}}},
      {"several blocks, one on the border",
       sending(multiBlockChange(1, 1, {{8, 2, 8, 0}, {9, 100, 10, 5}, {0, 4, 9, 0}})),
       {c, d},
       {{{24, 2, 24}, 0}, {{25, 100, 26}, 5}, {{16, 4, 25}, 0}, {{16, 4, 24}, 1}}},
      {"block set to what it is", sending(blockChange(8, 4, 8, 0)), {}, {{{8, 4, 8}, 0}}},
  };
  // In chunk 1, 1 the record 0, 4, 9 is block 16, 4, 25, on d's border with c, which is why c is
  // remeshed too; 6, 4, 4 and 16, 4, 24 check that untouched neighbours keep their stone.
  playEdits(cases);
  EXPECT_FALSE(m_capture.mentions("ignored"));
  EXPECT_TRUE(m_capture.err().empty());
}

// A map chunk smaller than a column, or out of a column's place, is what
// servers send when many blocks of a chunk change, or for the ground apart
// from the air above it: its blocks are edits of the chunks they fall in.
TEST_F(EditedFloor, BoxesOfBlocksAreEditsOfTheChunksTheyFallIn) {
  const ChunkPosition a(0, 0, 0), b(1, 0, 0), c(0, 0, 1), d(1, 0, 1);
  // x 2 to 3, y 5 to 6 at z 2: four blocks, whose types the next line replaces.
  TSPackets::MapChunk slope = box(2, 5, 2, 2, 2, 1, 3);
  slope.type = {3, 0, 3, 2};  // x 2: dirt, air; x 3: dirt, grass (y fastest)
  // Boxes are split among the chunks they overlap: x and z 14 to 17 reach all four while 18, 4, 17
  // just past the box keeps stone; y 126 to 131 keeps the two blocks up to 127 and drops four.
  const std::vector<EditCase> cases = {
      {"box inside a chunk", sending(box(4, 3, 4, 3, 4, 2, 0)), {a},
       {{{4, 3, 4}, 0}, {{6, 6, 5}, 0}, {{7, 3, 4}, 1}, {{4, 2, 4}, 1}}},
      {"blocks in payload order", sending(slope), {a},
       {{{2, 5, 2}, 3}, {{2, 6, 2}, 0}, {{3, 5, 2}, 3}, {{3, 6, 2}, 2}}},
      {"box across four chunks", sending(box(14, 0, 14, 4, 5, 4, 4)), {a, b, c, d},
       {{{14, 0, 14}, 4}, {{17, 4, 17}, 4}, {{14, 4, 17}, 4}, {{18, 4, 17}, 1}}},
      {"a column in halves, out of a chunk's place",
       sending(box(8, 0, 8, 16, 64, 16, 0)), {a, b, c, d},
       {{{8, 4, 8}, 0}, {{23, 4, 23}, 0}, {{24, 4, 24}, 1}}},
      {"box reaching above the world", sending(box(4, 126, 4, 1, 6, 1, 5)), {a},
       {{{4, 126, 4}, 5}, {{4, 127, 4}, 5}}},
  };
  playEdits(cases);
  // Only the box reaching above the world writes a line, counting the four dropped blocks and
  // naming the box's corner.
  EXPECT_EQ(m_capture.out(),
            (Lines{"ignored 4 blocks of a map chunk outside the world's single layer at 4, 126, 4"}));
  EXPECT_TRUE(m_capture.err().empty());
}

TEST_F(EditedFloor, EditsOutsideTheLoadedWorldChangeNothing) {
  const int max = std::numeric_limits<int>::max();
  // The chunk that holds x max, 134217727 in the lines below; its block at offset 15 is max
  // itself, since the low four bits of max are all set.
  const ChunkPosition edge(max >> ChunkShiftX, 0, 0);
  ChunkPackets::apply(m_world, prechunk(edge.x, edge.z, true));
  // Chunk 2, 0 (blocks 32 to 47) is never announced; y 200 and 128 become negative bytes and are
  // dropped while 2, 4, 2 of the same packet still applies and remeshes 0, 0; the blocks of chunk
  // max start at max times 16, past 32 bits.
  const std::vector<EditCase> cases = {
      {"block of a chunk that is not loaded, next to one that is",
       sending(blockChange(32, 4, 8, 5)), {}, {{{32, 4, 8}, 0}}},
      {"blocks of a chunk that is not loaded",
       sending(multiBlockChange(2, 1, {{0, 4, 0, 5}, {3, 3, 3, 5}})), {},
       {{{32, 4, 16}, 0}, {{35, 3, 19}, 0}}},
      {"block below the world", sending(blockChange(8, -1, 8, 5)), {}, {{{8, -1, 8}, 0}}},
      {"blocks above the world, one inside",
       sending(multiBlockChange(0, 0, {{3, 200, 3, 5}, {3, 128, 4, 5}, {2, 4, 2, 0}})),
       {{0, 0, 0}},
       {{{3, 200, 3}, 0}, {{3, 128, 4}, 0}, {{2, 4, 2}, 0}}},
      {"block beyond the edge of the world", sending(blockChange(max, 4, 8, 5)), {},
       {{{max, 4, 8}, 0}}},
      {"blocks beyond the edge of the world",
       sending(multiBlockChange(edge.x, 0, {{15, 4, 8, 5}})), {}, {{{max, 4, 8}, 0}}},
      {"chunk whose blocks lie beyond 32 bits", sending(multiBlockChange(max, 0, {{0, 0, 0, 5}})),
       {}, {}},
      {"box of a chunk that is not loaded", sending(box(36, 2, 4, 2, 2, 2, 5)), {},
       {{{36, 2, 4}, 0}, {{37, 3, 5}, 0}}},
      {"box below the world", sending(box(4, -8, 4, 2, 8, 2, 5)), {}, {{{4, -1, 4}, 0}}},
      {"box beyond the edge of the world", sending(box(max - 3, 4, 8, 2, 1, 1, 5)), {},
       {{{max - 3, 4, 8}, 0}}},
      {"box whose sizes are below zero", sending(box(4, 4, 4, -2, -2, 1, 5)), {},
       {{{4, 4, 4}, 1}}},
  };
  playEdits(cases);
  // Edits and boxes aimed at chunks 2, 0 and 2, 1 must not load them, unlike a whole column sent
  // without an announcement.
  EXPECT_FALSE(m_world.isLoaded({2, 0, 0}));
  EXPECT_FALSE(m_world.isLoaded({2, 0, 1}));
  const Lines lines = m_capture.out();
  // Each listed line must appear exactly once, so a refused edit is neither silent nor reported
  // twice.
  for (const char* line : {
           "ignored block change outside the world's single layer at y -1",
           "ignored 2 block changes outside the world's single layer in chunk 0, 0",
           "ignored block change beyond the edge of the world at 2147483647, 8",
           "ignored block changes beyond the edge of the world in chunk 134217727, 0",
           "ignored block changes beyond the edge of the world in chunk 2147483647, 0",
           "ignored map chunk outside the world's single layer at y -8",
           "ignored map chunk beyond the edge of the world at 2147483644, 8",
       })
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  EXPECT_FALSE(m_capture.mentions("without announcing"));
  EXPECT_TRUE(m_capture.err().empty());
}

} // namespace
