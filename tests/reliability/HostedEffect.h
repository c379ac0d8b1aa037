#pragma once
// Effect instances of the built plug-in module, hosted by the test host through the module's entry
// point and the effect record only, for the reliability tests, fuzz targets and the soak program.

#include <cstdint>
#include <string>
#include <vector>

#include "TestHost.h"
#include "vst/VstAbi.h"

/// Which state chunk a request is about; the values are effGetChunk's index.
enum class ChunkKind : VstInt32 { Bank = 0, Program = 1 };

/// One effect instance, made through the module's entry point and closed (effClose) when the
/// object goes. Every call goes through the effect record.
class HostedEffect {
public:
  /// Builds an instance for host; Valid() tells whether the entry point gave a record.
  explicit HostedEffect(TestHost& host);
  ~HostedEffect();
  HostedEffect(const HostedEffect&) = delete;
  HostedEffect& operator=(const HostedEffect&) = delete;

  bool Valid() const { return mEffect != nullptr; }
  AEffect* Record() const { return mEffect; }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  void SetParameter(VstInt32 index, float value) { mEffect->setParameter(mEffect, index, value); }
  float GetParameter(VstInt32 index) { return mEffect->getParameter(mEffect, index); }

  /// effOpen, then sample rate, block size and processing on, in the order hosts use.
  void Start(double sampleRate, int blockSize);
  /// Processing off, a new sample rate and block size, processing on again.
  void Restart(double sampleRate, int blockSize);

  /// The chunk effGetChunk hands out, copied; empty when the request is refused.
  std::vector<uint8_t> GetChunk(ChunkKind kind);
  /// effSetChunk with these bytes; its result (1 restored, 0 refused).
  VstIntPtr SetChunk(ChunkKind kind, const std::vector<uint8_t>& bytes);

  /// Texts the plug-in copies into host buffers of the adapter's own bounds.
  std::string ParameterName(int index);
  std::string ParameterDisplay(int index);
  std::string ProgramName();
  std::string ProgramNameIndexed(int index);

private:
  TestHost& mHost;
  AEffect* mEffect = nullptr;
};

/// A program chunk with the name of the first slot that holds it.
struct NamedProgram {
  std::string name;
  std::vector<uint8_t> chunk;
};

/// The distinct programs of the instance's bank, in slot order (for a fresh instance: its distinct
/// factory presets). Visits every slot with effSetProgram and returns to slot 0.
std::vector<NamedProgram> DistinctPrograms(HostedEffect& effect);
