/*
 * Puts a renderable's scene node at its position, turning 1/32 block units into blocks (48 units
 * become 1.5); without a node nothing happens. The default mesh scale is 1.
 */
#include "entities/Renderable.h"

#include <OgreSceneNode.h>

namespace Entities {

void Renderable::update() {
  if (!m_sceneNode) {
    return;
  }
  const Vox::Vector3DInt32 p = getPosition();
  const float blocksPerUnit = 0.03125f;
  m_sceneNode->setPosition(static_cast<float>(p.x) * blocksPerUnit,
                           static_cast<float>(p.y) * blocksPerUnit,
                           static_cast<float>(p.z) * blocksPerUnit);
}

double Renderable::getMeshScale() const { return 1.0; }

} // namespace Entities
