#pragma once

// Told of every backspace in a multi-line view, after the view has deleted. The operation shares
// its name with the single-line delegate's, so one implementation serves both.
class NKBMultilineViewDelegate {
 public:
  virtual ~NKBMultilineViewDelegate() = default;
  virtual void textFieldDidDelete() = 0;
};
