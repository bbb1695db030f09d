#pragma once

#include <string>

#include <nlohmann/json.hpp>

// A callback as the playgrounds show it to a person, one line: its time, its name and its
// arguments, with the codes named ("onEditRefused reason=validation").
namespace nkb::demo {

// `record` as the engine reports it ({"uptime", "callback", then the arguments}):
// "   1.200 onTextEditUpdate "12" 2..2".
std::string callbackLine(const nlohmann::ordered_json& record);

}  // namespace nkb::demo
