/*
 * Reads the command line into LaunchOptions with the CLI11 library, and builds the usage and
 * version texts. makeParser binds the help and version flags straight into the options, and the
 * three value options into a GivenValues record. parseLaunchOptions runs the parser and turns any
 * parse error or leftover argument into a UsageError that names the program. It returns at once
 * when help or the version is asked for. Only after that are the given values checked: the server
 * is split into host and port, and an option given with an empty value is refused.
 */
#include "client/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include "ProgramVersion.h"

namespace Client {

namespace {

const char* const Program = "ferrowick";
// Appended to every usage error so that the message points to the help.
const char* const HelpHint = "; see \"ferrowick --help\"";

void setServer(LaunchOptions& options, const std::string& address) {
  // The last colon splits host from port, so "[::1]:25565" gives host "[::1]" and port "25565",
  // and the brackets are stripped just below.
  const std::size_t colon = address.rfind(':');
  std::string host = colon == std::string::npos ? "" : address.substr(0, colon);
  const std::string port = colon == std::string::npos ? "" : address.substr(colon + 1);
  // An IPv6 address comes in brackets, so that its colons are not the port's.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  // An address with no colon, a bare ":25565" or a trailing colon all fail here.
  if (host.empty() || port.empty())
    throw std::invalid_argument("--server needs HOST:PORT, not \"" + address + "\"");
  options.host = host;
  options.port = port;
}

// The options' values as given, checked once the whole command line is read
// (and not at all when it asks for the usage or the version).
struct GivenValues {
  std::string server;
  std::string name;
  std::string settingsFile;
};

void addValue(CLI::App& parser, const std::string& name, std::string& value,
              const std::string& valueName, const std::string& description) {
  // An option given twice keeps its last value.
  parser.add_option(name, value, description)
      ->type_name(valueName)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// The parser fills `options` and `given`.
std::unique_ptr<CLI::App> makeParser(LaunchOptions& options, GivenValues& given) {
  auto parser =
      std::make_unique<CLI::App>("A 3-D client for Tessellar block-world servers.", Program);
  parser->footer("Nothing connects at the start: in the window, the connect key (\"8\" unless "
                 "the settings\nbind another) connects to the settings' server, the quit key "
                 "(\"0\") ends the game.");
  // Called with no name, this removes CLI11's own help flag, so that asking for help sets
  // options.help instead of raising CLI11's help exception, which the catch in parseLaunchOptions
  // would report as a usage error.
  parser->set_help_flag();
  parser->add_flag("-h,--help", options.help, "print this text and end");
  parser->add_flag("--version", options.version, "print the version and end");
  addValue(*parser, "--server", given.server, "HOST:PORT",
           "the server for this run ([::1]:25565 for IPv6)");
  addValue(*parser, "--name", given.name, "NAME", "the player name for this run");
  addValue(*parser, "--config", given.settingsFile, "FILE",
           "the settings file, in place of ~/.config/ferrowick/tessellar.cfg");
  // Unknown arguments are kept rather than rejected, so that parseLaunchOptions can report the
  // first of them in its own words.
  parser->allow_extras();
  return parser;
}

// The value of an option that was given, which must not be empty.
std::optional<std::string> valueOf(const CLI::App& parser, const std::string& option,
                                   const std::string& value) {
  // count tells an option that was left out from one given with an empty value, such as --name "".
  if (parser.count(option) == 0)
    return std::nullopt;
  if (value.empty())
    throw std::invalid_argument("option " + option + " needs a value");
  return value;
}

} // namespace

LaunchOptions parseLaunchOptions(int argc, const char* const* argv) {
  LaunchOptions options;
  GivenValues given;
  const std::unique_ptr<CLI::App> parser = makeParser(options, given);
  try {
    parser->parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    throw UsageError(std::string(Program) + ": " + error.what() + HelpHint);
  }
  const std::vector<std::string> unknown = parser->remaining();
  if (!unknown.empty())
    throw UsageError(std::string(Program) + ": unknown option \"" + unknown.front() + "\"" +
                     HelpHint);
  // Help and the version skip the value checks, so "--help --server nonsense" still prints the
  // help.
  if (options.help || options.version)
    return options;
  if (const auto server = valueOf(*parser, "--server", given.server))
    setServer(options, *server);
  options.name = valueOf(*parser, "--name", given.name);
  options.settingsFile = valueOf(*parser, "--config", given.settingsFile);
  return options;
}

// A parser bound to throwaway options yields the same help text that parseLaunchOptions uses.
std::string launchUsage() {
  LaunchOptions options;
  GivenValues given;
  return makeParser(options, given)->help();
}

std::string launchVersion() { return std::string(Program) + " " + ProgramVersion + "\n"; }

} // namespace Client
