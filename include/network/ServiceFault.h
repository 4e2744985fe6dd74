#ifndef NETWORK_SERVICE_FAULT_H
#define NETWORK_SERVICE_FAULT_H

// The one fault of the account services, which answer a server's handshake
// with the account login and the session join: a request that got no
// answer, a login the account service refused, an answer that cannot be
// read. what() is the report's text ("account login refused: Bad login"),
// reason() what the player is told ("Bad login", "the account service
// failed: Timeout was reached"). The session ends as a failed login.

#include <stdexcept>
#include <string>
#include <utility>

class ServiceFault : public std::runtime_error {
public:
  ServiceFault(const std::string& what, std::string reason)
      : std::runtime_error(what), m_reason(std::move(reason)) {}

  const std::string& reason() const { return m_reason; }

private:
  std::string m_reason;
};

#endif
