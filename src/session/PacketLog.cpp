/*
 * Writes the info log lines for each received packet class, with one overload per class;
 * PacketDispatch's default logging handlers call them. Some overloads print nothing. Signed byte
 * fields go through number so that they show as integers, and window types are shown by name.
 */
#include "session/PacketLog.h"

#include "log/Log.h"

// The packets' log lines, as the client has always printed them.

namespace {

// Byte fields print as numbers, not as characters.
int number(signed char value) { return value; }

// The cast sends negative bytes to the default case: -1 becomes 255 and reads "unknown". Only 0 to
// 3 have names.
const char* inventoryTypeName(signed char type) {
  switch (static_cast<unsigned char>(type)) {
  case 0:
    return "basic";
  case 1:
    return "workbench";
  case 2:
    return "furnace";
  case 3:
    return "dispenser";
  default:
    return "unknown";
  }
}

} // namespace

// Empty overloads, here and below, keep a packet out of the log while still giving its class an
// overload to call.
void logPacket(const TSPackets::Ping&) {}

void logPacket(const TSPackets::HandShake& packet) {
  // The hash is quoted so that an empty one still shows. The length line marks a one-character
  // hash, the case where ClientSession sends Login without an account login.
  logInfo() << "handshake: \"" << packet.connectionHash << "\"";
  logInfo() << "handshakelen: \"" << packet.connectionHash.size() << "\"";
}

void logPacket(const TSPackets::Login& packet) {
  logInfo() << "received login packet";
  logInfo() << "your entity id: " << packet.entityId;
  logInfo() << "Map Seed of server: " << packet.mapSeed;
}

void logPacket(const TSPackets::ChatMessage& packet) {
  logInfo() << "Chat: " << packet.message;
}

void logPacket(const TSPackets::TimeUpdate&) {}

void logPacket(const TSPackets::EntityEquipment& packet) {
  logInfo() << "entity(" << packet.entityId << ") equipment change: " << packet.slot << ", "
            << packet.itemId;
}

void logPacket(const TSPackets::SpawnPoint& packet) {
  logInfo() << "Your spawnpoint now is: " << packet.x << ", " << packet.y << ", " << packet.z;
}

void logPacket(const TSPackets::UpdateHealth& packet) {
  logInfo() << "Your health has been updated to " << packet.health;
}

void logPacket(const TSPackets::Respawn&) {
  logInfo() << "The server has accepted your respawn request";
}

void logPacket(const TSPackets::PlayerPosAndLook& packet) {
  logInfo() << "received pos and look packet: ";
  // Position and stance share one line; yaw, pitch and the ground flag share the next.
  logInfo() << "x,y,z,stance = " << packet.x << "," << packet.y << "," << packet.z << ","
            << packet.stance;
  logInfo() << "yaw, pitch, on_ground" << packet.yaw << "," << packet.pitch << ","
            << packet.onGround;
  logInfo() << "answering with same packet";
}

void logPacket(const TSPackets::Animation& packet) {
  // animation is a signed byte; without number it would stream as a character.
  logInfo() << packet.entityId << " changed it's animation to: " << number(packet.animation);
}

void logPacket(const TSPackets::NamedEntitySpawn& packet) {
  logInfo() << "A named entity spawned: " << packet.entityId << ", " << packet.name;
}

void logPacket(const TSPackets::PickupSpawn& packet) {
  // After the heading, one value per line in the order entity id, damage, x, y, z, rotation,
  // pitch, roll; the three angles are bytes.
  logInfo() << "received pickupspawn";
  logInfo() << packet.entityId;
  logInfo() << packet.damage;
  logInfo() << packet.x;
  logInfo() << packet.y;
  logInfo() << packet.z;
  logInfo() << number(packet.rotation);
  logInfo() << number(packet.pitch);
  logInfo() << number(packet.roll);
}

void logPacket(const TSPackets::CollectItem& packet) {
  logInfo() << "The item may now start flying towards you: " << packet.collectedEntityId;
}

void logPacket(const TSPackets::AddObject& packet) {
  // The object type is a byte, printed as a number.
  logInfo() << "A new vehicle or projectile has been created: " << number(packet.type);
}

void logPacket(const TSPackets::MobSpawn& packet) {
  logInfo() << "received mobspawn";
  logInfo() << packet.entityId;
  logInfo() << number(packet.mobType);
  // Only the number of metadata entries is printed, not their contents.
  logInfo() << packet.metadata.size();
  logInfo() << packet.x;
  logInfo() << packet.y;
  logInfo() << packet.z;
  logInfo() << number(packet.yaw);
  logInfo() << number(packet.pitch);
}

void logPacket(const TSPackets::EntityPainting& packet) {
  logInfo() << "something happened with a painting at " << packet.x << ", " << packet.y << ", "
            << packet.z;
}

void logPacket(const TSPackets::EntityVelocity& packet) {
  logInfo() << "velocity of entity " << packet.entityId << " updated";
}

void logPacket(const TSPackets::DestroyEntity& packet) {
  logInfo() << "entity " << packet.entityId << " destroyed";
}

void logPacket(const TSPackets::Entity&) {}

void logPacket(const TSPackets::EntityRelativeMove&) {}

void logPacket(const TSPackets::EntityLook&) {}

void logPacket(const TSPackets::EntityLookAndMove&) {}

void logPacket(const TSPackets::EntityTeleport& packet) {
  logInfo() << "entity " << packet.entityId << " teleported";
}

