/*
 * Copies a window's pixels from the X server into an RGBA picture. The window is checked and read
 * while a silent error handler is installed, and the image is converted once the previous handler
 * is back.
 */
#include "X11WindowPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window that has gone or is not shown makes XGetImage fail with an error: that is the answer.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// One colour channel of a true-colour pixel, given the visual's mask for it, as 0..255.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // Without this, the search for the lowest set bit would never end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1UL)) ++shift;
  // For mask 0xF800 the shift is 11 and widest is 31, so 31 scales to 255 and 16 to 131.
  const unsigned long widest = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255UL / widest);
}

Picture PictureOf(XImage* image) {
  Picture picture{image->width, image->height, {}};
  picture.rgba.reserve(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.rgba.push_back(Channel(pixel, image->red_mask));
      picture.rgba.push_back(Channel(pixel, image->green_mask));
      picture.rgba.push_back(Channel(pixel, image->blue_mask));
      picture.rgba.push_back(255);
    }
  }
  return picture;
}

}  // namespace

Result<Picture> PictureOfX11Window(Display* display, Window window) {
  // Errors of earlier requests still reach the previous handler.
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler(IgnoreError);
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      attributes.visual->c_class == TrueColor) {
    image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  }
  // Errors of the requests above must arrive before the handler is restored.
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!image) return Failure{"cannot read the editor's window"};
  Picture picture = PictureOf(image);
  // The pixels are already copied, so the image can go.
  XDestroyImage(image);
  return picture;
}
