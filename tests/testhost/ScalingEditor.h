#pragma once
// An editor for the adapters' tests that scales as the editor's scales are agreed: it takes the
// nearest of 1, 1.5 and 2 for whatever the host says, is 736 x 512 times that scale, tells the
// plugin of every size that changed (AdoptEditorSize) and asks the host for the user's choice of a
// scale (RequestEditorResize), taking it only when the host agrees. It records what reached it.

#include <cmath>
#include <limits>
#include <vector>

#include "core/IEditorLink.h"
#include "core/IPlugBase.h"

namespace testhost {

/// A scale a host may say and the editor's size it gives: the three scales, one between two, and
/// the ones that are no scale (0, negative, NaN, above 4), which give the nearest. Every format's
/// adapter is tested with these.
struct HostScaleCase {
  double said;
  int width;
  int height;
};
inline constexpr HostScaleCase kHostScaleCases[] = {
    {1.5, 1104, 768}, {2.0, 1472, 1024}, {1.0, 736, 512},
    {1.3, 1104, 768}, {0.0, 736, 512},   {-3.0, 736, 512},
    {std::numeric_limits<double>::quiet_NaN(), 736, 512}, {4.5, 1472, 1024}};

class ScalingEditor final : public IEditorLink {
public:
  static constexpr int kBaseWidth = 736;
  static constexpr int kBaseHeight = 512;

  /// plug: the plugin the editor is attached to, which outlives it.
  explicit ScalingEditor(IPlugBase& plug) : mPlug(plug) {}

  static double Nearest(double requested) {
    if (!(requested > 0.0)) return 1.0;  // 0, negative, NaN
    if (requested >= 2.0) return 2.0;
    double nearest = 1.0;
    for (double scale : {1.5, 2.0}) {
      if (std::fabs(requested - scale) < std::fabs(requested - nearest)) nearest = scale;
    }
    return nearest;
  }

  void ShowParameterValue(int, double, bool) override {}
  int Width() const override { return static_cast<int>(kBaseWidth * mScale); }
  int Height() const override { return static_cast<int>(kBaseHeight * mScale); }
  bool OpensWindows() const override { return true; }
  void* OpenEditorWindow(void*) override {
    open = true;
    // A window layer that learns the monitor's scale as its window opens takes it there.
    if (scaleOnOpening > 0.0) Take(scaleOnOpening);
    return &open;
  }
  void CloseEditorWindow() override { open = false; }
  double SetContentScale(double requested) override {
    requestedScales.push_back(requested);
    Take(Nearest(requested));
    return mScale;
  }

  /// The user picks a scale in the editor's menu. User-interface thread, plugin lock not held.
  bool Choose(double scale) {
    const bool taken = mPlug.RequestEditorResize(static_cast<int>(kBaseWidth * scale),
                                                 static_cast<int>(kBaseHeight * scale));
    if (taken) Take(scale);
    return taken;
  }

  double Scale() const { return mScale; }

  std::vector<double> requestedScales;  ///< every scale the host said, as given
  bool open = false;
  double scaleOnOpening = 0.0;  ///< when set, the scale the window takes as it opens

private:
  void Take(double scale) {
    if (scale == mScale) return;
    mScale = scale;
    mPlug.AdoptEditorSize(Width(), Height());
  }

  IPlugBase& mPlug;
  double mScale = 1.0;
};

}  // namespace testhost
