#ifndef TESTS_CHUNKS_CHUNK_DRAWING_FIXTURE_H
#define TESTS_CHUNKS_CHUNK_DRAWING_FIXTURE_H

// The world's chunks drawn in one real window for the whole program (Xvfb
// with Mesa's software renderer); the client's run directory holds its
// configuration and media.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "TestShell.h"
#include "world/World.h"

class ChunkDrawing : public testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void TearDown() override;

  static void lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target);
  // The last rendered frame, 8-bit RGB.
  static std::vector<Ogre::uint8> frame();

  static TestShell* s_shell;
};

// The shell's last rendered frame, 8-bit RGB.
std::vector<Ogre::uint8> frameOf(TestShell& shell);

// A tick's update and a frame's cull, as the page runs them.
std::size_t updateAndCull(World& world);

// Calls update until `count` meshes have been drawn; returns how many
// updates drew them.
std::size_t drawMeshes(World& world, std::size_t count);

#endif
