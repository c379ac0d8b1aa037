#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "editor/IRectangle.h"
#include "editor/ITextEntryLine.h"
#include "editor/x11/IX11Connection.h"

class IControl;
class IParameter;

/// A text entry that the X11 layer draws itself over its control (ITextEntryPicture), typed with a
/// keyboard it holds only while open: at the opening the editor's window selects key presses and
/// focus changes and takes the input focus; GiveBackKeyboard stops selecting them and gives the
/// focus back to the window that had it, so the host's shortcuts work whenever no entry is open.
/// Keys: printable ASCII by the entry rules (ITextEntryRules), backspace, left, right, home, end,
/// Enter and Escape. User-interface thread, inside a trap of the connection.
class IX11TextEntry final {
 public:
  /// What a key did to the entry.
  enum class KeyResult { Ignored, Edited, Confirmed, Cancelled };

  /// Opens the entry on `window` (whose own events are `eventMask`) over `rectangle`, for the
  /// control (not owned; it must outlive the entry) and its parameter (null: free text), holding
  /// `initialText` selected. Null when it cannot be made.
  [[nodiscard]] static std::unique_ptr<IX11TextEntry> Open(IX11Connection& connection, Window window, long eventMask,
                                                           IControl& control, IParameter* parameter,
                                                           const IRectangle& rectangle, const char* initialText) noexcept;
  /// Sends nothing: an entry whose connection went (the editor closed while its text was being
  /// applied) is simply forgotten.
  ~IX11TextEntry() = default;
  IX11TextEntry(const IX11TextEntry&) = delete;
  IX11TextEntry& operator=(const IX11TextEntry&) = delete;

  /// Stops selecting the keys and the focus changes and, while the editor's window still has the
  /// focus, gives it back to the window that had it before (not when the user moved it elsewhere).
  /// Sent, not waited for. Once, before the entry goes while its connection stays.
  void GiveBackKeyboard() noexcept;

  KeyResult HandleKey(XKeyEvent key) noexcept;
  /// The text was refused: it is selected, so that typing replaces it, and the note shows.
  void Refuse() noexcept;

  IControl& Owner() const noexcept { return mOwner; }
  IParameter* Parameter() const noexcept { return mParameter; }
  const IRectangle& Rectangle() const noexcept { return mRectangle; }
  const ITextEntryLine& Line() const noexcept { return mLine; }
  bool Refused() const noexcept { return mRefused; }
  /// Where the entry and its note are drawn.
  IRectangle Area() const noexcept;
  /// The window that had the focus at the opening.
  Window PreviousFocus() const noexcept { return mPreviousFocus; }

 private:
  IX11TextEntry(IX11Connection& connection, Window window, long eventMask, IControl& control, IParameter* parameter,
                const IRectangle& rectangle, const char* initialText) noexcept;
  KeyResult Edit(KeySym symbol, const char* typed, int count) noexcept;

  IX11Connection& mConnection;
  Window mWindow;
  long mEventMask;
  IControl& mOwner;
  IParameter* mParameter;
  IRectangle mRectangle;
  ITextEntryLine mLine;
  Window mPreviousFocus = None;
  int mPreviousRevert = RevertToParent;
  bool mRefused = false;
};
