#include "MutexWaiters.h"

#include <sys/syscall.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

// The address and the expected value of a futex wait.
struct FutexWait {
  std::uintptr_t address;
  std::uintptr_t value;
};

// /proc/self/task/<id>/syscall starts with the number of the system call a
// sleeping thread is in, followed by its arguments in hexadecimal; a futex
// wait's first argument is the address of the futex word, its third the
// value it expects there. For a POSIX mutex the word is the mutex itself; a
// join waits on the ended thread's id with that id as the value.
pid_t threadInFutexWait(const std::function<bool(const FutexWait&)>& matches) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "syscall");
    long number = -1;
    std::string address, operation, value;
    if (in >> number >> address >> operation >> value && number == SYS_futex &&
        matches({std::stoull(address, nullptr, 16), std::stoull(value, nullptr, 16)})) {
      return static_cast<pid_t>(std::stol(task.path().filename().string()));
    }
  }
  return 0;
}

pid_t waitForFutexWait(const std::function<bool(const FutexWait&)>& matches) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    if (const pid_t thread = threadInFutexWait(matches)) {
      return thread;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

} // namespace

pid_t threadBlockedOn(std::mutex& mutex) {
  const auto address = reinterpret_cast<std::uintptr_t>(mutex.native_handle());
  return waitForFutexWait([address](const FutexWait& wait) { return wait.address == address; });
}

bool waitUntilAThreadBlocksOn(std::mutex& mutex) { return threadBlockedOn(mutex) != 0; }

bool waitUntilAThreadJoins(pid_t thread) {
  const auto id = static_cast<std::uintptr_t>(thread);
  return waitForFutexWait([id](const FutexWait& wait) { return wait.value == id; }) != 0;
}
