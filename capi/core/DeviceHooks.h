#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// What a device's own C interface may ask of the core, so that it never reaches into the bridge:
// the engine's bridge described for a snapshot, the bridge's autofill codes, whether a request
// is under way, an early pump pass, and a fresh process. With AbiGuard.h and AbiText.h, the only
// part of the core that a device includes (scripts/check-layers).
namespace nkb::abi {

// The current bridge's side of a snapshot: "state", "keyboardVisible", "currentKeyboardHeight",
// "lastKeyboardHeight" (points) and "currentView" (the focused hidden view's kind, autofill type,
// text, selection, traits, the engine's field rectangle in points, and its label and placeholder
// (null for none), or null; a secure view's text as one bullet per character). Without a bridge:
// state and view null, false and zeros. Main thread.
nlohmann::json bridgeSnapshot();

// The content type that the bridge gives the hidden view of an autofill type; none outside the
// known types.
std::optional<std::string_view> contentTypeForAutofillType(std::int64_t autofillType);

// Whether the bridge is carrying out a show or hide request (it waits for the keyboard): a user
// edit made now reaches the engine only with the next one. A device whose user can type before
// any keyboard is seen (an input method on a desktop) holds its edits until this is false.
// Main thread.
bool requestInProgress();

// Carries out the engine's queued requests at once, as the update pump's next pass would, when
// the pump runs and a request waits; otherwise nothing. For a device whose user gesture must see
// the focus move: a browser raises its keyboard only for a focus made while handling the tap.
// Main thread.
void runUpdatePassNow();

// The hook a device calls when it starts a fresh process (a reset of the simulated phone): the
// engine's calls find no bridge until the next nkb_initialize. Main thread.
void forgetBridge();

}  // namespace nkb::abi
