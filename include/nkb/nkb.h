/* The keyboard bridge's C interface, for the game engine.
 *
 * Threading: nkb_initialize, nkb_enableUpdates, nkb_disableUpdates,
 * nkb_enableHardwareKeyboardUpdates, nkb_disableHardwareKeyboardUpdates and nkb_saveCredentials
 * are called on the main thread. nkb_showKeyboard, nkb_hideKeyboard, nkb_updateTextEdit,
 * nkb_requestTextEditUpdate, nkb_restoreKeyboard and nkb_hasInstance may be called from any
 * thread. Every callback is entered on the main thread, one at a time. A callback that throws
 * is stopped at the bridge, which goes on as if it had returned.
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
 * that is already attached at once.
 *
 * A second call stops the update pump and the hardware-keyboard poll of the bridge it replaces,
 * and the new bridge starts with both stopped: call nkb_enableUpdates (and
 * nkb_enableHardwareKeyboardUpdates) again, as after the first call. */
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
 * is the keyboard configuration, whose codes are the enums below (null or malformed: every
 * setting at its default). Any thread; the request is carried out by the update pump. */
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

/* Tells the bridge where the engine draws the field being edited: x, y, width and height in the
 * engine view's pixels (the unit of onKeyboardHeightChanged), from the view's top-left corner; on
 * the web the view is the canvas that Module.canvas names (the page's top-left without one). The
 * device lays its hidden input over that rectangle, invisible, so that the system's composition
 * candidates, autofill suggestions and scrolling into view point at the field. A width or height
 * of 0 or less clears it: the device places the input as it does by default. Kept for every
 * field shown until changed; a new nkb_initialize starts without one. Main thread. */
NKB_API void nkb_setTextFieldRect(int32_t x, int32_t y, int32_t width, int32_t height);

/* Asks the screen reader to say `message` (UTF-8), politely: after what it is saying, without
 * moving the focus; for a short message such as why a key did nothing (after onEditRefused) or
 * "Signed in". In a web page it goes to a live region that the bridge owns; the simulated phone
 * records it (nkb_sim_snapshot's "announcements"). On Wayland it does nothing: that device draws
 * no widgets and offers no accessibility tree for a screen reader to read. A null or empty
 * message is not said and writes "nkb_announce: no message, nothing announced" to the system
 * log; bytes that are not UTF-8 read as U+FFFD. Main thread. */
NKB_API void nkb_announce(const char* message);

/* Releases a text that a callback handed over. Null is allowed. */
NKB_API void nkb_freeString(char* buffer);

/* The codes of the configuration JSON (nkb_showKeyboard's configurationJSON) and of its custom
 * rule set. An unknown code is no error; what it does is said with each enum.
 *
 * Two keys are texts, not codes: "label", the field's name that a screen reader says for it
 * ("E-mail address"), and "placeholder", its hint ("name@example.com"). The hidden input carries
 * both (in a page: its accessible name and placeholder); a key that is absent or not a string
 * gives none. */

/* "keyboardType"; an unknown code keeps the input's keyboard. */
typedef enum nkb_KeyboardType {
  NKB_KEYBOARD_TYPE_DEFAULT = 0,
  NKB_KEYBOARD_TYPE_ASCII_CAPABLE = 1,
  NKB_KEYBOARD_TYPE_DECIMAL_PAD = 2,
  NKB_KEYBOARD_TYPE_URL = 3,
  NKB_KEYBOARD_TYPE_NUMBER_PAD = 4,
  NKB_KEYBOARD_TYPE_PHONE_PAD = 5,
  NKB_KEYBOARD_TYPE_EMAIL_ADDRESS = 6,
  NKB_KEYBOARD_TYPE_NUMBERS_AND_PUNCTUATION = 7
} nkb_KeyboardType;

/* "characterValidation": how the text is filtered after every edit, one UTF-16 code unit at a
 * time; NKB_VALIDATION_CUSTOM applies "characterValidatorJSON". An unknown code drops every code
 * unit. */
typedef enum nkb_CharacterValidation {
  NKB_VALIDATION_NONE = 0,
  NKB_VALIDATION_INTEGER = 1,
  NKB_VALIDATION_DECIMAL = 2,
  NKB_VALIDATION_ALPHANUMERIC = 3,
  NKB_VALIDATION_NAME = 4,
  NKB_VALIDATION_EMAIL_ADDRESS = 5,
  NKB_VALIDATION_IP_ADDRESS = 6,
  NKB_VALIDATION_SENTENCE = 7,
  NKB_VALIDATION_CUSTOM = 8,
  NKB_VALIDATION_DECIMAL_POINT = 9
} nkb_CharacterValidation;

