#pragma once

/// The effect itself, apart from any plug-in format: what it does with the parameters the plugin
/// base holds for it, and with the audio the adapter hands over. The plugin base owns it from
/// AttachEffect until the plugin is destroyed and forwards its own virtual operations to it; the
/// effect reaches its parameters, sample rate, tempo and editor through the plugin base it was made
/// for, and never sees a host or a format.
///
/// Threads: as the plugin base's operations of the same names (plugin lock held or taken).
class IPlugEffect {
public:
  virtual ~IPlugEffect() = default;

  /// After a sample-rate or block-size change and when processing stops. Takes the plugin lock.
  virtual void RestartProcessing() = 0;
  /// After parameter index changed. Takes the plugin lock.
  virtual void ParameterChanged(int index) = 0;
  /// Processes frames samples (1..the block size) on the audio thread, plugin lock held.
  virtual void ProcessBlock(double** inputs, double** outputs, int frames) = 0;
  /// How long, in seconds, the output may go on sounding after the input falls silent with the
  /// current settings; infinity when it may never fall silent. Plugin lock held.
  virtual double TailSeconds() const = 0;
};
