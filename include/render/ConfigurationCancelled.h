#ifndef RENDER_CONFIGURATION_CANCELLED_H
#define RENDER_CONFIGURATION_CANCELLED_H

// The player closed the engine's configuration dialog without choosing a
// render system: the shell cannot open its window, and the program ends
// with "fatal: cancelled configuration" and exit status 1.

#include <stdexcept>

class ConfigurationCancelled : public std::runtime_error {
public:
  ConfigurationCancelled() : std::runtime_error("cancelled configuration") {}
};

#endif
