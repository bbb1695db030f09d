/*
 * Describes the current Wayland device as JSON by reading its getters: the surface size, the
 * keyboards, the text-input channel and the bridge. The text-input part reports what was last
 * committed, and its details stay null until there is such a state.
 */
#include "capi/wayland/WaylandSnapshot.h"

#include "capi/core/DeviceHooks.h"
#include "platform/wayland/TextInputChannel.h"
#include "platform/wayland/WaylandDevice.h"

namespace platform::wayland {
namespace {

// The same ten keys are present in each case, so a reader can index them and test for null.
nlohmann::json textInputSnapshot(const WaylandDevice& device) {
  const TextInputChannel* channel = device.textInput();
  nlohmann::json json = {{"available", channel != nullptr},
                         {"entered", channel && channel->entered()},
                         {"enabled", channel && channel->enabled()},
                         {"commits", channel ? channel->commits() : 0},
                         {"contentPurpose", nullptr},
                         {"contentHints", nullptr},
                         {"surroundingText", nullptr},
                         {"cursor", nullptr},
                         {"anchor", nullptr},
                         {"cursorRectangle", nullptr}};
  // The channel can already report entered or enabled here while nothing has been committed.
  if (!channel || !channel->committed()) return json;
  const TextInputState& state = *channel->committed();
  json["contentPurpose"] = state.contentType.purpose;
  json["contentHints"] = state.contentType.hints;
  // Text, cursor and anchor are filled together or stay null together.
  if (state.surrounding) {
    json["surroundingText"] = state.surrounding->text;
    json["cursor"] = state.surrounding->cursor;
    json["anchor"] = state.surrounding->anchor;
  }
  const Rect& rect = state.cursorRectangle;
  // Four numbers in braces make a JSON array, in the order x, y, width, height.
  json["cursorRectangle"] = {rect.x, rect.y, rect.width, rect.height};
  return json;
}

}  // namespace

nlohmann::json waylandSnapshot() {
  const auto device = WaylandDevice::current();
  // Without a device the object has just these two keys, so check "installed" before reading
  // others.
  if (!device) return {{"installed", false}, {"bridge", nkb::abi::bridgeSnapshot()}};
  const KeyboardHeight& height = device->keyboardHeight();
  return {{"installed", true},
          {"surface",
           {{"width", height.width()},
            {"height", height.height()},
            {"fullHeight", height.fullHeight()},
            {"scale", device->scale()}}},
          {"keyboardHeight", height.keyboardHeight()},
          {"hardwareKeyboard", device->hardwareKeyboard()},
          {"seatKeyboard", device->seatHasKeyboard()},
          {"textInput", textInputSnapshot(*device)},
          {"bridge", nkb::abi::bridgeSnapshot()}};
}

}  // namespace platform::wayland
