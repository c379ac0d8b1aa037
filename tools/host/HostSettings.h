#pragma once

/// The settings an instance runs with, whatever its format: the plug-in learns them from the host
/// as its format tells them (for VST 2, through the host callback).
struct HostSettings {
  double sampleRate = 44100.0;
  int blockSize = 512;
  double tempo = 120.0;
  int timeSignatureNumerator = 4;
  int timeSignatureDenominator = 4;
};
