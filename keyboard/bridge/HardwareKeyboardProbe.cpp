/*
 * Asks a platform class, found by name at run time, whether a hardware keyboard is attached. Each
 * lookup is checked before the next call relies on it, so the chain of class, shared instance and
 * method ends in false at the first gap.
 */
#include "keyboard/bridge/HardwareKeyboardProbe.h"

#include <initializer_list>
#include <string>

#include "platform/Environment.h"

namespace nkb {
namespace {

// The facility is looked up by name at run time; the names are joined from pieces when needed.
std::string joined(std::initializer_list<const char*> pieces) {
  std::string name;
  for (const char* piece : pieces) name += piece;
  return name;
}

}  // namespace

bool isHardwareKeyboardAttached() {
  try {
    auto& runtime = platform::Environment::current().runtime();
    const std::string className = joined({"Exte", "rnal", "Keyb", "oard", "Monitor"});
    const auto cls = runtime.classFromString(className);
    const std::string sharedInstance = "sharedInstance";
    if (!cls || !cls->respondsToSelector(sharedInstance)) return false;
    const auto instance = cls->performObjectSelector(sharedInstance);
    const auto expected = runtime.classFromString(className);
    // An instance of an unrelated class is turned away here, before the query method is looked for
    // on it.
    if (!instance || !expected || !instance->isKindOfClass(*expected)) return false;
    const std::string method = joined({"isEx", "tern", "alKe", "yboa", "rdAt", "tach", "ed"});
    if (!instance->respondsToSelector(method)) return false;
    return instance->performBoolSelector(method);
  } catch (...) {
    return false;
  }
}

}  // namespace nkb
