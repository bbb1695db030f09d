/*
 * Passes each message to the page as UTF-16 code units with an explicit length.
 */
#include "platform/web/LiveRegionScreenReader.h"

#include <cstdint>

#include "platform/web/PageFunctions.h"

namespace platform::web {

void LiveRegionScreenReader::announce(const std::u16string& message) {
  nkb_web_announce(message.data(), static_cast<std::int32_t>(message.size()));
}

}  // namespace platform::web
