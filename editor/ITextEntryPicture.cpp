/*
 * Paints a text entry and its refusal note into the back buffer, from the back outwards: frame,
 * plate, selection highlight, text, caret. DrawPlate returns the area inside the frame, and what
 * follows is placed in it. Nothing is kept between calls, so the text's shift is worked out afresh
 * from the caret each time.
 */
#include "editor/ITextEntryPicture.h"

#include <algorithm>
#include <string_view>

#include "editor/IGraphics.h"
#include "editor/ITextEntryLine.h"
#include "editor/ITextEntryRules.h"
#include "raster/IBlit.h"

namespace {

// Paints the box in one opaque colour, within the draw region.
void FillBox(IGraphics& editor, const IRectangle& box, const IColour& colour) {
  // Fill writes straight to the back buffer, so the box is cut to the draw region here.
  const IRectangle shown = Intersection(box, editor.DrawRegion());
  Fill(*editor.BackBuffer(), IPixelRect{shown.left, shown.top, shown.right, shown.bottom}, PixelOf(colour));
}

// A plate with a frame one pixel wide; the inside, where text goes.
IRectangle DrawPlate(IGraphics& editor, const IRectangle& box) {
  // The frame is a full box whose middle the plate then covers, leaving a one-pixel edge.
  FillBox(editor, box, ITextEntryRules::kFrameColour);
  const IRectangle inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  FillBox(editor, inside, ITextEntryRules::kPlateColour);
  return inside;
}

bool Drawable(IGraphics& editor) { return editor.BackBuffer() && editor.Glyphs().Usable(); }

}  // namespace

void ITextEntryPicture::DrawLine(IGraphics& editor, const IRectangle& entry, const ITextEntryLine& line) {
  if (!Drawable(editor)) return;
  const IGlyphAtlas& glyphs = editor.Glyphs();
  const IRectangle inside = DrawPlate(editor, entry);
  const std::string_view text = line.Text();
  // A space's advance keeps the text off the frame, and the caret visible at either end.
  const int margin = glyphs.TextWidth(" ");
  const int room = inside.Width() - 2 * margin;
  const int width = glyphs.TextWidth(text);
  const int caretOffset = glyphs.TextWidth(text.substr(0, static_cast<std::size_t>(line.Caret())));
  // With room 92 and width 60 the text starts 16 pixels past the margin; text wider than the room
  // starts at the margin.
  int x = inside.left + margin + std::max(room - width, 0) / 2;
  // Shifts only as far as the caret needs: with room 92, width 120 and caret offset 110, the text
  // moves 18 left and the caret lands at the room's right end.
  if (width > room) x -= std::max(caretOffset - room, 0);
  const IRectangle clip = Intersection(inside, editor.DrawRegion());
  const int baseline = IGlyphAtlas::CentredBaseline(inside, glyphs.Metrics());
  if (line.Selected()) {
    // Cut to the inside, since the highlight of a long text would otherwise run over the frame.
    FillBox(editor, Intersection(IRectangle{x, inside.top + 1, x + width, inside.bottom - 1}, inside),
         ITextEntryRules::kSelectionColour);
  }
  glyphs.Draw(*editor.BackBuffer(), clip, x, baseline, text, PixelOf(kPlateTextColour));
  const int caretX = x + caretOffset;
  const IRectangle caret{caretX, baseline - glyphs.Metrics().capHeight - 1, caretX + 1, baseline + 2};
  FillBox(editor, Intersection(caret, inside), kPlateTextColour);
}

void ITextEntryPicture::DrawNote(IGraphics& editor, const IRectangle& entry, const char* note) {
  if (!Drawable(editor)) return;
  const IRectangle inside = DrawPlate(editor, ITextEntryRules::NoteBox(entry));
  editor.DrawText(note, inside, ITextEntryRules::kNoteColour, ITextStyle::kCentre);
}
