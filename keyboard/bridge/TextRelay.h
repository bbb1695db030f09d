#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "keyboard/bridge/HiddenViews.h"
#include "keyboard/bridge/InputViewEvents.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/engine/ExtendedCallbacks.h"
#include "keyboard/engine/NKBUnityCallback.h"
#include "keyboard/session/EngineRequests.h"
#include "keyboard/session/EngineText.h"
#include "keyboard/session/KeyboardSession.h"
#include "keyboard/session/TextSession.h"
#include "platform/TextStorage.h"

// Between the hidden views and the engine: the field's rules from the last show request decide
// what the user may type; every edit of the current view is validated, written back and relayed
// with its selection; the engine's own text updates go the other way. Every hidden view, single-
// or multi-line, reaches it the same way (InputViewEvents). What each question and notice comes
// to is the session's (keyboard/session/TextSession.h): the relay hands it the view's facts and
// carries out its answers on the view and the engine, holding no state of the session's. Main
// thread only.
//
// An input method's composition is relayed as it is typed, marked text included, unjudged and
// never written back, so that the input method keeps its marked text; the committed text is
// then judged as one edit typed at its place (emoji policy, character limit cut at a
// user-perceived character, validator). The engine hears why an edit was refused or changed
// through its extended callbacks.
//
// An engine that sets onTextEditDelta hears every relayed text, compositions included, as the
// range it replaces in the text the engine last held (the last one relayed, or the engine's own
// once it sent a show or an update) and the replacement. What the engine holds, and whether a
// relay goes as a delta or whole, is the session's (keyboard/session/EngineText.h): the relay
// tells it each edit's range, from the view's should-change question and its own write-backs, so
// a delta costs what the edit changed, not the text's length, and sends what it decides.
class TextRelay final : public InputViewEvents, public nkb::TextEffects {
 public:
  // While `session` has a show or hide request in progress, an edit is not relayed (the next
  // relayed edit carries it). While `requests` holds a show that the pump has not taken, the
  // engine has moved on to its next field: what the user types into the view meanwhile is the
  // previous field's, and the show's text replaces it, so it is not relayed at all. The
  // session's verdicts on the views' events are carried out through `effects`.
  TextRelay(const NKBUnityCallback& engine, const ExtendedCallbacks& extended,
            const HiddenViews& views, nkb::KeyboardSession& session,
            const nkb::EngineRequests& requests, nkb::SessionEffects& effects)
      : engine_(engine),
        extended_(extended),
        views_(views),
        session_(session),
        requests_(requests),
        effects_(effects),
        textSession_(session) {}
  TextRelay(const TextRelay&) = delete;
  TextRelay& operator=(const TextRelay&) = delete;

  // --- From the engine's requests (nkb::TextEffects) --------------------------------------------

  // Takes the field's rules from a show request's configuration.
  void adoptRules(const NKBNativeKeyboardConfiguration& configuration) override;

  // --- From the views ---------------------------------------------------------------------------

  bool shouldChange(platform::TextInput& input, platform::Range range,
                    const std::u16string& replacement) override;
  void textDidChange(platform::TextInput& input) override;
  void selectionDidChange(platform::TextInput& input) override;
  void didEndEditing(platform::TextInput& input) override;
  void deleteKeyPressed() override;

  // A show has completed: what the user typed while it waited for the keyboard (judged as it
  // came, but not relayed while a request is in progress) reaches the engine now, as the text and
  // selection that the current view holds (or only the selection when that alone moved), and then
  // the refusals of those edits.
  void settleEditsMadeWhileWaiting() override;

  // Commits the current view's composition, if any, and relays the judged text: a hide request
  // ends a composition so before it is carried out.
  void endComposition() override;
  // Drops the current view's marked text, if any: a show request, like an engine text update,
  // brings the engine's text, which wins (the engine already holds the provisional text).
  void discardComposition() override;

