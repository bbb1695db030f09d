#pragma once

// Told of every backspace in a single-line view, after the view has deleted.
class NKBSingleLineViewDelegate {
 public:
  virtual ~NKBSingleLineViewDelegate() = default;
  virtual void textFieldDidDelete() = 0;
};
