#ifndef TESTS_WORLD_MUTEX_WAITERS_H
#define TESTS_WORLD_MUTEX_WAITERS_H

#include <sys/types.h>

#include <mutex>

// Waits until another thread of this process sleeps in the kernel waiting for
// `mutex` (held by the caller), so that tests can hold a thread at a known
// point without hooks in the code under test. Returns false after a generous
// deadline.
bool waitUntilAThreadBlocksOn(std::mutex& mutex);

// The same wait; the id of the thread that blocks, 0 after the deadline.
pid_t threadBlockedOn(std::mutex& mutex);

// Waits until another thread sleeps until the thread with the id ends, as
// std::thread::join does; false after a generous deadline.
bool waitUntilAThreadJoins(pid_t thread);

#endif
