#ifndef ENTITIES_ENTITY_VIEW_H
#define ENTITIES_ENTITY_VIEW_H

// The entities of the model on screen: the only holder of their scene
// nodes. Every frame it makes a figure (Figure.h) for each entity the model
// has gained, erases those of the entities it has lost, and draws each one
// between its poses after the last two ticks, as the camera is drawn.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "entities/EntityModel.h"
#include "entities/Figure.h"

class Shell;

namespace Ogre {
class SceneNode;
}

class EntityView {
public:
  // Reads `model`, which outlives the view.
  EntityView(Shell& shell, const EntityModel& model);
  EntityView(const EntityView&) = delete;
  EntityView& operator=(const EntityView&) = delete;

  // Once per frame: `progress` (0 to 1) is the share of the next tick gone.
  void draw(float progress);

  // The node showing the entity tracked under id; null when it is not
  // tracked, or no frame has drawn it yet.
  Ogre::SceneNode* node(int id) const;
  // The entities shown, tracked and in flight.
  std::size_t shown() const { return m_figures.size(); }

private:
  struct Shown {
    std::unique_ptr<Entities::Figure> figure;
    // The last frame that drew it.
    std::uint64_t frame;
  };
  Shown& shownFor(std::uint64_t spawn, const Entities::Movable& entity);
  void eraseGone();

  Shell& m_shell;
  const EntityModel& m_model;
  // By the model's spawn number.
  std::map<std::uint64_t, Shown> m_figures;
  std::uint64_t m_frames = 0;
};

#endif