  // Puts the engine's text and selection in the current view. Unless `forced`, a text equal to
  // the last one known only moves the selection, and only when it differs. During a composition
  // an update equal to the view's text changes nothing; any other ends the composition and the
  // engine's text wins, marked text discarded. Answers whether the view's text or selection was
  // set.
  bool setText(const std::u16string& text, nkb::Selection selection, bool forced) override;
  // Tells the engine the current view's text and selection: an engine update that the user's
  // relayed edits overtook has been applied, and the engine's last word from the bridge is no
  // longer what the view holds.
  void relayAppliedUpdate() override;

  // How many texts the engine has heard from the bridge: any thread may read it, so that an
  // engine update can note which edits its sender had heard of.
  std::uint64_t textsRelayed() const override { return textSession_.engineText().textsRelayed(); }

  // Any thread: the engine sent a show or an update with a text of `length` units, which it
  // holds from now on.
  void engineSentText(std::int64_t length) { textSession_.engineText().engineSent(length); }
  // How many texts the engine has sent so far; once the pump has taken every request queued up
  // to then, engineTextsTaken with that count says so.
  std::uint64_t engineTextsSent() const override { return textSession_.engineText().textsSent(); }
  void engineTextsTaken(std::uint64_t count) override;

  // --- Read-only --------------------------------------------------------------------------------

  bool emojisAllowed() const { return textSession_.rules().emojisAllowed; }
  nkb::ValidationMode characterValidation() const {
    return textSession_.rules().characterValidation;
  }
  nkb_LineType lineType() const { return textSession_.rules().lineType; }
  std::uint64_t characterLimit() const { return textSession_.rules().characterLimit; }
  // Whether `text` is the one that the engine and the current view last agreed on.
  bool isAgreedText(const std::u16string& text) const;
  bool composing() const { return textSession_.composing(); }
  std::int32_t lastSelectionStartPosition() const {
    return textSession_.engineText().agreedSelection().start;
  }
  std::int32_t lastSelectionEndPosition() const {
    return textSession_.engineText().agreedSelection().end;
  }

 private:
  bool isCurrentView(const platform::View& view) const;
  // Whether an edit of the current view may reach the engine now (see the constructor), and
  // whether what it holds does (TextSession::tellsEngineNow).
  nkb::RelayGate gate() const;
  bool relaying() const { return textSession_.relaying(gate()); }
  bool tellsEngineNow() const { return textSession_.tellsEngineNow(gate()); }
  void relayEdit(platform::TextInput& input);
  // Validates the whole text and writes it back when the validator changed it; answers whether it
  // dropped something (re-cased or replaced code units are the field's rules at work, not a
  // refusal).
  bool writeBackValidated(platform::TextInput& input);
  // Hands the input's text and selection to the engine and remembers them as agreed.
  void relayToEngine(platform::TextInput& input);
  // The text and selection to the engine, whole or as a delta as the session decides, and noted
  // as what it holds.
  void relayText(const platform::TextInput& input, nkb::Selection selection);
  // Whether the view holds the agreed text (an empty one when there is none yet).
  bool holdsAgreedText(const platform::TextInput& input);
  // Sets `range` of the view's text to `replacement` from code.
  void writeBack(platform::TextInput& input, platform::Range range,
                 std::u16string_view replacement);
  void moveCaret(platform::TextInput& input, std::int32_t caret);
  // The engine's text of `length` units is in `input` (the current view).
  void engineTextShown(const platform::TextInput* input, std::int64_t length);
  // The engine hears why an edit lost something the user typed: at once, or while a request is in
  // progress after the text that the next relay carries.
  void refuse(nkb_EditRefusedReason reason);
  void tellHeldRefusals();

  // The composition path.
  void relayComposition(platform::TextInput& input);
  void commitComposition(platform::TextInput& input);
  // Applies the emoji policy and the character limit to the text committed at `committed`,
  // writing back what they leave; answers the reason when they refused or cut it.
  std::optional<nkb_EditRefusedReason> judgeCommit(platform::TextInput& input,
                                                   platform::Range committed);

  const NKBUnityCallback& engine_;
  const ExtendedCallbacks& extended_;
  const HiddenViews& views_;
  nkb::KeyboardSession& session_;
  const nkb::EngineRequests& requests_;
  nkb::SessionEffects& effects_;

  // Decides what the views' questions and notices, and the engine's texts, come to.
  nkb::TextSession textSession_;
};
