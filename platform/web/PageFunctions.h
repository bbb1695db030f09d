#pragma once

#include <cstdint>

// What the page's script (platform/web/nkb_web.js) offers the web device: the DOM peers of the
// toolkit's inputs, the live region, the screen, the main queue's timer, the credential store and
// its public-suffix test, the JSON texts' parser. Texts cross as
// UTF-16 code units with their length, so that every text the toolkit holds arrives unchanged.
// Main thread only (the browser's one thread).
namespace platform::web {

// What nkb_web_cookie_suffix_answer says (js/CookieSuffixProbe.js answers with the same numbers).
enum class CookieSuffixAnswer : std::int32_t {
  // The browser keeps a cookie for the domain, or it is not the page's host nor a parent domain
  // of it (the page refuses that when asked to store), or the host is an IP address.
  NotASuffix = 0,
  // The browser refuses a cookie for the domain, although it keeps one for the page's host.
  PublicSuffix = 1,
  // The page keeps no cookies (blocked, or document.cookie throws), so the browser cannot tell.
  NoCookies = 2,
};

}  // namespace platform::web

extern "C" {

void nkb_web_create_input(std::int32_t id, std::int32_t multiline);
void nkb_web_remove_input(std::int32_t id);
// The toolkit's text and selection, which the page shows unless the browser is mid-edit.
void nkb_web_set_text(std::int32_t id, const char16_t* text, std::int32_t length,
                      std::int32_t selectionStart, std::int32_t selectionEnd);
void nkb_web_set_selection(std::int32_t id, std::int32_t start, std::int32_t end);
// The traits as the toolkit's values; a null content type for none.
void nkb_web_set_traits(std::int32_t id, std::int32_t keyboardType, std::int32_t autocorrectionType,
                        std::int32_t autocapitalizationType, std::int32_t returnKeyType,
                        std::int32_t secureTextEntry, const char* textContentType);
// The engine's field rectangle in CSS pixels from the engine view's top-left corner; a width or
// height of 0 or less for none.
void nkb_web_set_field_rect(std::int32_t id, double x, double y, double width, double height);
// The input's accessible name and placeholder, as UTF-16 code units; a length below 0 for none.
void nkb_web_set_description(std::int32_t id, const char16_t* label, std::int32_t labelLength,
                             const char16_t* placeholder, std::int32_t placeholderLength);
void nkb_web_focus(std::int32_t id);
void nkb_web_blur(std::int32_t id);
// The toolkit ended the input method's composition (code set the text, the focus moved), after
// sending its text: the page ends its own and shows the toolkit's text.
void nkb_web_end_composition(std::int32_t id);

// Puts `message` in the page's polite live region, for the visitor's screen reader to say.
void nkb_web_announce(const char16_t* message, std::int32_t length);

// Grapheme boundaries from the browser's segmenter: the start of the character holding
// offset - 1 (0 < offset <= length); and the end of each character, at most `capacity` of them
// written to `ends`, returning how many.
std::int32_t nkb_web_previous_grapheme_boundary(const char16_t* text, std::int32_t length,
                                                std::int32_t offset);
std::int32_t nkb_web_grapheme_ends(const char16_t* text, std::int32_t length, std::int32_t* ends,
                                   std::int32_t capacity);

// JSON texts read by the page (js/JsonTexts.js): a document number for a UTF-8 text, 0 when it is
// refused; then its values by node number (0 the top level, a negative one for none), the kinds
// in nkb::JsonDocument::Kind's order, strings as UTF-8 of nkb_web_json_string_size bytes.
std::int32_t nkb_web_json_parse(const char* text, std::int32_t length, std::int32_t maxDepth);
void nkb_web_json_close(std::int32_t document);
std::int32_t nkb_web_json_kind(std::int32_t document, std::int32_t node);
std::int32_t nkb_web_json_boolean(std::int32_t document, std::int32_t node);
double nkb_web_json_number(std::int32_t document, std::int32_t node);
std::int32_t nkb_web_json_string_size(std::int32_t document, std::int32_t node);
void nkb_web_json_string(std::int32_t document, std::int32_t node, char* buffer);
std::int32_t nkb_web_json_size(std::int32_t document, std::int32_t node);
std::int32_t nkb_web_json_element(std::int32_t document, std::int32_t node, std::int32_t index);
std::int32_t nkb_web_json_member(std::int32_t document, std::int32_t node, const char* key,
                                 std::int32_t keyLength);
std::int32_t nkb_web_json_member_count(std::int32_t document, std::int32_t node);
// Writes at most `capacity` node numbers of the object's keys (string nodes) to `names`,
// returning how many.
std::int32_t nkb_web_json_member_names(std::int32_t document, std::int32_t node,
                                       std::int32_t* names, std::int32_t capacity);

// The layout viewport in CSS pixels, and device pixels per CSS pixel.
double nkb_web_screen_width();
double nkb_web_screen_height();
double nkb_web_screen_scale();

// Arms the one main-queue timer for a time on the performance.now() clock, in seconds; a
// negative time disarms it.
void nkb_web_arm_timer(double dueSeconds);

// What the browser's cookie rules say of `domain` (UTF-8, as the public-suffix list spells names),
// one of platform::web::CookieSuffixAnswer.
std::int32_t nkb_web_cookie_suffix_answer(const char* domain);

// Asks the browser to store a credential; the answer comes to nkb_web_credential_stored with the
// same request number.
void nkb_web_store_credential(std::int32_t request, const char16_t* domain,
                              std::int32_t domainLength, const char16_t* account,
                              std::int32_t accountLength, const char16_t* password,
                              std::int32_t passwordLength);
}
