#pragma once

#include <string_view>

namespace platform {

// The run-time facility through which the system says whether a hardware keyboard is attached:
// a class registered by name in the Runtime by whichever device can tell, with a "sharedInstance"
// class method and a boolean instance method. No registered class means no hardware keyboard.
inline constexpr std::string_view kHardwareKeyboardClassName = "ExternalKeyboardMonitor";
inline constexpr std::string_view kSharedInstanceSelector = "sharedInstance";
inline constexpr std::string_view kHardwareKeyboardAttachedSelector = "isExternalKeyboardAttached";
// Posted (NotificationCenter) by a device that learns of an attach or detach as it happens, so
// that a listener need not wait for its next poll of the facility.
inline constexpr std::string_view kHardwareKeyboardDidChangeNotification =
    "ExternalKeyboardDidChange";

}  // namespace platform
