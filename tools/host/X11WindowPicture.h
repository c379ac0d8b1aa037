#pragma once
// What an X11 window shows, read back from the X server: the host's editor pictures, and the
// tests' view of the editor's window.

#include "Picture.h"
#include "Result.h"

// Xlib's own header defines Status as a macro, which would take the host's Status: it is left to
// the files that talk to the server, included after this one.
struct _XDisplay;

/// The pixels of `window`, its whole area with the windows inside it, as an opaque picture. Fails
/// for a window that does not exist, is not shown, or whose visual is not true colour. Reads only
/// from `display`; an X error on the way is a failure, not a message.
Result<Picture> PictureOfX11Window(_XDisplay* display, unsigned long window);
