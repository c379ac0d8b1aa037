#pragma once

/// Where each port of the plug-in lies, for the description the bundle carries and for the adapter
/// that the host connects: first one control input per parameter (port index = parameter index, so
/// a session's control values line up with the parameter table), then the audio inputs, the audio
/// outputs, and last the atom input that takes the host's time position. The indexes are part of
/// the published description: hosts may store them, so this order never changes.
struct ILV2PortLayout {
  int parameters;
  int inputs;
  int outputs;

  int FirstAudioInput() const noexcept { return parameters; }
  int FirstAudioOutput() const noexcept { return parameters + inputs; }
  int TimePort() const noexcept { return parameters + inputs + outputs; }
  int PortCount() const noexcept { return TimePort() + 1; }

  bool IsControl(int port) const noexcept { return port >= 0 && port < parameters; }
  bool IsAudioInput(int port) const noexcept { return port >= FirstAudioInput() && port < FirstAudioOutput(); }
  bool IsAudioOutput(int port) const noexcept { return port >= FirstAudioOutput() && port < TimePort(); }
};
