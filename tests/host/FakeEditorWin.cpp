// A small plug-in with an editor whose picture is known, for the host's editor command: a child
// window of 100 x 60 pixels, red on the left half and blue on the right, whose green channel is
// the value of its one parameter "Shade", and whose bottom row turns white once the host has
// called effEditIdle.
#include <windows.h>

#include <cmath>
#include <cstring>

#include "FakeEditorRecord.h"
#include "vst/VstAbi.h"

namespace {

// Hands the host a heap-allocated editor whose embedded effect record points back at it, so that
// each callback finds its state through the record. The dispatcher opens the pane as a child of
// the host's window, and the window procedure paints from the same object, reading the shade and
// the idled flag at paint time. The object lives until effClose, which destroys an open pane
// before it frees the memory.
constexpr const char* kPaneClass = "TavroFakeEditorPane";
constexpr VstInt16 kWidth = 100;
constexpr VstInt16 kHeight = 60;

struct FakeEditor {
  AEffect record{};
  // ERect lists top, left, bottom, right, hence the height before the width.
  ERect rect{0, 0, kHeight, kWidth};
  float shade = 0.f;
  bool idled = false;
  HWND pane = nullptr;
};

FakeEditor* FromEffect(AEffect* effect) { return fakeeditor::FromEffect<FakeEditor>(effect); }

void Fill(HDC context, int left, int top, int right, int bottom, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  RECT area{left, top, right, bottom};
  FillRect(context, &area, brush);
  DeleteObject(brush);
}

LRESULT CALLBACK PaneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* editor = reinterpret_cast<FakeEditor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages sent while CreateWindowExA runs arrive before OpenPane has stored the editor, so they
  // find a null pointer and get the default handling.
  if (message != WM_PAINT || !editor) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window, &paint);
  // A shade of 0.6 gives 0.6 x 255 = 153.
  const int green = static_cast<int>(std::lround(editor->shade * 255.f));
  Fill(context, 0, 0, kWidth / 2, kHeight, RGB(255, green, 0));
  Fill(context, kWidth / 2, 0, kWidth, kHeight, RGB(0, green, 255));
  // Drawn last, so that it covers both halves; FillRect leaves out the bottom edge, which makes
  // this row y = 59 alone.
  if (editor->idled) Fill(context, 0, kHeight - 1, kWidth, kHeight, RGB(255, 255, 255));
  EndPaint(window, &paint);
  return 0;
}

HWND OpenPane(FakeEditor* editor, HWND parent) {
  WNDCLASSA paneClass{};
  paneClass.lpfnWndProc = PaneProcedure;
  paneClass.hInstance = GetModuleHandleA(nullptr);
  paneClass.lpszClassName = kPaneClass;
  // On a second open the class is already registered: this call fails, and the window is made from
  // the earlier registration.
  RegisterClassA(&paneClass);
  HWND pane = CreateWindowExA(0, kPaneClass, "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, parent, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  if (pane) SetWindowLongPtrA(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
  return pane;
}

VstIntPtr VSTCALLBACK Dispatch(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  FakeEditor* editor = FromEffect(effect);
  switch (opcode) {
    case effClose:
      if (editor->pane) DestroyWindow(editor->pane);
      delete editor;
      return 1;
    case effGetParamName:
      std::strcpy(static_cast<char*>(ptr), "Shade");
      return 0;
    case effEditGetRect:
      *static_cast<ERect**>(ptr) = &editor->rect;
      return 1;
    case effEditOpen:
      editor->pane = OpenPane(editor, static_cast<HWND>(ptr));
      return editor->pane ? 1 : 0;
    case effEditIdle:
      // Only the first idle changes the picture, so later ones ask for no repaint.
      if (!editor->idled && editor->pane) InvalidateRect(editor->pane, nullptr, FALSE);
      editor->idled = true;
      return 0;
    case effEditClose:
      if (editor->pane) DestroyWindow(editor->pane);
      // Cleared so that a later effClose does not destroy the window again.
      editor->pane = nullptr;
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern "C" __declspec(dllexport) AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback) {
  return fakeeditor::PublishRecord(new FakeEditor, Dispatch);
}
