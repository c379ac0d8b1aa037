/*
 * Edits one line of text through a caret and an all-or-nothing selection. Typing and Backspace go
 * through DropSelection, which empties the whole text, while the caret moves merely end the
 * selection. The caret stays between 0 and the text's size, and the text never exceeds mLength.
 */
#include "editor/ITextEntryLine.h"

#include <algorithm>
#include <utility>

#include "editor/ITextEntryRules.h"

ITextEntryLine::ITextEntryLine(const IParameter* parameter, std::string_view initial, int length)
    : mParameter(parameter), mLength(static_cast<std::size_t>(std::max(length, 0))) {
  mText = initial.substr(0, std::min(initial.size(), mLength));
  mCaret = mText.size();
  SelectAll();
}

bool ITextEntryLine::Type(std::string_view bytes) {
  bool allTaken = true;
  for (const char byte : bytes) {
    // Through unsigned char, so a byte above 127 does not turn negative where char is signed.
    const int character = static_cast<unsigned char>(byte);
    if (!ITextEntryRules::Takes(mParameter, character)) {
      allTaken = false;
      continue;
    }
    // Only after the byte is accepted, so a refused one leaves the selection intact; before the
    // length check, so a full selected text makes room.
    DropSelection();
    if (mText.size() >= mLength) {
      allTaken = false;
      continue;
    }
    mText.insert(mCaret, 1, byte);
    ++mCaret;
  }
  return allTaken;
}

void ITextEntryLine::Backspace() {
  if (mSelected) {
    DropSelection();
    return;
  }
  if (mCaret == 0) return;
  --mCaret;
  mText.erase(mCaret, 1);
}

void ITextEntryLine::MoveLeft() {
  if (std::exchange(mSelected, false)) {
    mCaret = 0;
    return;
  }
  if (mCaret > 0) --mCaret;
}

void ITextEntryLine::MoveRight() {
  if (std::exchange(mSelected, false)) {
    mCaret = mText.size();
    return;
  }
  if (mCaret < mText.size()) ++mCaret;
}

void ITextEntryLine::MoveHome() {
  mSelected = false;
  mCaret = 0;
}

void ITextEntryLine::MoveEnd() {
  mSelected = false;
  mCaret = mText.size();
}

void ITextEntryLine::DropSelection() {
  if (!std::exchange(mSelected, false)) return;
  mText.clear();
  mCaret = 0;
}
