#include "entities/EntityView.h"

EntityView::EntityView(Shell& shell, const EntityModel& model) : m_shell(shell), m_model(model) {}

void EntityView::draw(float progress) {
  ++m_frames;
  m_model.forEachShown([&](std::uint64_t spawn, const Entities::Movable& entity) {
    Shown& shown = shownFor(spawn, entity);
    shown.figure->show(entity, progress);
    shown.frame = m_frames;
  });
  eraseGone();
}

// The figure of the spawn, made when the model has gained it.
EntityView::Shown& EntityView::shownFor(std::uint64_t spawn, const Entities::Movable& entity) {
  auto shown = m_figures.find(spawn);
  if (shown == m_figures.end())
    shown = m_figures.emplace(spawn, Shown{std::make_unique<Entities::Figure>(m_shell, entity), 0})
                .first;
  return shown->second;
}

// The entities the model no longer has, destroyed or arrived since the last
// frame.
void EntityView::eraseGone() {
  for (auto shown = m_figures.begin(); shown != m_figures.end();) {
    if (shown->second.frame == m_frames)
      ++shown;
    else
      shown = m_figures.erase(shown);
  }
}

Ogre::SceneNode* EntityView::node(int id) const {
  const std::optional<std::uint64_t> spawn = m_model.spawnOf(id);
  if (!spawn)
    return nullptr;
  const auto shown = m_figures.find(*spawn);
  return shown == m_figures.end() ? nullptr : shown->second.figure->node();
}
