#pragma once

#include <cstdint>

/// The state of a pending text entry (IGraphicsWin). Every event that ends an entry only sets the
/// state; the entry is applied or dropped on the next redraw tick.
enum class TextEntryState : int32_t {
  Idle = 0,       ///< no entry, or an entry being typed while the editor keeps repainting
  Typing = 1,     ///< the box regained the focus after losing it: the editor window ignores its messages
  Repainted = 2,  ///< the tick has just repainted around the box; the next tick only returns to Idle
  Discard = 3,    ///< close the box at the next tick without applying the text
  /// Enter: apply the text and close the box at the next tick; a text that is no value keeps the
  /// box open, the text selected, with a note below it
  Accept = 4,
  /// A press outside the box, or the focus leaving it: apply the text and close the box at the
  /// next tick; a text that is no value closes it all the same, changing nothing
  Close = 5,
};
