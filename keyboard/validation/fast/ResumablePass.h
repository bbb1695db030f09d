#pragma once

#include <cstdint>
#include <memory>

#include "keyboard/validation/ValidationCodes.h"

class NKBCharacterValidator;

// Whole-text validation cut into stretches that can be judged on their own: what a pass carries
// from one code unit to the next is a PassState, so a pass can stop anywhere, be saved, and
// resume later from that state on another text with the same past. Each stretch runs through the
// same one-pass judgements as filterText.
namespace nkb {

// What the judgement of the rest of a text depends on, besides the rules.
struct PassState {
  std::int32_t kept = 0;     // the output's length so far
  std::uint32_t facts = 0;   // what the mode remembers of the output (its own encoding)
  std::int32_t detail = 0;   // IPAddress: the last group's length; custom rules: last kept + 1
  std::uint32_t logged = 0;  // custom rules: entries of the occurrence log so far
};

class ResumablePass {
 public:
  virtual ~ResumablePass() = default;

  // A run of stretches starts from `state`, a state this pass produced on the known text.
  virtual void begin(const PassState& state) { (void)state; }
  // Judges [p, end) from `state`, writing what is kept at `out` (room for end - p code units,
  // and sixteen more, which may hold leftovers); returns the end of what was kept.
  virtual char16_t* run(const char16_t* p, const char16_t* end, PassState& state,
                        char16_t* out) = 0;
  // Whether the rest of any text is judged alike from `state` (this run) and from `known` (a
  // state of the known text's pass, at or after where this run began).
  virtual bool agree(const PassState& state, const PassState& known);
  // The run is over: `from` is where it began. With `resumed`, the known pass's state where this
  // run rejoined it (its own is `state`); without, the run went to the text's end.
  virtual void end(const PassState& from, const PassState* resumed, const PassState& state) {
    (void)from, (void)resumed, (void)state;
  }
};

// The pass for a mode and line type (and rule set, for Custom); `minusAnywhere` is the numeric
// modes' caret setting. Null for rule sets too large to rearrange, which only a whole pass
// judges.
std::unique_ptr<ResumablePass> makeResumablePass(ValidationMode validation, nkb_LineType lineType,
                                                 const NKBCharacterValidator* ruleSet,
                                                 bool minusAnywhere);

}  // namespace nkb
