/*
 * Logs a player in on a thread of its own, started by the constructor. The thread first asks the
 * account service for a user name and session id, then asks the session service to join, retrying
 * after a delay. The thread ends by passing an Outcome, holding either those values or a
 * ServiceFault, to the finished callback on that thread. cancel sets a flag that both the waits
 * between attempts and the HTTP transfers watch. The destructor cancels the login and waits for
 * the thread.
 */
#include "network/AccountLogin.h"

#include <algorithm>
#include <stdexcept>

#include "network/Authentication.h"
#include "network/ServiceFault.h"

namespace {

constexpr int JoinAttempts = 10;
// Fields of the account login's answer.
constexpr std::size_t LoginAnswerFields = 4;
constexpr std::size_t UserNameField = 2;
constexpr std::size_t SessionIdField = 3;

const char* const UnknownResponse = "unknown response from ts masterserver";

// The account service's answer when it does not let the player in, such as
// "Bad login": its first line is the reason.
ServiceFault loginRefused(const std::string& answer) {
  return ServiceFault("account login refused: " + answer, answer);
}

std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line.empty() ? "an empty answer" : line;
}

} // namespace

// The thread starts running run() at once, and m_finished is later called on that thread, not on
// the caller's.
AccountLogin::AccountLogin(Request request, LogLine log, Finished finished)
    : m_request(std::move(request)), m_log(std::move(log)), m_finished(std::move(finished)),
      m_thread([this] { run(); }) {}

AccountLogin::~AccountLogin() {
  // Cancelling first cuts short a pending pause or transfer, so the join does not wait out the
  // delay or the timeout.
  cancel();
  m_thread.join();
}

void AccountLogin::cancel() {
  {
    // Setting the flag under the mutex means pause cannot check the flag and then start waiting
    // after the notify has already gone.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled = true;
  }
  m_wake.notify_all();
}

// Nothing thrown leaves the thread: every failure is the outcome's, as a
// ServiceFault.
void AccountLogin::run() {
  Outcome outcome;
  try {
    logIn(outcome);
    joinSession(outcome);
  } catch (const ServiceFault&) {
    outcome.failure = std::current_exception();
  } catch (const std::exception& failure) {
    outcome.failure = std::make_exception_ptr(ServiceFault(failure.what(), failure.what()));
  } catch (...) {
    outcome.failure = std::make_exception_ptr(ServiceFault("unknown error", "unknown error"));
  }
  // Reached on every path, a cancel included, so the callback always runs exactly once.
  m_finished(std::move(outcome));
}

void AccountLogin::logIn(Outcome& outcome) {
  HttpGet login;
  login.url = accountLoginUrl(m_request.services, m_request.userName, m_request.password);
  login.timeoutSeconds = m_request.services.timeoutSeconds;
  // Hidden makes the transfer log only byte counts; the body is logged below with the session id
  // masked.
  login.log = ResponseLog::Hidden;
  login.logLine = m_log;
  login.cancelled = &m_cancelled;
  login.service = "the account service";
  const std::string response = httpGet(login);
  m_log(maskLoginResponse(response));

  const std::vector<std::string> fields = splitLoginResponse(response);
  for (std::size_t field = 0; field < std::min(fields.size(), LoginAnswerFields); ++field) {
    m_log(field == SessionIdField ? maskSecret(fields[field]) : fields[field]);
  }
  // An answer with fewer than four fields is a refusal, whatever the fields hold. Its message is
  // the answer's first line, for example a one-line "Bad login".
  if (fields.size() < LoginAnswerFields) {
    throw loginRefused(firstLine(response));
  }
  if (fields.size() > LoginAnswerFields) {
    throw ServiceFault(UnknownResponse, UnknownResponse);
  }
  outcome.userName = fields[UserNameField];
  outcome.sessionId = fields[SessionIdField];
}

// Only answers that do not begin with "OK" are tried again; a failed request
// ends the login.
void AccountLogin::joinSession(const Outcome& outcome) {
  const AccountServices& services = m_request.services;
  HttpGet join;
  join.url = sessionJoinUrl(services, outcome.userName, outcome.sessionId, m_request.hash);
  join.timeoutSeconds = services.timeoutSeconds;
  join.logLine = m_log;
  join.cancelled = &m_cancelled;
  join.service = "the session service";
  for (int attempt = 0; attempt < JoinAttempts; ++attempt) {
    // Every attempt, the first included, waits joinAttemptDelay first. A cancel during the wait
    // ends the login as a failure.
    if (!pause()) {
      throw std::runtime_error("account login cancelled");
    }
    // The logged URL is the masked form, because the one sent carries the session id.
    m_log(sessionJoinUrl(services, outcome.userName, outcome.sessionId, m_request.hash,
                         Secrets::Masked));
    const std::string response = httpGet(join);
    m_log(response);
    if (response.compare(0, 2, "OK") == 0) {
      return;
    }
  }
}

bool AccountLogin::pause() {
  std::unique_lock<std::mutex> lock(m_mutex);
  // wait_for with a predicate returns true as soon as cancelled is set, even before the wait, and
  // false when the delay passes. pause reports whether the delay passed uncancelled.
  return !m_wake.wait_for(lock, m_request.services.joinAttemptDelay,
                          [this] { return m_cancelled.load(); });
}
