// The client's command line as the parser reads it: what each option sets,
// and the two kinds of refusal, a command line that cannot be read (exit
// status 2) and a value that cannot be used (a start failure).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/LaunchOptions.h"

namespace {

using Client::LaunchOptions;

// The parser reads an argv-style array whose first entry is the program's name, so launch puts one
// in front; the vector is taken by value, so the caller's list stays as it was, and argc is its
// size after the insert.
LaunchOptions launch(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "ferrowick");
  return Client::parseLaunchOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(LaunchOptions, NothingGivenOverridesNothing) {
  const LaunchOptions none = launch({});
  // With no arguments every override stays empty, so each can be tested as a boolean here.
  EXPECT_FALSE(none.host || none.port || none.name || none.settingsFile);
  EXPECT_FALSE(none.help || none.version);
}

TEST(LaunchOptions, ReadsEachOptionInBothSpellings) {
  const LaunchOptions all = launch({"--server", "play.example.org:25566", "--name=Carol",
                                    "--config", "/tmp/other settings.cfg"});
  EXPECT_EQ(all.host, "play.example.org");
  EXPECT_EQ(all.port, "25566");
  EXPECT_EQ(all.name, "Carol");
  EXPECT_EQ(all.settingsFile, "/tmp/other settings.cfg");

  // In the joined spelling the brackets are dropped from an IPv6 host and the port is what follows
  // the closing bracket's colon: "[2001:db8::7]:25565" gives host "2001:db8::7" and port "25565".
  const LaunchOptions v6 = launch({"--server=[2001:db8::7]:25565", "--config=x.cfg"});
  EXPECT_EQ(v6.host, "2001:db8::7");
  EXPECT_EQ(v6.port, "25565");
  EXPECT_EQ(v6.settingsFile, "x.cfg");

  // The last of an option given twice wins, as it did before.
  EXPECT_EQ(launch({"--name", "Ann", "--name", "Bob"}).name, "Bob");
  EXPECT_TRUE(launch({"--help"}).help);
  EXPECT_TRUE(launch({"-h"}).help);
  EXPECT_TRUE(launch({"--version"}).version);
}

struct Refusal {
  std::vector<const char*> arguments;
  bool usage; // UsageError, else std::invalid_argument
  std::string message;
};

TEST(LaunchOptions, RefusesWhatItCannotReadOrUse) {
  // Cases with usage true cannot be read: an unknown word, or an option with nothing after it or
  // after its "=". The others can be read but carry a value that is empty or not HOST:PORT.
  const std::vector<Refusal> cases = {
      {{"--port", "1"}, true, "ferrowick: unknown option \"--port\"; see \"ferrowick --help\""},
      {{"localhost"}, true, "ferrowick: unknown option \"localhost\""},
      {{"--name", "Ann", "-x"}, true, "ferrowick: unknown option \"-x\""},
      {{"--server"}, true, "ferrowick: --server: 1 required HOST:PORT missing"},
      {{"--config"}, true, "ferrowick: --config: 1 required FILE missing"},
      {{"--name="}, true, "ferrowick: --name: 1 required NAME missing"},
      {{"--name", ""}, false, "option --name needs a value"},
      {{"--server", "localhost"}, false, "--server needs HOST:PORT, not \"localhost\""},
      {{"--server", ":25565"}, false, "--server needs HOST:PORT"},
      {{"--server", "localhost:"}, false, "--server needs HOST:PORT"},
      {{"--server", "[]:25565"}, false, "--server needs HOST:PORT"},
  };
  for (const Refusal& c : cases) {
    // Only the first argument is traced, so the --name cases share a label, as do the --server
    // cases, and are told apart by their messages.
    SCOPED_TRACE(c.arguments.front());
    try {
      launch(c.arguments);
      ADD_FAILURE() << "accepted";
    } catch (const Client::UsageError& error) {
      EXPECT_TRUE(c.usage) << error.what();
      // rfind at position 0 tests for a prefix, so text after the expected start, such as the
      // pointer to --help, may follow.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    } catch (const std::invalid_argument& error) {
      EXPECT_FALSE(c.usage) << error.what();
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

TEST(LaunchOptions, UsageNamesEveryOptionAndVersionTheProgram) {
  const std::string usage = Client::launchUsage();
  for (const char* option : {"--server HOST:PORT", "--name NAME", "--config FILE", "--help",
                             "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option << " in\n" << usage;
  EXPECT_EQ(Client::launchVersion().rfind("ferrowick ", 0), 0u);
  EXPECT_EQ(Client::launchVersion().back(), '\n');
}

} // namespace
