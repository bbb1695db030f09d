#pragma once

#include <memory>

#include "base/JsonReader.h"
#include "platform/SystemLog.h"

namespace platform {

// The toolkit's own JSON reader, where no device brings one: nlohmann/json where it is linked
// (platform/json/), otherwise one that refuses every text and says so in `log`.
std::shared_ptr<nkb::JsonReader> builtInJsonReader(SystemLog& log);

}  // namespace platform
