#pragma once

#include <string>

#include "editor/IColour.h"
#include "editor/IRectangle.h"

class IParameter;

/// The rules every window layer's text entry follows, so that a value typed on Windows and one
/// typed on X11 are taken alike: which characters an entry takes, where its note goes, what the
/// note says and the colours it is drawn in. Portable; any thread.
class ITextEntryRules final {
public:
  /// The entry's plate, its text, the highlight behind a selected text, and the note's colours.
  static constexpr IColour kPlateColour{255, 24, 26, 31};
  static constexpr IColour kFrameColour{255, 90, 96, 110};
  static constexpr IColour kSelectionColour{255, 70, 76, 90};
  static constexpr IColour kNoteColour{255, 255, 164, 64};

  /// Whether a typed character joins an entry's text. Only printable ASCII ever does: control
  /// characters, and every byte above 127 (each byte of a UTF-8 sequence among them), are refused
  /// for every kind. A whole-numbered parameter takes digits and signs, a continuous one the
  /// decimal point too; parameter null (free text, such as a program's name) takes every printable
  /// character. Backspace is an editing key here: each layer handles it before asking.
  static bool Takes(const IParameter* parameter, int character) noexcept;

  /// The text an entry for the parameter opens with: the shortest decimal text of its current value
  /// (in its own units, no unit) that fits `length` characters and reads back as exactly that value,
  /// or, when no text of that length does, the fitting one closest to it; a whole-numbered kind
  /// gets no decimals, since its entry takes no point. A value whose whole part alone is longer
  /// than `length` gets its whole part. Confirmed unchanged, this text is no edit
  /// (IControl::ApplyTypedText), so a value no such text holds is never moved by an Enter.
  static std::string InitialText(const IParameter& parameter, int length);

  /// What an entry that refused its text says: a value for a parameter, a name for free text.
  static const char* RefusalNote(const IParameter* parameter) noexcept;

  /// Where the note goes: just below the entry, as wide and as tall as it, so that it follows the
  /// entry's size at every scale.
  static IRectangle NoteBox(const IRectangle& entry) noexcept;
};
