#pragma once

#include <memory>

#include "platform/JsonReader.h"

namespace platform {

// The toolkit's own JSON reader, where no device brings one: nlohmann/json where it is linked
// (platform/json/), otherwise one that refuses every text and says so in the log.
std::shared_ptr<JsonReader> builtInJsonReader();

}  // namespace platform
