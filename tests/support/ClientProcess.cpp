/*
 * Runs the client from a directory of its own holding the written config. start launches the
 * binary there with an empty map of variables. The output, error and exit queries answer empty,
 * false or nothing until start.
 */
#include "ClientProcess.h"

#include <dirent.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "ClientLog.h"
#include "WaitFor.h"

namespace {

std::string walkerConfig(unsigned short port) {
  std::ostringstream config;
  config << "[Controls]\nPreconfigured=wasd\n\n[Graphics]\nfov=90\nFiltering=bilinear\n\n"
         << "[Player]\nName=Walker\nPassword=\n\n"
         << "[Server]\nHostname=127.0.0.1\nPort=" << port << "\n\n"
         << "[Diagnostics]\nTimings=yes\n";
  return config.str();
}

} // namespace

ClientProcess::ClientProcess(unsigned short port) : ClientProcess(walkerConfig(port)) {}

ClientProcess::ClientProcess(const std::string& config) {
  m_directory.write("tessellar.cfg", config);
}

void ClientProcess::start() {
  m_process.emplace(std::vector<std::string>{(m_directory.path() / "ferrowick").string()},
                    std::map<std::string, std::string>{}, m_directory.path());
}

std::optional<int> ClientProcess::waitForExit(std::chrono::milliseconds limit) {
  // Nothing before start as well as on timeout.
  const std::optional<int> status = m_process ? m_process->waitUpTo(limit) : std::nullopt;
  if (!status) return std::nullopt;
  // Example: an exit with code 3 gives 3, and an end by signal 15 gives 143.
  return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

std::string ClientProcess::output() const { return m_process ? m_process->standardOutput() : ""; }

std::string ClientProcess::errors() const { return m_process ? m_process->standardError() : ""; }

bool ClientProcess::awaitLine(const std::string& start, std::chrono::milliseconds limit) const {
  // Reads the whole output on each poll, so a line written before the call also counts.
  return waitFor([&] { return hasLineStarting(output(), start); }, limit);
}

std::vector<std::string> ClientProcess::filesStartingWith(const std::string& prefix) const {
  std::vector<std::string> files;
  if (DIR* dir = opendir(m_directory.path().c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.compare(0, prefix.size(), prefix) == 0)
        files.push_back(directory() + "/" + name);
    }
    closedir(dir);
  }
  return files;
}

bool xdotool(const std::string& arguments) {
  // The timeout bounds each command to 30 seconds; a timeout or any other non-zero status gives
  // false.
  return std::system(("timeout 30 xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}
