#pragma once

#include "editor/IRectangle.h"

class IGraphics;
class ITextEntryLine;

/// Draws a text entry of the editor's own drawing, and the note an entry shows while its text is
/// refused, into the editor's back buffer with the glyph atlas, clipped to the draw region, in the
/// colours of ITextEntryRules. Every size comes from the entry's rectangle and the atlas, so the
/// picture follows the editor's scale. User-interface thread, while the editor repaints
/// (IGraphics::DrawOverControls); nothing without a back buffer or an atlas.
class ITextEntryPicture final {
public:
  /// A framed plate over the entry's rectangle, the text (centred while it fits, else moved along
  /// so that the caret shows), the highlight behind a selected text, and the caret.
  static void DrawLine(IGraphics& editor, const IRectangle& entry, const ITextEntryLine& line);
  /// The note on a plate of its own at ITextEntryRules::NoteBox(entry).
  static void DrawNote(IGraphics& editor, const IRectangle& entry, const char* note);
};
