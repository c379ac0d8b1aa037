// The X11 twin of FakeEditorWin.cpp, for the host's editor command on Linux: a child window of
// 100 x 60 pixels in the host's window, on a display connection of its own, red on the left half
// and blue on the right, whose green channel is the value of its one parameter "Shade", and whose
// bottom row turns white once the host has called effEditIdle. It paints only from effEditIdle.
#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "FakeEditorRecord.h"
#include "vst/VstAbi.h"

namespace {

constexpr VstInt16 kWidth = 100;
constexpr VstInt16 kHeight = 60;

struct FakeEditor {
  AEffect record{};
  ERect rect{0, 0, kHeight, kWidth};
  float shade = 0.f;
  bool idled = false;
  Display* display = nullptr;
  Window pane = 0;
};

FakeEditor* FromEffect(AEffect* effect) { return fakeeditor::FromEffect<FakeEditor>(effect); }

unsigned long Rgb(int red, int green, int blue) {
  return static_cast<unsigned long>(red) << 16 | static_cast<unsigned long>(green) << 8 |
         static_cast<unsigned long>(blue);
}

void Paint(FakeEditor* editor) {
  Display* display = editor->display;
  GC context = XCreateGC(display, editor->pane, 0, nullptr);
  const int green = static_cast<int>(std::lround(editor->shade * 255.f));
  XSetForeground(display, context, Rgb(255, green, 0));
  XFillRectangle(display, editor->pane, context, 0, 0, kWidth / 2, kHeight);
  XSetForeground(display, context, Rgb(0, green, 255));
  XFillRectangle(display, editor->pane, context, kWidth / 2, 0, kWidth / 2, kHeight);
  if (editor->idled) {
    XSetForeground(display, context, Rgb(255, 255, 255));
    XFillRectangle(display, editor->pane, context, 0, kHeight - 1, kWidth, 1);
  }
  XFreeGC(display, context);
  XSync(display, False);
}

void ClosePane(FakeEditor* editor) {
  if (!editor->display) return;
  XDestroyWindow(editor->display, editor->pane);
  XCloseDisplay(editor->display);
  editor->display = nullptr;
  editor->pane = 0;
}

bool OpenPane(FakeEditor* editor, void* parent) {
  editor->display = XOpenDisplay(nullptr);
  if (!editor->display) return false;
  editor->pane = XCreateSimpleWindow(editor->display, static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent)), 0,
                                     0, kWidth, kHeight, 0, 0, 0);
  XMapWindow(editor->display, editor->pane);
  XSync(editor->display, False);
  return true;
}

VstIntPtr VSTCALLBACK Dispatch(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  FakeEditor* editor = FromEffect(effect);
  switch (opcode) {
    case effClose:
      ClosePane(editor);
      delete editor;
      return 1;
    case effGetParamName:
      std::strcpy(static_cast<char*>(ptr), "Shade");
      return 0;
    case effEditGetRect:
      *static_cast<ERect**>(ptr) = &editor->rect;
      return 1;
    case effEditOpen:
      return OpenPane(editor, ptr) ? 1 : 0;
    case effEditIdle:
      editor->idled = true;
      if (editor->display) Paint(editor);
      return 0;
    case effEditClose:
      ClosePane(editor);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback) {
  return fakeeditor::PublishRecord(new FakeEditor, Dispatch);
}
