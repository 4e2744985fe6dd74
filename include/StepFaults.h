#ifndef STEP_FAULTS_H
#define STEP_FAULTS_H

// Faults of the loop's steps, a tick or a frame: the first of its kind is
// written in a line and the loop goes on, so that one bad frame (a mesh
// the renderer refused, say) does not end the game. The same fault again
// in the very next step of the same place will not pass: it ends the
// program.

#include <functional>
#include <map>
#include <string>

class StepFaults {
public:
  // Runs the step. A fault is written and swallowed, unless the step of
  // this place failed the same way the last time it ran: then it is let
  // through.
  void run(const std::string& place, const std::function<void()>& step);

private:
  // By place, how the last step failed; empty when it went well.
  std::map<std::string, std::string> m_lastFault;
};

#endif
