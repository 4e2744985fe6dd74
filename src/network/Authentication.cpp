/*
 * Builds the account and session URLs, fetches them with libcurl and prepares login answers for
 * the log. httpGet blocks until the body arrives, the timeout passes, the cancel flag is set, or
 * the body grows past MaxResponseBytes. Each failure becomes a ServiceFault that carries both a
 * message for the player and a detailed reason. collectResponse gathers the body through the
 * HttpResponse, which points back at the request so it can log there.
 */
#include "network/Authentication.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include <curl/curl.h>

#include "log/Log.h"

namespace {

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// The mask has a fixed length, so a masked value does not reveal how long the secret is.
const char* const SecretMask = "********";

// Index of the session id among the login answer's fields.
constexpr std::size_t SessionIdField = 3;

struct QueryValue {
  const char* key;
  std::string value;
  bool secret;
};

// Keys go in as written and values are percent-escaped. For example, user a and password p with
// Masked give "?user=a&password=********" after base and path.
std::string buildUrl(const std::string& base, const std::string& path,
                     const std::vector<QueryValue>& query, Secrets secrets) {
  std::string url = base + path;
  char separator = '?';
  for (const QueryValue& item : query) {
    url += separator;
    url += item.key;
    url += '=';
    url += item.secret && secrets == Secrets::Masked ? maskSecret(item.value)
                                                     : escapeQueryValue(item.value);
    separator = '&';
  }
  return url;
}

// Lines go to the request's own logger when it has one, otherwise to the general log.
void logLine(const HttpGet& request, const std::string& line) {
  if (request.logLine) {
    request.logLine(line);
  } else {
    logInfo() << line;
  }
}

// libcurl's progress callback: a non-zero answer ends the transfer.
int abortWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // libcurl then stops the transfer with an error, which httpGet throws as a ServiceFault.
  return static_cast<const std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

} // namespace

std::size_t collectResponse(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& response = *static_cast<HttpResponse*>(userData);
  const std::size_t bytes = size * count;
  // The test is written as a subtraction so a huge chunk cannot overflow a sum. The body never
  // exceeds the cap, so the subtraction cannot wrap. Returning 0 makes curl fail the transfer, and
  // tooLarge lets httpGet name the reason.
  if (bytes > MaxResponseBytes - response.body.size()) {
    response.tooLarge = true;
    return 0;
  }
  response.body.append(data, bytes);
  logLine(*response.request, response.request->log == ResponseLog::Shown
                                 ? "received data: " + std::string(data, bytes)
                                 : "received data: " + std::to_string(bytes) + " bytes");
  return bytes;
}

std::string httpGet(const HttpGet& request) {
  CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    throw std::runtime_error("could not initialize curl");
  }
  // A service that never answers must not hold the client for ever.
  const long timeout = std::max(1L, request.timeoutSeconds);
  HttpResponse response;
  response.request = &request;
  curl_easy_setopt(curl.get(), CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &collectResponse);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, timeout);
  // Timeouts without signals: the process has other threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  // The progress callback, which libcurl calls only with NOPROGRESS off, is installed only when
  // there is a flag to watch.
  if (request.cancelled) {
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &abortWhenCancelled);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA,
                     const_cast<std::atomic<bool>*>(request.cancelled));
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  }

  const CURLcode result = curl_easy_perform(curl.get());
  if (result != CURLE_OK) {
    // The detail says "answer larger than" the cap when the body hit it, and otherwise gives
    // libcurl's text for the error.
    const std::string why =
        response.tooLarge ? "answer larger than " + std::to_string(MaxResponseBytes) + " bytes"
                          : curl_easy_strerror(result);
    logLine(request, why);
    throw ServiceFault("could not authenticate with tessellar master server, connection failed",
                       request.service + " failed: " + why);
  }
  return std::move(response.body);
}

std::string escapeQueryValue(const std::string& value) {
  std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size())), &curl_free);
  if (!escaped) {
    throw std::runtime_error("could not encode a query value");
  }
  return escaped.get();
}

std::string accountLoginUrl(const AccountServices& services, const std::string& user,
                            const std::string& password) {
  // The login URL is always built in clear. Masking is left to maskLoginResponse on the answer,
  // and the URL itself is never logged here.
  return buildUrl(services.loginUrl, "/",
                  {{"user", user, false}, {"password", password, true}, {"version", "9999", false}},
                  Secrets::Clear);
}

std::string sessionJoinUrl(const AccountServices& services, const std::string& user,
                           const std::string& sessionId, const std::string& serverId,
                           Secrets secrets) {
  return buildUrl(services.joinUrl, "/game/joinserver.jsp",
                  {{"user", user, false},
                   {"sessionId", sessionId, true},
                   {"serverId", serverId, false}},
                  secrets);
}

std::vector<std::string> splitLoginResponse(const std::string& response) {
  const std::size_t length = response.size();
  std::vector<std::string> fields;
  const std::size_t firstColon = response.find(':');
  // The first field is everything before the first colon, or the whole answer when there is none.
  fields.push_back(response.substr(0, firstColon));
  std::size_t start = firstColon == std::string::npos ? 0 : firstColon + 1;
  while (start < length) {
    const std::size_t colon = response.find(':', start);
    if (colon == std::string::npos) {
      fields.push_back(response.substr(start, length - 1 - start));
      break;
    }
    fields.push_back(response.substr(start, colon - start));
    start = colon + 1;
  }
  return fields;
}

// An empty secret stays empty, so a log shows whether a value was present.
std::string maskSecret(const std::string& secret) { return secret.empty() ? "" : SecretMask; }

// Keeps everything up to the third colon and masks the rest, which holds the session id. For
// example, "a:b:c:d" gives "a:b:c:********". An answer with fewer than three colons, such as a
// refusal, is returned unchanged.
std::string maskLoginResponse(const std::string& response) {
  std::size_t sessionIdStart = 0;
  for (std::size_t field = 0; field < SessionIdField; ++field) {
    const std::size_t colon = response.find(':', sessionIdStart);
    if (colon == std::string::npos) {
      return response;
    }
    sessionIdStart = colon + 1;
  }
  return response.substr(0, sessionIdStart) + SecretMask;
}
