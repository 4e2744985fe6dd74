/*
 * Builds one dimension's world and entities and connects their packet handlers to the session's
 * dispatch. Play replaces the whole Dimension on a change of dimension.
 */
#include "play/Dimension.h"

#include "client/ClientSettings.h"
#include "session/ClientSession.h"

Dimension::Dimension(Shell& shell, ClientSession& session, const Player& player,
                     const Client::ClientSettings& settings)
    : m_world(shell, settings.viewDistance,
              DetailPolicy(settings.detailDistance, settings.coarseDistance)),
      m_entityView(shell, m_entities), m_worldPackets(session.dispatch(), m_world.model()),
      m_entityPackets(session.dispatch(), m_entities, session, player) {}
