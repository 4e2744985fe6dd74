#include "play/Dimension.h"

#include "GamePages/ClientSettings.h"
#include "session/ClientSession.h"

Dimension::Dimension(MyOgre& shell, ClientSession& session, const Player& player,
                     const GamePages::ClientSettings& settings)
    : m_world(shell, settings.viewDistance,
              DetailPolicy(settings.detailDistance, settings.coarseDistance)),
      m_entityView(shell, m_entities), m_worldPackets(session.dispatch(), m_world.model()),
      m_entityPackets(session.dispatch(), m_entities, session, player) {}
