/*
 * Turns an Ogre::ConfigFile into ClientSettings, and lets command-line options for host, port and
 * name override the file. Each reader looks up one key, returns a default when it is absent or
 * empty, and otherwise throws std::invalid_argument naming the section, the key and the bad text,
 * so one bad setting stops the whole read. Key bindings are read first; unbound item keys fall
 * back to defaults only where those keys are free. Any clash is then rejected before the other
 * settings are read. The graphics and account readers start from the defaults already held in
 * ClientSettings or AccountServices.
 */
#include "client/ClientSettings.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "client/KeyNames.h"

namespace Client {

namespace {

// readMouseSensitivity checks this bound, but its error text spells out 10, so the two must change
// together.
const double MaxMouseSensitivity = 10.0;
// A field of view of 0, or of a half turn and more, shows no picture at all.
const int MaxFieldOfView = 179;

// Returned, not thrown, so callers write throw badSetting(...). The message starts with the file
// name, then gives the section and the key.
std::invalid_argument badSetting(const std::string& section, const std::string& key,
                                 const std::string& problem) {
  return std::invalid_argument("tessellar.cfg: " + section + " " + key + " " + problem);
}

// The bound key, or the default when the setting is absent.
OIS::KeyCode boundKey(const Ogre::ConfigFile& config, const std::string& key,
                      OIS::KeyCode fallback) {
  // An absent key and a key written with no value both read as empty here, and both keep the
  // fallback.
  const std::string name = config.getSetting(key, "Controls", "");
  if (name.empty())
    return fallback;
  const std::optional<OIS::KeyCode> bound = keyOfName(name);
  if (!bound)
    throw badSetting("Controls", key, "is not a key name: \"" + name + "\"");
  return *bound;
}

// Works like boundKey, except the name may also be a mouse button, as Dig and Place allow.
ButtonBinding boundButton(const Ogre::ConfigFile& config, const std::string& key,
                          ButtonBinding fallback) {
  const std::string name = config.getSetting(key, "Controls", "");
  if (name.empty())
    return fallback;
  const std::optional<ButtonBinding> bound = buttonOfName(name);
  if (!bound)
    throw badSetting("Controls", key, "is not a mouse button or key name: \"" + name + "\"");
  return *bound;
}

// The key bound by name; none when the setting is absent.
std::optional<OIS::KeyCode> boundKey(const Ogre::ConfigFile& config, const std::string& key) {
  // Absence is caught here, so the KC_UNASSIGNED fallback passed on is never returned.
  if (config.getSetting(key, "Controls", "").empty())
    return std::nullopt;
  return boundKey(config, key, OIS::KC_UNASSIGNED);
}

// True when key is already taken by a movement key up to Jump, another action, a Dig or Place
// binding, or a hotbar, respawn or inventory key set so far.
bool usedBy(const KeyBindings& keys, OIS::KeyCode key) {
  // Wrapping the key as a ButtonBinding lets it be compared with Dig and Place, which may hold a
  // mouse button instead.
  const ButtonBinding button = key;
  // Only the first Jump + 1 movement entries are searched.
  if (std::find(keys.movement.begin(), keys.movement.begin() + Jump + 1, key) !=
          keys.movement.begin() + Jump + 1 ||
      key == keys.run || key == keys.connect || key == keys.quit ||
      key == keys.returnToPosition || key == keys.playerList || button == keys.dig ||
      button == keys.place ||
      keys.respawn == key || keys.inventory == key)
    return true;
  // Unset hotbar slots are empty optionals and never equal key.
  return std::find(keys.hotbar.begin(), keys.hotbar.end(), key) != keys.hotbar.end();
}

// The item keys that are not bound take their defaults where those are
// free, so that the older actions keep their keys.
void readItemKeys(const Ogre::ConfigFile& config, KeyBindings& keys) {
  // Indexed by slot below, so the hotbar can have at most nine slots.
  static const OIS::KeyCode digits[] = {OIS::KC_1, OIS::KC_2, OIS::KC_3, OIS::KC_4, OIS::KC_5,
                                        OIS::KC_6, OIS::KC_7, OIS::KC_8, OIS::KC_9};
  // Every explicit item key is read before any fallback is tried, so a fallback never takes a key
  // the file gives to another item action.
  for (std::size_t slot = 0; slot < keys.hotbar.size(); ++slot)
    keys.hotbar[slot] = boundKey(config, "Hotbar" + std::to_string(slot + 1));
  keys.respawn = boundKey(config, "Respawn");
  keys.inventory = boundKey(config, "Inventory");
  // When the default is already in use, the action stays unbound rather than sharing it.
  const auto fallBack = [&](std::optional<OIS::KeyCode>& binding, OIS::KeyCode key) {
    if (!binding && !usedBy(keys, key))
      binding = key;
  };
  // Order matters: Respawn and Inventory claim their defaults first, and each hotbar slot sees the
  // slots before it. If Jump is bound to 1, Hotbar1 stays unbound while Hotbar2 still gets 2.
  fallBack(keys.respawn, OIS::KC_RETURN);
  fallBack(keys.inventory, OIS::KC_E);
  for (std::size_t slot = 0; slot < keys.hotbar.size(); ++slot)
    fallBack(keys.hotbar[slot], digits[slot]);
}

KeyBindings readKeyBindings(const Ogre::ConfigFile& config) {
  KeyBindings keys;
  // The preset layout supplies the movement defaults, and the single keys below override them one
  // by one.
  keys.movement = controlLayout(config.getSetting("Preconfigured", "Controls", ""));
  for (const auto& [key, binding] : {std::pair{"Forward", Forward}, std::pair{"Back", Back},
                                     std::pair{"Right", Right}, std::pair{"Left", Left},
                                     std::pair{"Jump", Jump}})
    keys.movement[binding] = boundKey(config, key, keys.movement[binding]);
  // The other actions keep the defaults already in KeyBindings unless the file sets them.
  keys.run = boundKey(config, "Run", keys.run);
  keys.connect = boundKey(config, "Connect", keys.connect);
  keys.quit = boundKey(config, "Quit", keys.quit);
  keys.returnToPosition = boundKey(config, "ReturnToPosition", keys.returnToPosition);
  keys.playerList = boundKey(config, "PlayerList", keys.playerList);
  keys.dig = boundButton(config, "Dig", keys.dig);
  keys.place = boundButton(config, "Place", keys.place);
  // Must come last, because usedBy needs the final movement and action bindings.
  readItemKeys(config, keys);
  return keys;
}

// Each action needs a key of its own, and the chat and function keys stay
// the client's.
void checkDistinct(const KeyBindings& keys) {
  // Listed in a fixed order, so a clash is reported against the setting that comes later in this
  // list.
  std::vector<std::pair<const char*, ButtonBinding>> bound = {
      {"Forward", keys.movement[Forward]}, {"Back", keys.movement[Back]},
      {"Right", keys.movement[Right]},     {"Left", keys.movement[Left]},
      {"Jump", keys.movement[Jump]},       {"Run", keys.run},
      {"Connect", keys.connect},           {"Quit", keys.quit},
      {"ReturnToPosition", keys.returnToPosition}, {"Dig", keys.dig},
      {"Place", keys.place},               {"PlayerList", keys.playerList}};
  static const char* const hotbarNames[] = {"Hotbar1", "Hotbar2", "Hotbar3", "Hotbar4", "Hotbar5",
                                            "Hotbar6", "Hotbar7", "Hotbar8", "Hotbar9"};
  for (std::size_t slot = 0; slot < keys.hotbar.size(); ++slot)
    if (keys.hotbar[slot])
      bound.push_back({hotbarNames[slot], *keys.hotbar[slot]});
  if (keys.respawn)
    bound.push_back({"Respawn", *keys.respawn});
  if (keys.inventory)
    bound.push_back({"Inventory", *keys.inventory});
  // Each binding is checked against the reserved keys, then against every binding before it. Jump
  // on T fails outright; Jump and Run both on Space reports Run as using what Jump uses.
  for (std::size_t i = 0; i < bound.size(); ++i) {
    // Mouse-button bindings are not keys, so get_if returns null and they skip the reserved-key
    // check.
    const auto* key = std::get_if<OIS::KeyCode>(&bound[i].second);
    if (key && (*key == OIS::KC_T || *key == OIS::KC_SLASH ||
                (*key >= OIS::KC_F1 && *key <= OIS::KC_F9)))
      throw badSetting("Controls", bound[i].first,
                       "cannot use " + nameOfKey(*key) + ": the client keeps it for itself");
    for (std::size_t j = 0; j < i; ++j)
      if (bound[j].second == bound[i].second)
        throw badSetting("Controls", bound[i].first,
                         "uses " + nameOfButton(bound[i].second) + ", which " + bound[j].first +
                             " uses already");
  }
}

// An absent setting means 1.0.
double readMouseSensitivity(const Ogre::ConfigFile& config) {
  const std::string text = config.getSetting("MouseSensitivity", "Controls", "");
  if (text.empty())
    return 1.0;
  double value = 0;
  // Writing !(value > 0) also rejects NaN, which value <= 0 would let through. For example "0" and
  // "10.5" fail, while "0.25" and "10" pass.
  if (!boost::conversion::try_lexical_convert(text, value) || !(value > 0) ||
      value > MaxMouseSensitivity)
    throw badSetting("Controls", "MouseSensitivity",
                     "must be a number above 0 and at most 10, not \"" + text + "\"");
  return value;
}

// Absent or empty reads as no. Only the exact lowercase words are accepted, so "Yes" throws.
bool readYesNo(const Ogre::ConfigFile& config, const std::string& section, const std::string& key) {
  const std::string text = config.getSetting(key, section, "");
  if (!text.empty() && text != "yes" && text != "no")
    throw badSetting(section, key, "must be yes or no, not \"" + text + "\"");
  return text == "yes";
}

// An absent setting means day-night, and matching is case-sensitive.
SkyMode readSky(const Ogre::ConfigFile& config) {
  const std::string text = config.getSetting("Sky", "Graphics", "");
  if (text.empty() || text == "day-night")
    return SkyMode::DayNight;
  if (text == "black")
    return SkyMode::Black;
  throw badSetting("Graphics", "Sky", "must be day-night or black, not \"" + text + "\"");
}

// A whole number from `low` to `high`; `fallback` when the key is absent.
// `range` says what the value must be.
int readWholeNumber(const Ogre::ConfigFile& config, const std::string& section,
                    const std::string& key, int low, int high, int fallback,
                    const std::string& range) {
  const std::string text = config.getSetting(key, section, "");
  if (text.empty())
    return fallback;
  int value = 0;
  // try_lexical_convert fails on trailing text and on values outside int, so "60fps" or an
  // overlong number throws instead of being cut short.
  if (!boost::conversion::try_lexical_convert(text, value) || value < low || value > high)
    throw badSetting(section, key, "must be " + range + ", not \"" + text + "\"");
  return value;
}

// A distance in columns in "Graphics"; none when the key is absent.
std::optional<int> readColumns(const Ogre::ConfigFile& config, const std::string& key) {
  // Absence is caught here, so the fallback 0 passed on below is never used.
  if (config.getSetting(key, "Graphics", "").empty())
    return std::nullopt;
  return readWholeNumber(config, "Graphics", key, 0, std::numeric_limits<int>::max(), 0,
                         "0 or more columns");
}

std::chrono::seconds readSeconds(const Ogre::ConfigFile& config, const std::string& section,
                                 const std::string& key, std::chrono::seconds fallback) {
  // The lower bound of 1 refuses zero and negative durations.
  return std::chrono::seconds(readWholeNumber(config, section, key, 1,
                                              std::numeric_limits<int>::max(),
                                              int(fallback.count()),
                                              "a positive number of seconds"));
}

std::optional<TextureFiltering> readFiltering(const Ogre::ConfigFile& config) {
  const std::string text = config.getSetting("Filtering", "Graphics", "");
  if (text.empty())
    return std::nullopt;
  // Only exact, lowercase names match.
  for (const auto& [name, filtering] :
       {std::pair{"anisotropic", TextureFiltering::Anisotropic},
        std::pair{"trilinear", TextureFiltering::Trilinear},
        std::pair{"bilinear", TextureFiltering::Bilinear}, std::pair{"none", TextureFiltering::None}})
    if (text == name)
      return filtering;
  throw badSetting("Graphics", "Filtering",
                   "must be anisotropic, trilinear, bilinear or none, not \"" + text + "\"");
}

void readGraphics(const Ogre::ConfigFile& config, ClientSettings& settings) {
  // The range is 1 to MaxFieldOfView, and the message text repeats 179, so the two must change
  // together.
  settings.fieldOfView = readWholeNumber(config, "Graphics", "fov", 1, MaxFieldOfView,
                                         settings.fieldOfView, "between 1 and 179 degrees");
  settings.filtering = readFiltering(config);
  // Stays empty when absent, unlike the two distances below, which keep the defaults already in
  // settings.
  settings.viewDistance = readColumns(config, "ViewDistance");
  settings.detailDistance =
      readColumns(config, "DetailDistance").value_or(settings.detailDistance);
  settings.coarseDistance =
      readColumns(config, "CoarseDistance").value_or(settings.coarseDistance);
  settings.frameRateLimit =
      readWholeNumber(config, "Graphics", "MaxFrameRate", 0, std::numeric_limits<int>::max(),
                      settings.frameRateLimit, "0 or more frames a second");
  settings.sky = readSky(config);
}

AccountServices readAccountServices(const Ogre::ConfigFile& config) {
  AccountServices services;
  // The URLs are taken as written without checks, and an absent key keeps the AccountServices
  // default.
  services.loginUrl = config.getSetting("LoginURL", "Accounts", services.loginUrl);
  services.joinUrl = config.getSetting("JoinURL", "Accounts", services.joinUrl);
  // Passing through readSeconds gives Timeout the same positive-whole-number check as
  // StallTimeout.
  services.timeoutSeconds =
      readSeconds(config, "Accounts", "Timeout", std::chrono::seconds(services.timeoutSeconds))
          .count();
  return services;
}

} // namespace

// Hosts containing a colon are bracketed so the port stays separable: "::1" with port "7000" gives
// "[::1]:7000", and "localhost" gives "localhost:7000".
std::string serverName(const ClientSettings& settings) {
  if (settings.host.find(':') != std::string::npos)
    return "[" + settings.host + "]:" + settings.port;
  return settings.host + ":" + settings.port;
}

// Key bindings are read and checked before anything else, so a key clash is reported even when
// later settings are bad too.
ClientSettings readClientSettings(const Ogre::ConfigFile& config, const LaunchOptions& options) {
  ClientSettings settings;
  settings.keys = readKeyBindings(config);
  checkDistinct(settings.keys);
  settings.mouseSensitivity = readMouseSensitivity(config);
  settings.invertMouse = readYesNo(config, "Controls", "InvertMouse");
  readGraphics(config, settings);
  // Command-line values win over the file. The password comes only from the file.
  settings.host = options.host.value_or(config.getSetting("Hostname", "Server", ""));
  settings.port = options.port.value_or(config.getSetting("Port", "Server", ""));
  settings.playerName = options.name.value_or(config.getSetting("Name", "Player", ""));
  settings.password = config.getSetting("Password", "Player", "");
  settings.stallTimeout = readSeconds(config, "Server", "StallTimeout", settings.stallTimeout);
  settings.accountServices = readAccountServices(config);
  settings.reportTimings = readYesNo(config, "Diagnostics", "Timings");
  return settings;
}

} // namespace Client
