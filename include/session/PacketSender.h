#ifndef SESSION_PACKET_SENDER_H
#define SESSION_PACKET_SENDER_H

// Where the parts of the client queue the packets they send to the server.

#include "protocol/TSPackets.h"

class PacketSender {
public:
  // Queues the packet; it leaves at the connection's next flush.
  virtual void send(const TSPackets::Packet& packet) = 0;

protected:
  ~PacketSender() = default;
};

#endif
