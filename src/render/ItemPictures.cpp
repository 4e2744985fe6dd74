/*
 * Turns an item's picture into an ImGui texture handle and draws it inside a rectangle. Block
 * pictures are loaded once per image name, shrunk to 32 by 32 and cached in m_blocks. Other items
 * use one cell of a sheet made of 32-pixel cells, which is loaded on first use and kept in
 * m_sheet. Failed loads are cached too, as a null handle, so each failure is logged once and
 * afterwards drawn as a grey square.
 */
#include "render/ItemPictures.h"

#include <algorithm>
#include <cstdint>

#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include "log/Log.h"

// The overlay binds a draw command's texture by its resource handle.

namespace {

const char* const ItemSheet = "items.tga";
constexpr Ogre::uint32 BlockPictureSize = 32;
constexpr float SheetCell = 32;

const Ogre::String& group() { return Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME; }

ImTextureID handleOf(const Ogre::TexturePtr& texture) {
  // The handle is widened to uintptr_t before it becomes a pointer, since it may be narrower than
  // one.
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->getHandle()));
}

// A picture that cannot be loaded is said once and drawn as a plain grey
// square from then on: the display goes on.
ImTextureID missing(const std::string& file, const Ogre::Exception& error) {
  logError() << "cannot show the item picture " << file << ": " << error.getDescription();
  return nullptr;
}

void drawMissing(ImDrawList& list, ImVec2 min, ImVec2 max) {
  list.AddRectFilled(min, max, IM_COL32(150, 150, 150, 255));
}

} // namespace

// The terrain pictures are large and tile; a slot shows the whole picture
// scaled down.
ImTextureID ItemPictures::blockTexture(const std::string& image) {
  const auto known = m_blocks.find(image);
  if (known != m_blocks.end())
    return known->second;
  try {
    Ogre::Image picture;
    picture.load(image, group());
    // Shrinking the image before it becomes a texture keeps every cached texture small, however
    // large the terrain picture is.
    picture.resize(BlockPictureSize, BlockPictureSize);
    const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().loadImage(
        "item picture " + image, group(), picture, Ogre::TEX_TYPE_2D, 0);
    return m_blocks[image] = handleOf(texture);
  } catch (const Ogre::Exception& error) {
    return m_blocks[image] = missing(image, error);
  }
}

ImTextureID ItemPictures::itemSheet() {
  // m_sheetTried, not a null m_sheet, marks that loading was tried, because a failed load also
  // leaves m_sheet null.
  if (m_sheetTried)
    return m_sheet;
  m_sheetTried = true;
  try {
    const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().load(
        ItemSheet, group(), Ogre::TEX_TYPE_2D, 0);
    // Gives the number of cells across and down: a 512 by 256 sheet gives 16 by 8.
    m_sheetCells = ImVec2(float(texture->getWidth()) / SheetCell,
                          float(texture->getHeight()) / SheetCell);
    m_sheet = handleOf(texture);
  } catch (const Ogre::Exception& error) {
    m_sheet = missing(ItemSheet, error);
  }
  return m_sheet;
}

void ItemPictures::draw(ImDrawList& list, const ItemPicture& picture, ImVec2 min, ImVec2 max) {
  if (!picture.blockImage.empty()) {
    if (const ImTextureID texture = blockTexture(picture.blockImage))
      list.AddImage(texture, min, max);
    else
      drawMissing(list, min, max);
    return;
  }
  const ImTextureID sheet = itemSheet();
  // A sheet smaller than one cell has no whole cell to show, and the cell arithmetic below needs
  // at least one column.
  if (!sheet || m_sheetCells.x < 1 || m_sheetCells.y < 1) {
    drawMissing(list, min, max);
    return;
  }
  const int columns = static_cast<int>(m_sheetCells.x);
  // Cells are numbered row by row: on a 16-column sheet, cell 35 is column 3 of row 2, with u
  // running from 3/16 to 4/16.
  const float column = float(picture.itemCell % columns);
  const float row = float(picture.itemCell / columns);
  list.AddImage(sheet, min, max, ImVec2(column / m_sheetCells.x, row / m_sheetCells.y),
                ImVec2((column + 1) / m_sheetCells.x, (row + 1) / m_sheetCells.y));
}
