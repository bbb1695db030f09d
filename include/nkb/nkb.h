/* The keyboard bridge's C interface, for the game engine.
 *
 * Threading: nkb_initialize, nkb_enableUpdates, nkb_disableUpdates,
 * nkb_enableHardwareKeyboardUpdates, nkb_disableHardwareKeyboardUpdates and nkb_saveCredentials
 * are called on the main thread. nkb_showKeyboard, nkb_hideKeyboard, nkb_updateTextEdit,
 * nkb_requestTextEditUpdate, nkb_restoreKeyboard and nkb_hasInstance may be called from any
 * thread. Every callback is entered on the main thread, one at a time.
 *
 * Text crosses as NUL-terminated UTF-8; a null text is the empty string; bytes that are not
 * UTF-8 read as U+FFFD. Positions count UTF-16 code units. A text handed to a callback is a
 * malloc'ed buffer that the engine owns: release it with nkb_freeString.
 *
 * Every call made before nkb_initialize does nothing. No call reports an error. */
#ifndef NKB_NKB_H
#define NKB_NKB_H

#include <stdbool.h>
#include <stdint.h>

#if defined(_WIN32)
#define NKB_API __declspec(dllexport)
#else
#define NKB_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The ten callbacks, in the order nkb_initialize takes them. */
typedef void (*nkb_TextEditUpdateCallback)(char* text, int32_t selectionStart, int32_t selectionEnd);
typedef void (*nkb_AutofillUpdateCallback)(char* text, int32_t autofillType);
typedef void (*nkb_KeyboardShowCallback)(void);
typedef void (*nkb_KeyboardHideCallback)(void);
typedef void (*nkb_KeyboardDoneCallback)(void);
typedef void (*nkb_KeyboardNextCallback)(void);
typedef void (*nkb_KeyboardCancelCallback)(void);
/* Special key codes: 1 is the delete (backspace) key. */
typedef void (*nkb_SpecialKeyPressedCallback)(int32_t specialKeyCode);
/* The keyboard's height in pixels; 0 when it has gone. */
typedef void (*nkb_KeyboardHeightChangedCallback)(uint64_t heightInPixels);
typedef void (*nkb_HardwareKeyboardChangedCallback)(bool connected);

/* Creates the bridge (replacing any earlier one) with the engine's callbacks; a null callback is
 * never called. Main thread, while no other thread issues commands. Reports a hardware keyboard
 * that is already attached at once. */
NKB_API void nkb_initialize(nkb_TextEditUpdateCallback onTextEditUpdate,
                            nkb_AutofillUpdateCallback onAutofillUpdate,
                            nkb_KeyboardShowCallback onKeyboardShow,
                            nkb_KeyboardHideCallback onKeyboardHide,
                            nkb_KeyboardDoneCallback onKeyboardDone,
                            nkb_KeyboardNextCallback onKeyboardNext,
                            nkb_KeyboardCancelCallback onKeyboardCancel,
                            nkb_SpecialKeyPressedCallback onKeyboardDelete,
                            nkb_KeyboardHeightChangedCallback onKeyboardHeightChanged,
                            nkb_HardwareKeyboardChangedCallback onHardwareKeyboardChanged);

/* Whether nkb_initialize has created the bridge. Any thread. */
NKB_API bool nkb_hasInstance(void);

/* Asks for the keyboard for a field holding `text` with the given selection; configurationJSON
 * is the keyboard configuration (null or malformed: every setting at its default). Any thread;
 * the request is carried out by the update pump. */
NKB_API void nkb_showKeyboard(const char* text, int32_t selectionStartPosition,
                              int32_t selectionEndPosition, const char* configurationJSON);

/* Asks for the keyboard to go. Any thread. */
NKB_API void nkb_hideKeyboard(void);

/* Pushes the engine's text and selection into the focused input; only the newest of several
 * updates between two pump passes is applied. Any thread. */
NKB_API void nkb_updateTextEdit(const char* text, int32_t selectionStartPosition,
                                int32_t selectionEndPosition);

/* Focuses the current input for a moment (0.1 s from now until 3.6 s from now). Any thread. */
NKB_API void nkb_requestTextEditUpdate(void);

/* Shows the current input's keyboard again, bypassing the request queue. Any thread. */
NKB_API void nkb_restoreKeyboard(void);

/* Starts the update pump (every 0.1 s), or withdraws a pending stop. Main thread. */
NKB_API void nkb_enableUpdates(void);
/* Stops the update pump once no request is queued or in progress. Main thread. */
NKB_API void nkb_disableUpdates(void);

/* Starts / stops the hardware-keyboard poll (every 3 s). Main thread. */
NKB_API void nkb_enableHardwareKeyboardUpdates(void);
NKB_API void nkb_disableHardwareKeyboardUpdates(void);

/* Saves the autofilled user name and password as a shared web credential for `domain` (a fully
 * qualified domain name). The outcome goes to the system log only. Main thread. */
NKB_API void nkb_saveCredentials(const char* domain);

/* Releases a text that a callback handed over. Null is allowed. */
NKB_API void nkb_freeString(char* buffer);

/* --- Extended callbacks: input-method composition and refused edits ---------------------------
 *
 * While the focused field holds an input method's marked (provisional) text, every change reaches
 * onTextEditUpdate at once with the whole text, marked text included, unvalidated; the field's
 * rules judge the text when the composition is committed. */

/* Why the bridge refused or changed an edit. */
typedef enum nkb_EditRefusedReason {
  NKB_EDIT_REFUSED_CHARACTER_LIMIT = 1, /* the character limit */
  NKB_EDIT_REFUSED_EMOJI = 2,           /* the field allows no emoji */
  NKB_EDIT_REFUSED_VALIDATION = 3       /* the validator dropped or changed code units */
} nkb_EditRefusedReason;

typedef struct nkb_ExtendedCallbacks {
  uint32_t size; /* sizeof(nkb_ExtendedCallbacks) as the caller was compiled; lets the struct grow */
  /* After the onTextEditUpdate of each change during a composition, with the composition's range
   * (UTF-16 code units); once with -1, -1 when it ends. `text` is a malloc'ed buffer that the
   * engine owns, as onTextEditUpdate's: release it with nkb_freeString. */
  void (*onCompositionUpdate)(const char* text, int32_t selectionStart, int32_t selectionEnd,
                              int32_t compositionStart, int32_t compositionEnd);
  /* Once for each edit that the bridge refused or changed; `reason` is an nkb_EditRefusedReason. */
  void (*onEditRefused)(int32_t reason);
} nkb_ExtendedCallbacks;

/* Hands the bridge the extended callbacks; only the members that `size` covers are read, a null
 * member is never called, NULL clears them all. Main thread. Ignored before nkb_initialize; a new
 * nkb_initialize keeps them. */
NKB_API void nkb_setExtendedCallbacks(const nkb_ExtendedCallbacks* callbacks);

#ifdef __cplusplus
}
#endif

#endif /* NKB_NKB_H */
