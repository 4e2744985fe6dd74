/*
 * Runs a step, logging a thrown fault and going on; the same fault twice running at one place
 * rethrows, and a success forgets it.
 */
#include "StepFaults.h"

#include <iostream>

#include "FatalError.h"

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
    std::cerr << "a " << place << " failed, the game goes on: " << fault << std::endl;
  }
}
