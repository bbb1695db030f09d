#pragma once

#include "platform/ScreenReader.h"

namespace platform::web {

// The screen reader of a web page: whatever the visitor runs (VoiceOver, TalkBack, NVDA, Orca)
// reads the page's accessibility tree, and a message goes to the polite live region that the
// device owns on the page (js/LiveRegion.js). The web device's DeviceTable entry. Main thread
// only.
class LiveRegionScreenReader final : public ScreenReader {
 public:
  void announce(const std::u16string& message) override;
};

}  // namespace platform::web
