#ifndef PROTOCOL_WIRE_FAULT_H
#define PROTOCOL_WIRE_FAULT_H

// The one fault of the protocol layer. Bytes from the server that cannot be
// a packet of the protocol, or that a packet may not hold: a corrupt or
// oversized compressed block, a map chunk whose payload does not fit its
// box, an unknown id or metadata type, a value the protocol does not allow
// ("invalid bool received"), a negative length or count, a packet larger
// than the receive buffer takes. Also a packet the client has no use for,
// read or written ("I'm a client, I don't call this"). The stream's position
// is lost with them, so each one ends the session through the receive loop's
// report, which names the packet id and what() as it is.

#include <stdexcept>

class WireFault : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

#endif
