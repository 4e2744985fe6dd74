#ifndef NETWORK_AUTHENTICATION_H
#define NETWORK_AUTHENTICATION_H

// The HTTP side of the login: the requests to the account services, the
// URLs they take and the account login's answer.

#include <atomic>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/AccountServices.h"
#include "network/ServiceFault.h"

// Whether a response's text may appear in the log: the account login's
// answer carries the session id.
enum class ResponseLog { Shown, Hidden };

// Larger answers are refused: a service must not make the client allocate
// without bound.
constexpr std::size_t MaxResponseBytes = 64 * 1024;

// One HTTP or HTTPS GET.
struct HttpGet {
  std::string url;
  // Upper bound of the request, connection included.
  long timeoutSeconds = 10;
  ResponseLog log = ResponseLog::Shown;
  // Receives the request's log lines; standard output when empty.
  std::function<void(const std::string&)> logLine;
  // When set, the transfer ends soon after it becomes true.
  const std::atomic<bool>* cancelled = nullptr;
  // Names the service in a failure's reason: "<service> failed: <why>".
  std::string service = "the service";
};

// What one transfer collects, fresh for every request.
struct HttpResponse {
  std::string body;
  const HttpGet* request = nullptr;
  bool tooLarge = false;
};

// Performs the request and returns the body. Throws a ServiceFault when the
// request fails, times out or is cancelled, std::runtime_error when it cannot
// be made.
std::string httpGet(const HttpGet& request);

// libcurl's write callback: appends a chunk to the HttpResponse given as
// userData.
std::size_t collectResponse(char* data, std::size_t size, std::size_t count, void* userData);

// Whether a secret goes into a URL as it is or masked for the log.
enum class Secrets { Clear, Masked };

std::string accountLoginUrl(const AccountServices& services, const std::string& user,
                            const std::string& password);
std::string sessionJoinUrl(const AccountServices& services, const std::string& user,
                           const std::string& sessionId, const std::string& serverId,
                           Secrets secrets = Secrets::Clear);

// Percent-encodes one query value.
std::string escapeQueryValue(const std::string& value);

// Splits the account login's answer at each ":"; the last field loses the
// answer's final character (its line end).
std::vector<std::string> splitLoginResponse(const std::string& response);

// What the log shows in place of a credential.
std::string maskSecret(const std::string& secret);

// The account login's answer as the log shows it: the session id masked.
std::string maskLoginResponse(const std::string& response);

#endif
