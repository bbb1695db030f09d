/*
 * Turns a JSON text into a device profile, or into the stock phone and a reason.
 * parseDeviceProfile deals with empty and malformed texts and leaves the object to readProfile,
 * which starts from a stock profile and lays the given keys over it. The first bad value ends the
 * reading, and the overrides made so far are dropped with it. Keys it does not know are ignored.
 */
#include "capi/sim/DeviceProfileJson.h"

#include <cmath>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/Screen.h"

namespace platform::sim {
namespace {

using platform::sim::DeviceProfile;

// Ties a JSON key to the profile field it sets and to whether zero is accepted.
struct NumberKey {
  const char* key;
  double DeviceProfile::*field;
  bool mayBeZero;
};

// The reading loop and its checks run off this table, so a new numeric setting needs only a row
// here.
constexpr NumberKey kNumberKeys[] = {
    {"scale", &DeviceProfile::scale, false},
    {"nativeScale", &DeviceProfile::nativeScale, false},
    {"screenWidth", &DeviceProfile::screenWidth, false},
    {"screenHeight", &DeviceProfile::screenHeight, false},
    {"keyboardHeight", &DeviceProfile::keyboardHeight, true},
    {"suggestionBarHeight", &DeviceProfile::suggestionBarHeight, true},
    {"animationSeconds", &DeviceProfile::animationSeconds, true},
};

std::optional<DeviceProfile> stockProfile(const nlohmann::json& name) {
  // A value that is not a string compares unequal to both names, so it is refused like an unknown
  // name.
  if (name == "phone") return DeviceProfile::phone();
  if (name == "tablet") return DeviceProfile::tablet();
  return std::nullopt;
}

std::optional<std::int64_t> idiomCode(const nlohmann::json& idiom) {
  if (idiom == "phone") return platform::Device::kPhone;
  if (idiom == "tablet") return platform::Device::kTablet;
  // Any integer is taken as it is, so a profile can carry an idiom besides the two named ones.
  if (idiom.is_number_integer()) return idiom.get<std::int64_t>();
  return std::nullopt;
}

// The profile that `object` describes, or the reason it describes none.
std::variant<DeviceProfile, std::string> readProfile(const nlohmann::json& object) {
  DeviceProfile profile = DeviceProfile::phone();
  // Has to come first: the stock profile replaces the whole struct and would wipe out overrides
  // read earlier.
  if (auto device = object.find("device"); device != object.end()) {
    auto stock = stockProfile(*device);
    if (!stock) return "\"device\" is neither \"phone\" nor \"tablet\"";
    profile = *stock;
  }
  if (auto idiom = object.find("idiom"); idiom != object.end()) {
    auto code = idiomCode(*idiom);
    if (!code) return "\"idiom\" is not \"phone\", \"tablet\" or an integer";
    profile.idiom = *code;
  }
  for (const auto& [key, field, mayBeZero] : kNumberKeys) {
    auto value = object.find(key);
    if (value == object.end()) continue;
    // NaN stands for a value of the wrong type, so the one check below refuses it along with
    // negative numbers.
    const double number = value->is_number() ? value->get<double>() : NAN;
    // For example, a "keyboardHeight" of 0 passes, but a "scale" of 0 is refused with "scale" is
    // not a positive number.
    if (!std::isfinite(number) || number < 0 || (number == 0 && !mayBeZero)) {
      // Appended rather than added up: GCC 12 warns wrongly of overlapping copies in the sum.
      std::string refusal = "\"";
      refusal.append(key).append("\" is not a ");
      refusal.append(mayBeZero ? "non-negative" : "positive").append(" number");
      return refusal;
    }
    profile.*field = number;
  }
  if (auto hardware = object.find("hardwareKeyboard"); hardware != object.end()) {
    if (!hardware->is_boolean()) return "\"hardwareKeyboard\" is not a boolean";
    profile.hardwareKeyboard = hardware->get<bool>();
  }
  return profile;
}

}  // namespace

ParsedProfile parseDeviceProfile(std::string_view json) {
  if (json.empty()) return {DeviceProfile::phone(), std::nullopt};
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object and
  // so is refused on the next line.
  const auto object = nlohmann::json::parse(json, nullptr, false);
  if (!object.is_object()) return {DeviceProfile::phone(), "the profile is not a JSON object"};
  auto result = readProfile(object);
  if (auto* error = std::get_if<std::string>(&result)) return {DeviceProfile::phone(), *error};
  return {std::get<DeviceProfile>(result), std::nullopt};
}

}  // namespace platform::sim
