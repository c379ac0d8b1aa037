#pragma once

/// The size of the host's window around the editor, as the host last gave it or agreed to it. An
/// adapter asks the host to resize its window only when the editor's size differs from this, so a
/// layout that keeps the size asks nothing and a refused request is asked again on the next change.
class IHostWindowSize {
 public:
  void Take(int width, int height) noexcept {
    mWidth = width;
    mHeight = height;
  }
  /// Whether the host has given a size at all since the adapter began.
  bool Known() const noexcept { return mWidth > 0 && mHeight > 0; }
  bool Differs(int width, int height) const noexcept { return width != mWidth || height != mHeight; }

 private:
  int mWidth = 0;
  int mHeight = 0;
};
