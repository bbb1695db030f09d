/* The simulated device, for tests and tools only: it stands in for the phone on which the
 * keyboard bridge runs (soft keyboard, user actions, manual clock, credential store).
 *
 * The thread that calls nkb_sim_reset becomes the main thread; every nkb_sim_ call except
 * nkb_sim_uptime is made on it. Texts are NUL-terminated UTF-8; positions count UTF-16 code
 * units. JSON texts returned here are malloc'ed and released with nkb_freeString. */
#ifndef NKB_NKB_SIM_H
#define NKB_NKB_SIM_H

#include <stdbool.h>
#include <stdint.h>

#include "nkb/nkb.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A fresh device: clock at 0, no bridge, nothing scheduled, the system log captured afresh.
 * profileJSON null or "" gives the default phone; keys override it: "device" ("phone" or
 * "tablet"), "idiom" ("phone", "tablet" or the integer code), "scale", "nativeScale",
 * "screenWidth", "screenHeight" (positive numbers), "keyboardHeight", "suggestionBarHeight" (points)
 * and "animationSeconds" (non-negative numbers), "hardwareKeyboard" (boolean). Answers false,
 * resets to the default phone and logs why, when the profile is not a JSON object or a key has a
 * value of the wrong kind. */
NKB_API bool nkb_sim_reset(const char* profileJSON);

/* Seconds since the last reset, on the device's clock. Any thread. */
NKB_API double nkb_sim_uptime(void);

/* Moves the clock forward, running the due main-queue work in order (every engine callback is
 * made from here). A negative, NaN or infinite time runs only what is due now. */
NKB_API void nkb_sim_advance(double seconds);

/* User actions on the focused input; each answers false when no input has the focus. */
NKB_API bool nkb_sim_type(const char* text);   /* one key press per user-perceived character */
NKB_API bool nkb_sim_paste(const char* text);  /* one edit */
NKB_API bool nkb_sim_pressReturn(void);
NKB_API bool nkb_sim_pressDelete(void);
NKB_API bool nkb_sim_select(int32_t start, int32_t end);
NKB_API bool nkb_sim_dismissKeyboard(void);

/* The input method on the focused input. nkb_sim_setMarkedText replaces the marked text (or the
 * selection when nothing is marked) by `text` and selects from selectedStart to selectedEnd
 * inside it (relative to the marked text, clamped); an empty text removes the marked text.
 * nkb_sim_unmarkText commits the marked text as it stands. Both do nothing when no input has the
 * focus. */
NKB_API void nkb_sim_setMarkedText(const char* text, int32_t selectedStart, int32_t selectedEnd);
NKB_API void nkb_sim_unmarkText(void);

/* Attaches or detaches a hardware keyboard. */
NKB_API void nkb_sim_setHardwareKeyboard(bool attached);

/* Autofill puts `text` into the input that serves `autofillType` (the bridge's codes: 1 user
 * name, 2 password, ...), focused or not. Answers false when no input serves it. */
NKB_API bool nkb_sim_autofill(int64_t autofillType, const char* text);

/* Makes the credential store refuse every save with `message`; null makes it accept again. */
NKB_API void nkb_sim_setCredentialStoreFailure(const char* message);
/* Whether the store holds exactly this credential. Never reveals a stored password. */
NKB_API bool nkb_sim_credentialSaved(const char* domain, const char* account,
                                     const char* password);

/* The device and the bridge as a JSON object: "uptime", "device" ({"name", "idiom",
 * "screenWidth", "screenHeight", "scale", "nativeScale"}, null before the first reset), "state"
 * (the bridge's state by name, or null without a bridge), "keyboardVisible",
 * "currentKeyboardHeight", "lastKeyboardHeight" (points), "softKeyboardShown",
 * "softKeyboardHeight" (points, 0 while it is not up), "hardwareKeyboard", and "currentView"
 * (null without a bridge): {"kind" ("singleLine", "multiline"), "autofillType", "text",
 * "selectionStart", "selectionEnd", "keyboardType", "autocorrectionType",
 * "autocapitalizationType", "returnKeyType" (the platform's values), "secureTextEntry",
 * "firstResponder", "markedRange" ([start, end] of the input method's marked text, or null),
 * "fieldRect" ({"x", "y", "width", "height"} in points, or null), "label", "placeholder" (the
 * configuration's, or null)}, and "announcements" (every nkb_announce message since the reset,
 * in order). A secure view's text is given as bullets, one per character. Free with
 * nkb_freeString. */
NKB_API char* nkb_sim_snapshot(void);

/* The system log lines since the last call, as a JSON array of strings. Free with
 * nkb_freeString. */
NKB_API char* nkb_sim_takeLog(void);

#ifdef __cplusplus
}
#endif

#endif /* NKB_NKB_SIM_H */
