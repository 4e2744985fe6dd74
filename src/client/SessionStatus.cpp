/*
 * Tracks the state of the server connection and words it as the status line and its tone. The
 * session reports events through connecting, loggedIn and the end handlers. ended sorts a
 * SessionEnd into kicked, failed, loginFailed or closed. text and tone only read the resulting
 * state. Every reason except one given to failed is cut to a byte limit before it is kept.
 */
#include "client/SessionStatus.h"

#include <utility>

#include "render/LocaleText.h"
#include "text/ChatText.h"

namespace Client {

namespace {

const std::size_t MaxReasonBytes = 200;

} // namespace

SessionStatus::SessionStatus(std::string server, std::string connectKey)
    : m_server(std::move(server)), m_connectKey(std::move(connectKey)) {}

void SessionStatus::connecting() { m_state = State::Connecting; }

void SessionStatus::loggedIn() { m_state = State::Connected; }

// The status line has room for a reason, not for a page of text.
void SessionStatus::kicked(const std::string& reason) {
  m_state = State::Kicked;
  m_detail = utf8Prefix(withoutColourCodes(reason), MaxReasonBytes);
}

// A close only changes the status while connecting or connected: during a connect it reads as
// unreachable, after login as lost. After a kick or a failure, the earlier and more specific
// status stays.
void SessionStatus::closed(const std::string& why) {
  if (m_state == State::Connecting)
    m_state = State::Unreachable;
  else if (m_state == State::Connected)
    m_state = State::Lost;
  else
    return;
  m_detail = utf8Prefix(why, MaxReasonBytes);
}

// This reason is kept whole, without the byte limit.
void SessionStatus::failed(const std::string& why) {
  m_state = State::Failed;
  m_detail = why;
}

void SessionStatus::loginFailed(const std::string& why) {
  m_state = State::LoginFailed;
  m_detail = utf8Prefix(why, MaxReasonBytes);
}

// A None or Closed end leaves the status as it is. The four transport endings go through closed,
// so they too change only a connecting or connected status.
void SessionStatus::ended(const SessionEnd& end) {
  const std::string why = localeToUtf8(end.text);
  switch (end.kind) {
  case SessionEnd::Kind::None:
  case SessionEnd::Kind::Closed:
    return;
  case SessionEnd::Kind::Kicked:
    kicked(why);
    return;
  case SessionEnd::Kind::NotFound:
    failed(why);
    return;
  case SessionEnd::Kind::LoginFailed:
    loginFailed(why);
    return;
  case SessionEnd::Kind::ConnectFailed:
  case SessionEnd::Kind::Lost:
  case SessionEnd::Kind::Stalled:
  case SessionEnd::Kind::Failed:
    closed(why);
    return;
  }
}

std::string SessionStatus::text() const {
  // Every ending state except Failed offers the connect key again.
  const std::string again = " - press " + m_connectKey + " to connect again";
  // An empty detail adds nothing, so a loss with no reason reads "Connection to HOST lost - press
  // KEY to connect again".
  const std::string because = m_detail.empty() ? "" : ": " + m_detail;
  switch (m_state) {
  case State::Connecting:
    return "Connecting to " + m_server + " ...";
  case State::Connected:
    return "Connected to " + m_server;
  case State::Kicked:
    return "Kicked by the server: " + m_detail + again;
  case State::Lost:
    return "Connection to " + m_server + " lost" + because + again;
  case State::Unreachable:
    return "Could not connect to " + m_server + because + again;
  case State::Failed:
    return "Cannot connect to " + m_server + ": " + m_detail;
  case State::LoginFailed:
    return "Could not log in to " + m_server + ": " + m_detail + again;
  case State::Idle:
    break;
  }
  // Idle, and any state not handled above, asks for the connect key.
  return "Press " + m_connectKey + " to connect to " + m_server;
}

SessionStatus::Tone SessionStatus::tone() const {
  switch (m_state) {
  case State::Connected:
    return Tone::Good;
  case State::Kicked:
  case State::Lost:
  case State::Unreachable:
  case State::Failed:
  case State::LoginFailed:
    return Tone::Bad;
  // Connecting and Idle show as plain.
  default:
    return Tone::Plain;
  }
}

} // namespace Client
