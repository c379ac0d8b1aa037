#pragma once

#include <string>
#include <string_view>

class IParameter;

/// One line of text being typed, apart from any window: the text, the caret (a byte position, every
/// byte being one printable character), and whether the whole text is selected, as it is when an
/// entry opens and after a refused text, so that the first character typed replaces it. Typed
/// characters pass ITextEntryRules::Takes and the length limit; the editing keys are the ones a
/// one-line native box has. The window layer that draws its own entry keeps one (X11).
class ITextEntryLine final {
public:
  /// parameter: whose characters the line takes (null: free text), not owned. initial: the text
  /// shown at the opening, cut to length (characters, at least 0) and shown selected.
  ITextEntryLine(const IParameter* parameter, std::string_view initial, int length);

  /// Types the bytes in order, each as one character: a selected text is replaced by the first one
  /// taken. False when any byte was refused or did not fit (the ones taken stay).
  bool Type(std::string_view bytes);
  /// Removes the selected text, or the character before the caret.
  void Backspace();
  /// The caret moves; a selection ends at its start (left, home) or its end (right, end).
  void MoveLeft();
  void MoveRight();
  void MoveHome();
  void MoveEnd();
  void SelectAll() noexcept { mSelected = !mText.empty(); }

  const std::string& Text() const noexcept { return mText; }
  int Caret() const noexcept { return static_cast<int>(mCaret); }
  bool Selected() const noexcept { return mSelected; }
  int Length() const noexcept { return static_cast<int>(mLength); }

private:
  /// A selected text goes, as any edit of it does.
  void DropSelection();

  const IParameter* mParameter;
  std::size_t mLength;
  std::string mText;
  std::size_t mCaret = 0;
  bool mSelected = false;
};
