/*
 * Creates the Ogre resources that terrain is drawn with. These are a 2D array texture holding one
 * layer per image in `LayerImages`, and an opaque and a see-through material, each with one pass.
 * Each pass uses that texture, the shared GLSL vertex and fragment programs, the camera position,
 * per-layer opacities and fog constants. `createTerrainMaterial` creates only the resources not
 * yet present, so calling it again adds nothing. `setTerrainFog` later rewrites the fog constants
 * of whichever materials exist. The image of a layer can also be looked up by index.
 */
#include "world/TerrainMaterial.h"

#include <array>
#include <initializer_list>

#include <OgreHardwarePixelBuffer.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include "world/BlockLayers.h"

namespace {

// The same name is used to create the texture and to bind it in each pass's texture unit.
const char* const TextureName = "TextureArrayTex";
const char* const VertexProgramName = "my_ts_vertex_shader";
const char* const FragmentProgramName = "my_ts_pixel_shader";

// Layer i of the texture array shows image i.
const std::array<const char*, 24> LayerImages = {
    "Abstract_15.jpg", "tm006_COLOR.jpg",     "Snow_01_UV_H_CM_1.jpg", "Rock_02_UV_H_CM_1.jpg",
    "Blue_18.jpg",     "tm003_COLOR.jpg",     "tm007_COLOR.jpg",       "sand.jpg",
    "sandstone.jpg",   "bark.jpg",            "leaves.jpg",            "ice.jpg",
    "clay.jpg",        "coal_ore.jpg",        "iron_ore.jpg",          "gold_ore.jpg",
    "diamond_ore.jpg", "redstone_ore.jpg",    "lapis_ore.jpg",         "lava.jpg",
    "planks.jpg",      "obsidian.jpg",        "netherrack.jpg",        "brick.jpg",
};
// The array's depth is taken from this list, so it has to match the layer count used elsewhere.
static_assert(LayerImages.size() == TerrainLayerCount, "one picture per layer");

const Ogre::String& group() { return Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME; }

// Loads the image, shrinks it on each axis that exceeds `TerrainTextureSize`, and converts its
// pixels into the one slice `layer` of mip level 0. If the size is 512, a 1024x512 image becomes
// 512x512, while a 256x256 image fills only the 256x256 corner of its slice.
void fillLayer(const Ogre::TexturePtr& texture, Ogre::uint32 layer, const char* imageName) {
  Ogre::Image image;
  image.load(imageName, group());
  // A larger picture is scaled to fit rather than cut, so that it still
  // tiles.
  if (image.getWidth() > TerrainTextureSize || image.getHeight() > TerrainTextureSize)
    image.resize(Ogre::ushort(std::min(image.getWidth(), TerrainTextureSize)),
                 Ogre::ushort(std::min(image.getHeight(), TerrainTextureSize)));
  const Ogre::uint32 width = image.getWidth();
  const Ogre::uint32 height = image.getHeight();
  Ogre::HardwarePixelBufferSharedPtr buffer = texture->getBuffer(0, 0);
  // The box spans depth `layer` to `layer + 1`, so only that slice is locked and discarded.
  const Ogre::PixelBox& locked =
      buffer->lock(Ogre::Box(0, 0, layer, width, height, layer + 1), Ogre::HardwareBuffer::HBL_DISCARD);
  Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(0, 0), locked);
  buffer->unlock();
}

void createTextureArray() {
  // The texture has no mipmaps, and its depth is the number of images.
  Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
      TextureName, group(), Ogre::TEX_TYPE_2D_ARRAY, TerrainTextureSize, TerrainTextureSize,
      static_cast<Ogre::uint>(LayerImages.size()), 0, Ogre::PF_X8R8G8B8);
  for (Ogre::uint32 layer = 0; layer < LayerImages.size(); ++layer)
    fillLayer(texture, layer, LayerImages[layer]);
}

// Both materials use the same two programs. The first call creates and loads a program under its
// name, and later calls find it and only bind it to the pass.
void attachProgram(Ogre::Pass* pass, const char* name, const char* sourceFile,
                   Ogre::GpuProgramType type) {
  auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
  Ogre::HighLevelGpuProgramPtr program = programs.getByName(name, group());
  if (!program) {
    program = programs.createProgram(name, group(), "glsl", type);
    program->setSourceFile(sourceFile);
    program->load();
  }
  if (type == Ogre::GPT_VERTEX_PROGRAM)
    pass->setVertexProgram(name, true);
  else
    pass->setFragmentProgram(name, true);
}

