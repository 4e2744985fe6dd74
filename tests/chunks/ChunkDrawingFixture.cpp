/*
 * Sets up one TestShell for the whole suite from the run directory, with bilinear filtering and
 * the terrain and reference materials. It resets the camera and sky after each test. frameOf reads
 * a rendered frame back as RGB bytes, and drawMeshes ticks a World until enough meshes are drawn.
 */
#include "ChunkDrawingFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>

#include "ReferenceChunkDrawing.h"
#include "world/TerrainMaterial.h"

TestShell* ChunkDrawing::s_shell = nullptr;

void ChunkDrawing::SetUpTestSuite() {
  // The run directory holds the client's configuration and media, so the path changes before the
  // shell is made.
  std::filesystem::current_path(TS_RUN_DIR);
  s_shell = new TestShell();
  // Anisotropic filtering makes software rendering of a screenful of
  // terrain very slow.
  Shell::setTextureFiltering(Ogre::TFO_BILINEAR, 1);
  createTerrainMaterial();
  createReferenceMaterial();
}

void ChunkDrawing::TearDownTestSuite() { delete s_shell; }

void ChunkDrawing::TearDown() {
  s_shell->cameraNode()->setPosition(10, 10, 50);
  s_shell->sky().setMode(SkyMode::Black);
}

void ChunkDrawing::lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target) {
  s_shell->cameraNode()->setPosition(eye);
  s_shell->setCameraDirection(target - eye);
}

std::vector<Ogre::uint8> ChunkDrawing::frame() { return frameOf(*s_shell); }

std::vector<Ogre::uint8> frameOf(TestShell& shell) {
  const unsigned width = shell.m_window->getWidth(), height = shell.m_window->getHeight();
  // Three bytes per pixel, matching PF_BYTE_RGB; an 800 by 600 window gives 1,440,000 bytes.
  std::vector<Ogre::uint8> bytes(std::size_t(width) * height * 3);
  Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGB, bytes.data());
  shell.m_window->copyContentsToMemory(box, box);
  return bytes;
}

std::size_t updateAndCull(World& world) {
  const std::size_t drawn = world.update();
  world.cull();
  return drawn;
}

std::size_t drawMeshes(World& world, std::size_t count) {
  std::size_t drawn = 0;
  // If the deadline passes first, the count returned is short of `count` and the caller's
  // assertion fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (drawn < count && std::chrono::steady_clock::now() < deadline) {
    drawn += updateAndCull(world);
    // The pause gives the worker thread time to finish meshes between updates.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return drawn;
}