/* "lineType": a single line, or several where Return means Done (SUBMIT) or inserts a line break
 * (NEWLINE). Line breaks are kept only by NEWLINE. An unknown code acts as SUBMIT. */
typedef enum nkb_LineType {
  NKB_LINE_TYPE_SINGLE_LINE = 0,
  NKB_LINE_TYPE_MULTI_LINE_SUBMIT = 1,
  NKB_LINE_TYPE_MULTI_LINE_NEWLINE = 2
} nkb_LineType;

/* "autocapitalizationType"; an unknown code keeps the input's setting. */
typedef enum nkb_AutocapitalizationType {
  NKB_AUTOCAPITALIZATION_NONE = 0,
  NKB_AUTOCAPITALIZATION_ALL_CHARACTERS = 1,
  NKB_AUTOCAPITALIZATION_WORDS = 2,
  NKB_AUTOCAPITALIZATION_SENTENCES = 3
} nkb_AutocapitalizationType;

/* "returnKeyType". AUTOMATIC is Next when "hasNext" is set, Done otherwise, and the plain return
 * key for NKB_LINE_TYPE_MULTI_LINE_NEWLINE. An unknown code gives the plain return key. */
typedef enum nkb_ReturnKeyType {
  NKB_RETURN_KEY_AUTOMATIC = 0,
  NKB_RETURN_KEY_GO = 1,
  NKB_RETURN_KEY_SEND = 2,
  NKB_RETURN_KEY_SEARCH = 3
} nkb_ReturnKeyType;

/* "autofillType": what the system may fill the field with; onAutofillUpdate reports the same
 * code. Any code but NONE takes a single-line input of its own; the system offers nothing for an
 * unknown one. */
typedef enum nkb_AutofillType {
  NKB_AUTOFILL_NONE = 0,
  NKB_AUTOFILL_USERNAME = 1,
  NKB_AUTOFILL_PASSWORD = 2,
  NKB_AUTOFILL_NEW_PASSWORD = 3,
  NKB_AUTOFILL_ONE_TIME_CODE = 4,
  NKB_AUTOFILL_NAME = 5,
  NKB_AUTOFILL_GIVEN_NAME = 6,
  NKB_AUTOFILL_MIDDLE_NAME = 7,
  NKB_AUTOFILL_FAMILY_NAME = 8,
  NKB_AUTOFILL_LOCATION = 9,
  NKB_AUTOFILL_FULL_STREET_ADDRESS = 10,
  NKB_AUTOFILL_STREET_ADDRESS_LINE1 = 11,
  NKB_AUTOFILL_STREET_ADDRESS_LINE2 = 12,
  NKB_AUTOFILL_ADDRESS_CITY = 13,
  NKB_AUTOFILL_ADDRESS_STATE = 14,
  NKB_AUTOFILL_ADDRESS_CITY_AND_STATE = 15,
  NKB_AUTOFILL_COUNTRY_NAME = 16,
  NKB_AUTOFILL_POSTAL_CODE = 17,
  NKB_AUTOFILL_TELEPHONE_NUMBER = 18
} nkb_AutofillType;

/* A custom rule's "conditionOperator". CHARACTER_ operators compare the code unit with
 * "conditionIntValue1" (and "conditionIntValue2" for ranges; IN_STRING looks it up in
 * "conditionStringValue"), POSITION_ operators compare its position in the text kept so far
 * likewise, OCCURRENCES_ operators compare how often it was kept already with
 * "conditionIntValue2"; SAME_AS_PREVIOUS holds when it repeats the code unit kept last. An
 * unknown code never holds. */
typedef enum nkb_ConditionOperator {
  NKB_CONDITION_CHARACTER_EQUAL = 0,
  NKB_CONDITION_CHARACTER_LESS = 1,
  NKB_CONDITION_CHARACTER_LESS_OR_EQUAL = 2,
  NKB_CONDITION_CHARACTER_GREATER = 3,
  NKB_CONDITION_CHARACTER_GREATER_OR_EQUAL = 4,
  NKB_CONDITION_CHARACTER_IN_RANGE_INCLUSIVE = 5,
  NKB_CONDITION_CHARACTER_IN_RANGE_EXCLUSIVE = 6,
  NKB_CONDITION_CHARACTER_IN_STRING = 7,
  NKB_CONDITION_POSITION_EQUAL = 8,
  NKB_CONDITION_POSITION_LESS = 9,
  NKB_CONDITION_POSITION_LESS_OR_EQUAL = 10,
  NKB_CONDITION_POSITION_GREATER = 11,
  NKB_CONDITION_POSITION_GREATER_OR_EQUAL = 12,
  NKB_CONDITION_POSITION_IN_RANGE_INCLUSIVE = 13,
  NKB_CONDITION_POSITION_IN_RANGE_EXCLUSIVE = 14,
  NKB_CONDITION_OCCURRENCES_LESS = 15,
  NKB_CONDITION_OCCURRENCES_LESS_OR_EQUAL = 16,
  NKB_CONDITION_OCCURRENCES_GREATER = 17,
  NKB_CONDITION_OCCURRENCES_GREATER_OR_EQUAL = 18,
  NKB_CONDITION_SAME_AS_PREVIOUS = 19
} nkb_ConditionOperator;

