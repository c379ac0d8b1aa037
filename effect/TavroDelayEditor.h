#pragma once

class IGraphics;
class IPlugBase;

/// The delay's editor: 736 x 512 pixels at scale 1, redrawn 120 times a second.
inline constexpr int kEditorWidth = 736;
inline constexpr int kEditorHeight = 512;
inline constexpr int kEditorFrameRate = 120;

/// Builds the effect's editor with this build's window layer: the background (bitmap 101), then
/// the 22 controls at their places with bitmaps 102 to 107 (the knobs' readouts on plate 109), the
/// program menu and the scale menu in the header, and attaches it to the plugin, which shows every parameter's current
/// value on it (its default for a double click) and owns it from then on. The layout runs again at
/// every scale the editor takes, each place times the scale and each bitmap the one composed at
/// that scale (its identifier plus 100 for 1.5, 200 for 2). Runs once, in the effect's
/// construction, after the parameters are declared. Returns the editor for the effect to keep;
/// null, with nothing attached, when the window layer makes none.
IGraphics* LayOutEditor(IPlugBase& plugin);

/// Greys out the controls whose parameters have no audible effect after parameter `changed`, and
/// enables them again: "LFO frequency" while "LFO amount" is 0, "Drift speed" while "Drift amount"
/// is 0, "Delay time" while a tempo-synchronised time is chosen, the ducking attack and release
/// while "Ducking amount" is not above 0, the drive's mix, cutoff and iterations while "Drive
/// amount" is not above 0. Other parameters change nothing. Plugin lock held; any thread.
void GreyDependentControls(IGraphics& editor, const IPlugBase& plugin, int changed);