void logPacket(const TSPackets::EntityStatus& packet) {
  logInfo() << "entity " << packet.entityId << " status update to " << number(packet.status);
}

void logPacket(const TSPackets::AttachEntity& packet) {
  logInfo() << "entity " << packet.entityId << " has been attached to " << packet.vehicleEntityId;
}

void logPacket(const TSPackets::EntityMetadata& packet) {
  logInfo() << "entity " << packet.entityId << " has new metadata";
}

void logPacket(const TSPackets::Prechunk& packet) {
  // The mode byte is printed as a number.
  logInfo() << "received prechunk for pos: " << packet.chunkX << ", " << packet.chunkZ
            << " ... mode: " << number(packet.mode);
}

void logPacket(const TSPackets::MapChunk& packet) {
  // The position prints as read; the three size bytes go through number.
  logInfo() << "received MapChunk: " << packet.x << ", " << packet.y << ", " << packet.z
            << " of size: " << number(packet.sizeX) << ", " << number(packet.sizeY) << ", "
            << number(packet.sizeZ);
}

void logPacket(const TSPackets::MultiBlockChange& packet) {
  logInfo() << "received multi block change(x,z): " << packet.chunkX << ", " << packet.chunkZ;
}

void logPacket(const TSPackets::BlockChange& packet) {
  // y, block type and metadata are bytes here, so number keeps them numeric, while x and z print
  // directly.
  logInfo() << "received block change: " << packet.x << ", " << number(packet.y) << ", "
            << packet.z << ": " << number(packet.blockType) << ", " << number(packet.metadata);
}

void logPacket(const TSPackets::BlockAction& packet) {
  logInfo() << "You hear some music playing at " << packet.x << ", " << packet.y << ", "
            << packet.z;
}

void logPacket(const TSPackets::Explosion& packet) {
  logInfo() << "Explosion at " << packet.x << ", " << packet.y << ", " << packet.z;
}

void logPacket(const TSPackets::OpenWindow& packet) {
  // The window id is a byte. The type is shown by name through inventoryTypeName, not by its code.
  logInfo() << "Please open inventory " << number(packet.windowId) << " of type "
            << inventoryTypeName(packet.inventoryType);
}

void logPacket(const TSPackets::CloseWindow& packet) {
  logInfo() << "Please close window " << number(packet.windowId);
}

void logPacket(const TSPackets::SetSlot& packet) {
  logInfo() << "received SetSlot for window: " << number(packet.windowId);
}

void logPacket(const TSPackets::WindowItems& packet) {
  logInfo() << "received window items for window " << number(packet.windowId);
}

void logPacket(const TSPackets::UpdateProgressBar& packet) {
  // Only the window id needs number; progress bar and value print directly.
  logInfo() << "progress bar " << packet.progressBar << " of window " << number(packet.windowId)
            << " updated to " << packet.value;
}

void logPacket(const TSPackets::Transaction& packet) {
  // The flag prints as "accepted" or "not accepted" rather than 1 or 0.
  logInfo() << "transaction " << packet.actionNumber << " was "
            << (packet.accepted ? "accepted" : "not accepted");
}

void logPacket(const TSPackets::UpdateSign& packet) {
  logInfo() << "sign at " << packet.x << ", " << packet.y << ", " << packet.z << " now reads:";
  // A list of pointers walks the four text fields without copying the strings. Each field gets its
  // own quoted line, so an empty one shows as "".
  for (const std::string* line : {&packet.text1, &packet.text2, &packet.text3, &packet.text4}) {
    logInfo() << '"' << *line << '"';
  }
}

void logPacket(const TSPackets::Disconnect& packet) {
  // The reason can be a WireFault's text, which the Disconnect receiver puts here when the reason
  // cannot be read.
  logInfo() << "You have been kicked by the server: " << packet.reason;
}

// UseBed and UseEntity print a fixed line without any of their fields.
void logPacket(const TSPackets::UseBed&) { logInfo() << "Use Bed"; }

void logPacket(const TSPackets::Sound&) {}

void logPacket(const TSPackets::ItemData&) {}

void logPacket(const TSPackets::Thunderbolt&) {}

void logPacket(const TSPackets::Statistic&) {}

void logPacket(const TSPackets::StateChange&) {}

void logPacket(const TSPackets::PlayerDig&) {}

void logPacket(const TSPackets::UseEntity&) { logInfo() << "Use Entity"; }

void logPacket(const TSPackets::ExperienceOrb& packet) {
  logInfo() << "experience orb at: " << packet.x << ", " << packet.y << ", " << packet.z;
}

void logPacket(const TSPackets::EntityEffect& packet) {
  // The effect byte goes through number; the entity id prints directly.
  logInfo() << "entity effect " << number(packet.effect) << " added to " << packet.entityId;
}

void logPacket(const TSPackets::RemoveEntityEffect& packet) {
  logInfo() << "entity effect " << number(packet.effect) << " removed from " << packet.entityId;
}

void logPacket(const TSPackets::Experience& packet) {
  // experience is printed through number as an integer.
  logInfo() << "experience: " << number(packet.experience);
}

void logPacket(const TSPackets::CreativeInventoryAction&) {}

void logPacket(const TSPackets::PlayerListItem&) {}

void logPacket(const TSPackets::PlayerPosition& packet) {
  // Same x, y, z, stance order as the position and look line, but on a single line.
  logInfo() << "received position packet: x,y,z,stance = " << packet.x << "," << packet.y << ","
            << packet.z << "," << packet.stance;
}
