/*
 * Turns whatever exception is in flight into a message and an exit status of 1.
 */
#include "core/FatalError.h"

#include <exception>

#include <OgreException.h>
#include <asio/system_error.hpp>

namespace {
FatalError fatal(const std::string& what) { return {"fatal: " + what, 1}; }
}  // namespace

// Must be called inside a catch handler, since the bare throw rethrows the exception being
// handled. Engine exceptions give their full description; all others get the "fatal: " prefix.
FatalError describeCurrentException() {
  try {
    throw;
  } catch (const Ogre::Exception& e) {
    return {"OgreException: " + e.getFullDescription(), 1};
  } catch (const asio::system_error& e) {
    return fatal(e.what());
  } catch (const std::exception& e) {
    return fatal(e.what());
  } catch (...) {
    return fatal("unknown error");
  }
}
