/*
 * Runs a step and survives its failures by logging them. It rethrows only when one place fails
 * twice running with the same message.
 */
#include "core/StepFaults.h"

#include "core/FatalError.h"
#include "log/Log.h"

void StepFaults::run(const std::string& place, const std::function<void()>& step) {
  std::string& last = m_lastFault[place];
  try {
    step();
    last.clear();
  } catch (...) {
    const std::string fault = describeCurrentException().message;
    if (fault == last)
      throw;
    last = fault;
    logError() << "a " << place << " failed, the game goes on: " << fault;
  }
}
