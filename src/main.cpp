#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "client/GameClient.h"
#include "client/LaunchOptions.h"
#include "core/FatalError.h"
#include "core/RunGame.h"
#include "files/ClientFiles.h"
#include "log/Log.h"

namespace {

// The command line, or the exit status when it asks for no game: 0 after
// the usage or the version, 2 for a command line that cannot be read, 1 for
// a value that cannot be used.
std::optional<int> readCommandLine(int argc, char** argv, Client::LaunchOptions& options) {
  try {
    options = Client::parseLaunchOptions(argc, argv);
  } catch (const Client::UsageError& error) {
    logError() << error.what();
    return 2;
  } catch (...) {
    const FatalError error = describeCurrentException();
    logError() << error.message;
    return error.exitStatus;
  }
  if (options.help || options.version) {
    std::cout << (options.help ? Client::launchUsage() : Client::launchVersion())
              << std::flush;
    return 0;
  }
  return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
  Client::LaunchOptions options;
  if (const std::optional<int> status = readCommandLine(argc, argv, options))
    return *status;
  const std::string startedAs = argc > 0 && argv[0] ? argv[0] : "";
  return runGame([&options, &startedAs](LoopControl& loop) {
    const Files::ClientFiles files =
        Files::findClientFiles(startedAs, options.settingsFile, std::cout);
    return std::unique_ptr<GamePage>(new Client::GameClient(loop, options, files));
  });
}