// The opacity of each layer's picture; the opaque surface hides what lies
// behind it whatever its layer.
std::array<float, TerrainLayerCount> layerOpacities(bool seeThrough) {
  std::array<float, TerrainLayerCount> opacities;
  for (unsigned layer = 0; layer < TerrainLayerCount; ++layer)
    opacities[layer] = seeThrough ? seeThroughOpacity(static_cast<unsigned char>(layer)) : 1.0f;
  return opacities;
}

// The inverse of the fog's length is computed here so the shader can multiply by it. A range from
// 60 to 100 gives 0.025.
void setFog(const Ogre::GpuProgramParametersSharedPtr& parameters,
            const Ogre::ColourValue& colour, FogRange range) {
  parameters->setNamedConstant("fogColour", colour);
  parameters->setNamedConstant("fogStart", range.start);
  parameters->setNamedConstant("fogInverseLength", 1.0f / (range.end - range.start));
}

// A pass without fog until it is set.
Ogre::Pass* createPass(const char* materialName, bool seeThrough) {
  Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(materialName, group());
  Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
  pass->setLightingEnabled(false);
  pass->createTextureUnitState()->setTextureName(TextureName);
  attachProgram(pass, VertexProgramName, "ts_vertex_shader.c", Ogre::GPT_VERTEX_PROGRAM);
  attachProgram(pass, FragmentProgramName, "ts_pixel_shader.c", Ogre::GPT_FRAGMENT_PROGRAM);
  // The constants are set after both programs are attached, on the fragment program's parameters.
  const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
  parameters->setNamedAutoConstant("eyePosition", Ogre::GpuProgramParameters::ACT_CAMERA_POSITION);
  const std::array<float, TerrainLayerCount> opacities = layerOpacities(seeThrough);
  // Passes `TerrainLayerCount` floats as single-element entries, one per layer.
  parameters->setNamedConstant("layerOpacity", opacities.data(), opacities.size(), 1);
  // Every new pass starts with black colour and `NoFog` until `setTerrainFog` is called.
  setFog(parameters, Ogre::ColourValue::Black, NoFog);
  return pass;
}

// The see-through surface is blended over what is drawn before it, which the
// engine does after every opaque object, and seen from both sides: a lake's
// top from below as from above.
void createSeeThroughMaterial() {
  Ogre::Pass* pass = createPass(SeeThroughMaterialName, true);
  pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
  pass->setDepthWriteEnabled(false);
  pass->setCullingMode(Ogre::CULL_NONE);
}

bool materialExists(const char* name) {
  return Ogre::MaterialManager::getSingleton().resourceExists(name, group());
}

} // namespace

// Any layer past the end of the list falls back to the first image.
const char* terrainImageOfLayer(unsigned char layer) {
  return layer < LayerImages.size() ? LayerImages[layer] : LayerImages[0];
}

// A material not yet created is skipped, and it gets `NoFog` when it is created.
void setTerrainFog(const Ogre::ColourValue& colour, FogRange range) {
  for (const char* name : {TerrainMaterialName, SeeThroughMaterialName}) {
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, group());
    if (!material)
      continue;
    setFog(material->getTechnique(0)->getPass(0)->getFragmentProgramParameters(), colour, range);
  }
}

// Maps layers to images the same way as `terrainImageOfLayer`.
const char* terrainLayerImage(unsigned char layer) {
  return layer < LayerImages.size() ? LayerImages[layer] : LayerImages[0];
}

void createTerrainMaterial() {
  // Each of the three resources is checked on its own, so the texture and any material that are
  // missing are created.
  if (!Ogre::TextureManager::getSingleton().resourceExists(TextureName, group()))
    createTextureArray();
  if (!materialExists(TerrainMaterialName))
    createPass(TerrainMaterialName, false);
  if (!materialExists(SeeThroughMaterialName))
    createSeeThroughMaterial();
}
