#include "tests/api/ApiSession.h"

namespace api_test {
namespace {

// A JSON text from the interface, parsed and released.
nlohmann::json takeJson(char* text) {
  if (text == nullptr) {
    ADD_FAILURE() << "the interface returned no JSON text";
    return nullptr;
  }
  auto json = nlohmann::json::parse(text);
  nkb_freeString(text);
  return json;
}

}  // namespace

nlohmann::json snapshot() {
  return takeJson(nkb_sim_snapshot());
}

std::vector<std::string> takeLog() {
  return takeJson(nkb_sim_takeLog()).get<std::vector<std::string>>();
}

}  // namespace api_test
