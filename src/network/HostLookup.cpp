/*
 * Resolves a host and port on a detached thread and hands the answer to the io_service's thread,
 * keeping the service's run loop busy meanwhile with a work guard. Each lookup shares a Pending
 * flag with its thread. cancel, a new start or destruction clears the flag, so a late answer is
 * dropped both on the lookup's thread and again when the posted handler runs. done runs only for
 * the latest lookup, after cancel has released the work guard.
 */
#include "network/HostLookup.h"

#include <mutex>
#include <system_error>
#include <thread>

// Shared by this object and the lookup's thread; the mutex orders the clearing of wanted against
// the thread's check of it.
struct ThreadedLookup::Pending {
  std::mutex mutex;
  bool wanted = true;

  bool isWanted() {
    std::lock_guard<std::mutex> lock(mutex);
    return wanted;
  }
};

ThreadedLookup::ThreadedLookup(asio::io_service& ioService, Resolve resolve)
    : m_ioService(ioService), m_resolve(std::move(resolve)) {}

ThreadedLookup::~ThreadedLookup() { cancel(); }

void ThreadedLookup::start(const std::string& host, const std::string& port, Done done) {
  cancel();
  auto pending = std::make_shared<Pending>();
  m_pending = pending;
  // Keeps run() from returning while the lookup's thread works; cancel releases it.
  m_work.emplace(m_ioService.get_executor());
  // Runs on the lookup's thread. What it posts touches this object only
  // while the answer is wanted: until then the object lives.
  const auto answer = [this, pending, done](const asio::error_code& error,
                                            const Addresses& addresses) {
    // The lock is held through the post, so cancel either waits for it or has already cleared the
    // flag: once cancel returns, nothing more is posted for this lookup.
    std::lock_guard<std::mutex> lock(pending->mutex);
    if (!pending->wanted) {
      return;
    }
    asio::post(m_ioService, [this, pending, done, error, addresses] {
      if (pending->isWanted()) {
        // The object is idle before done runs, so done may call start again.
        cancel();
        done(error, addresses);
      }
    });
  };
  try {
    // The thread copies the resolver and its arguments and holds no pointer to this object, which
    // may be gone before the thread ends.
    std::thread([resolve = m_resolve, host, port, answer] {
      asio::error_code error;
      Addresses addresses;
      try {
        addresses = resolve(host, port, error);
      } catch (const std::system_error& failure) {
        error = failure.code();
      } catch (...) {
        // Any other exception becomes no_recovery, so answer is called on every path.
        error = asio::error::no_recovery;
      }
      answer(error, addresses);
    }).detach();
  } catch (const std::system_error& failure) {
    // No thread for the lookup: it fails like one that found nothing.
    answer(failure.code(), Addresses());
  }
}

void ThreadedLookup::cancel() {
  if (m_pending) {
    std::lock_guard<std::mutex> lock(m_pending->mutex);
    m_pending->wanted = false;
  }
  m_pending.reset();
  m_work.reset();
}

// Each call gets its own io_service, so the blocking resolve ties up only the calling thread.
HostLookup::Addresses ThreadedLookup::systemResolve(const std::string& host,
                                                    const std::string& port,
                                                    asio::error_code& error) {
  asio::io_service ioService;
  asio::ip::tcp::resolver resolver(ioService);
  return resolver.resolve(host, port, asio::ip::resolver_base::address_configured, error);
}