/* A custom rule's "action", and the rule set's "otherCharacterAction" for a code unit that no
 * rule matches. REPLACE puts in the code unit "actionIntValue" (or
 * "otherCharacterActionIntValue"). An unknown code keeps the code unit. */
typedef enum nkb_CharacterAction {
  NKB_ACTION_ALLOW = 0,
  NKB_ACTION_BLOCK = 1,
  NKB_ACTION_TO_UPPER_CASE = 2,
  NKB_ACTION_TO_LOWER_CASE = 3,
  NKB_ACTION_REPLACE = 4
} nkb_CharacterAction;

/* --- Extended callbacks: input-method composition and refused edits ---------------------------
 *
 * While the focused field holds an input method's marked (provisional) text, every change reaches
 * onTextEditUpdate at once with the whole text, marked text included, unvalidated; the field's
 * rules judge the text when the composition is committed. */

/* Why something the user typed was lost. A character that the field's rules turn into another
 * (upper or lower case, a custom rule's replacement, DecimalPoint's comma made a point) is the
 * field at work, not a refusal: it reports nothing, and the engine sees it in the text. */
typedef enum nkb_EditRefusedReason {
  NKB_EDIT_REFUSED_CHARACTER_LIMIT = 1, /* refused or cut by the character limit */
  NKB_EDIT_REFUSED_EMOJI = 2,           /* refused: the field allows no emoji */
  NKB_EDIT_REFUSED_VALIDATION = 3       /* the validator dropped code units */
} nkb_EditRefusedReason;

/* The callbacks beyond the ten, which nkb_setExtendedCallbacks hands over. */
typedef struct nkb_ExtendedCallbacks {
  uint32_t size; /* sizeof(nkb_ExtendedCallbacks) as the caller was compiled; lets the struct grow */
  /* After the onTextEditUpdate of each change during a composition, with the composition's range
   * (UTF-16 code units); once with -1, -1 when it ends. `text` is a malloc'ed buffer that the
   * engine owns, as onTextEditUpdate's: release it with nkb_freeString. */
  void (*onCompositionUpdate)(const char* text, int32_t selectionStart, int32_t selectionEnd,
                              int32_t compositionStart, int32_t compositionEnd);
  /* Once for each edit that lost something the user typed, after the text that the loss left;
   * `reason` is an nkb_EditRefusedReason. Never for a character re-cased or replaced. */
  void (*onEditRefused)(int32_t reason);
  /* When the user moves the caret or changes the selection in the focused field without editing
   * (UTF-16 code units): once per move, never for a selection the engine set, never during a
   * composition. */
  void (*onSelectionChanged)(int32_t selectionStart, int32_t selectionEnd);
  /* When set, called instead of onTextEditUpdate for each edit the bridge relays: the range
   * [start, end) of the engine's previous text (UTF-16 code units) is replaced by `replacement`,
   * then the selection is as given. `replacement` is a malloc'ed UTF-8 buffer that the engine owns:
   * release it with nkb_freeString. The previous text is the one the last delta left, or the
   * engine's own once it called nkb_showKeyboard or nkb_updateTextEdit; compositions come as
   * deltas too (onCompositionUpdate follows each, as it follows onTextEditUpdate). */
  void (*onTextEditDelta)(int32_t start, int32_t end, const char* replacement,
                          int32_t selectionStart, int32_t selectionEnd);
} nkb_ExtendedCallbacks;

/* Hands the bridge the extended callbacks; only the members that `size` covers are read, a null
 * member is never called, NULL clears them all. Main thread. Ignored before nkb_initialize; a new
 * nkb_initialize keeps them. */
NKB_API void nkb_setExtendedCallbacks(const nkb_ExtendedCallbacks* callbacks);

#ifdef __cplusplus
}
#endif

#endif /* NKB_NKB_H */
