#pragma once

#include <cstdint>
#include <memory>

#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "core/IHostWindowSize.h"
#include "core/IPlugBase.h"

/// The binding of the plugin base to LV2's user-interface interface: an X11 UI embedded in the
/// window the host hands over (ui:parent), served by the host's idle calls (ui:idleInterface). It
/// runs the editor on the effect's editor-side model, with no engine and no plug-in instance
/// beside it, and talks to the plug-in only as LV2 allows: it writes plain values to the control
/// ports, announces gestures when the host offers ui:touch, and follows the host's port events
/// (automation, presets, other views) on its controls, greying included. The editor draws at the
/// host's scale (ui:scaleFactor, given at instantiation or later through the options interface) or
/// at the user's choice, which it asks of the host through ui:resize.
///
/// Threads: the host calls every function from its user-interface thread; each callback takes the
/// plugin lock, except the idle call (see IEditorLink::ServeEditorWindow).
class IPlugLV2UI final : public IPlugBase {
public:
  /// The UI of this library's plug-in, its editor open in the host's parent window (features: a
  /// null-terminated array, may be null). Null when the host gives no parent, when the window
  /// cannot be opened in it (a parent that does not exist, no X display), or when memory runs out.
  static std::unique_ptr<IPlugLV2UI> Create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                            const LV2_Feature* const* features) noexcept;

  /// The descriptor of the UI, whose URI is lv2uri::kUserInterface.
  static const LV2UI_Descriptor& Descriptor() noexcept;

  /// write, controller: the host's, valid for the UI's life; touch: the host's gesture feature, or null.
  IPlugLV2UI(const IPlugIdentity& identity, LV2UI_Write_Function write, LV2UI_Controller controller,
             const LV2UI_Touch* touch);
  ~IPlugLV2UI() override;

  /// Takes the host's scale (ui:scaleFactor among the options, read with the host's URID map) and
  /// its ui:resize from features (null-terminated, may be null), opens the editor's window inside
  /// parent (an X11 window id) and tells the host its size. The window, or null. Plugin lock held.
  void* OpenWindow(void* parent, const LV2_Feature* const* features);
  /// The host's options: ui:scaleFactor (a float) goes to the editor; the status of the others is
  /// a bad key. Plugin lock held.
  uint32_t SetOptions(const LV2_Options_Option* options);
  /// Answers ui:scaleFactor with the scale the editor took; the status of the others is a bad key.
  /// Plugin lock held.
  uint32_t GetOptions(LV2_Options_Option* options);
  /// A control port's new value (format 0, one float in the port's units) shown on the editor; other
  /// ports and formats are ignored. Plugin lock held.
  void PortEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);

  // ---- The editor's edits (virtual operations of the plugin base) ----
  /// An edit from the editor: the plain value the port will carry (a 32-bit float) is written to
  /// the host and kept by the model, since a host need not echo a UI's own writes back to it, and
  /// the greying follows it at once.
  void ApplyEditorValue(int index, double normalised) override;
  /// The host's touch feature, when it offers one.
  void BeginParameterEdit(int index) override;
  void EndParameterEdit(int index) override;
  /// After a program was loaded (or renamed) from the editor's program menu: the plug-in hears of
  /// values only through its ports, so every parameter's value is written to its port, each in a
  /// gesture of its own, and kept as the port carries it.
  void PresetListChanged() override;
  /// The host's ui:resize: true when it answers 0 (resized). False without it.
  bool RequestEditorResize(int width, int height) override;
  /// With the window open, a size the editor took (after the host's scale) is given to the host's
  /// ui:resize, unless its window has that size already.
  void AdoptEditorSize(int width, int height) override;

private:
  static LV2UI_Handle Instantiate(const LV2UI_Descriptor* descriptor, const char* pluginUri,
                                  const char* bundlePath, LV2UI_Write_Function write,
                                  LV2UI_Controller controller, LV2UI_Widget* widget,
                                  const LV2_Feature* const* features) noexcept;
  static void CleanupCallback(LV2UI_Handle ui) noexcept;
  static void PortEventCallback(LV2UI_Handle ui, uint32_t port, uint32_t bufferSize, uint32_t format,
                                const void* buffer) noexcept;
  static const void* ExtensionData(const char* uri) noexcept;
  /// Serves the editor's window without the plugin lock; 0 while the UI stands, as the idle
  /// interface asks.
  static int IdleCallback(LV2UI_Handle ui) noexcept;
  static uint32_t GetOptionsCallback(LV2_Handle ui, LV2_Options_Option* options) noexcept;
  static uint32_t SetOptionsCallback(LV2_Handle ui, const LV2_Options_Option* options) noexcept;
  bool IsScaleFactor(const LV2_Options_Option& option) const noexcept;

  LV2UI_Write_Function mWrite;
  LV2UI_Controller mController;
  const LV2UI_Touch* mTouch;
  const LV2UI_Resize* mResize = nullptr;
  // ui:scaleFactor and atom:Float as the host maps them; 0 without its map.
  LV2_URID mScaleFactorKey = 0;
  LV2_URID mFloatType = 0;
  /// The scale the editor took, as the options interface answers it.
  float mScale = 1.f;
  void* mWindow = nullptr;
  IHostWindowSize mHostWindow;
};
