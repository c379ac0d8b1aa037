#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "core/IPlugBase.h"
#include "lv2/ILV2PortLayout.h"
#include "lv2/ILV2TimeReader.h"

/// The binding of the plugin base to LV2's plug-in interface: the descriptor the host finds, the
/// ports it connects, processing with the control ports as parameter changes, the host's time
/// position, and the state extension. The adapter translates (ports, 32-bit buffers, atoms, state
/// properties); the effect never sees a port.
///
/// Control ports carry each parameter's plain value in its own units, read once per run as LV2
/// asks: a port whose value differs from what the adapter last took from it becomes a change at
/// offset 0 of that call, which the base applies as a step before the call's first frame.
///
/// Threads: the host calls the descriptor's functions by LV2's threading classes (instantiation,
/// audio, discovery); each callback takes the plugin lock for its whole duration.
class IPlugLV2 final : public IPlugBase {
public:
  /// The block size when the host states no maximum; longer runs are processed in slices.
  static constexpr int kDefaultBlockSize = 4096;

  /// The plug-in of this library with the effect attached and its free slots filled, for a host
  /// that offers features (a null-terminated array, may be null). Every feature is optional: a
  /// host without URID mapping (Debian's lv2apply offers no feature at all) gets the plug-in
  /// without what needs mapped URIs, the time position (the tempo is then the effect's default) and
  /// the state. Null when memory runs out. A sample rate the effect cannot run at gives a plug-in
  /// that stays silent. Instantiation thread.
  static std::unique_ptr<IPlugLV2> Create(double sampleRate, const LV2_Feature* const* features) noexcept;

  /// The descriptor of the plug-in, whose URI is lv2uri::kPlugin.
  static const LV2_Descriptor& Descriptor() noexcept;

  /// map: the host's URID mapping, or null.
  IPlugLV2(const IPlugIdentity& identity, const LV2_URID_Map* map, int blockSize);
  ~IPlugLV2() override;

  /// The port indexes of this plug-in.
  ILV2PortLayout Ports() const noexcept { return {ParameterCount(), InputCount(), OutputCount()}; }

  // ---- What the descriptor's functions forward to, plugin lock held ----
  /// data: the host's buffer, or null to disconnect; unknown ports are ignored.
  void ConnectPort(uint32_t port, void* data) noexcept;
  /// Takes the control ports' values first, so that processing restarts at the values the host set
  /// rather than gliding to them from the last ones.
  void Activate();
  void Run(uint32_t frames);
  void Deactivate();
  LV2_State_Status SaveState(LV2_State_Store_Function store, LV2_State_Handle handle);
  LV2_State_Status RestoreState(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

private:
  // The descriptor's functions: each recovers the object from its handle (a null handle does
  // nothing) and holds the plugin lock for the whole call.
  static LV2_Handle Instantiate(const LV2_Descriptor* descriptor, double sampleRate, const char* bundlePath,
                                const LV2_Feature* const* features) noexcept;
  static void ConnectPortCallback(LV2_Handle instance, uint32_t port, void* data) noexcept;
  static void ActivateCallback(LV2_Handle instance) noexcept;
  static void RunCallback(LV2_Handle instance, uint32_t frames) noexcept;
  static void DeactivateCallback(LV2_Handle instance) noexcept;
  static void CleanupCallback(LV2_Handle instance) noexcept;
  static const void* ExtensionData(const char* uri) noexcept;
  static LV2_State_Status SaveCallback(LV2_Handle instance, LV2_State_Store_Function store,
                                       LV2_State_Handle handle, uint32_t flags,
                                       const LV2_Feature* const* features) noexcept;
  static LV2_State_Status RestoreCallback(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                                          LV2_State_Handle handle, uint32_t flags,
                                          const LV2_Feature* const* features) noexcept;

  /// The changes of the control ports since they were last read, into mChanges.
  int CollectPortChanges() noexcept;
  /// Frames start..end-1 of the run with the transport as it stands, in slices of the block size;
  /// the first slice carries changeCount changes of mChanges.
  void ProcessStretch(int start, int end, int changeCount);

  LV2_URID mChunkType;
  LV2_URID mStateKey;
  ILV2TimeReader mTimeReader;
  IHostTransport mTransport;
  std::vector<const float*> mControlPorts;
  /// The bits of each control port's value as last taken; a NaN's bits, so that a port sitting at a
  /// NaN is taken once and not again on every run.
  std::vector<uint32_t> mTakenControlBits;
  std::vector<bool> mControlTaken;
  std::vector<IParameterChange> mChanges;
  std::vector<const float*> mAudioInputs;
  std::vector<float*> mAudioOutputs;
  const LV2_Atom_Sequence* mTimePort = nullptr;
  // The host's channel arrays advanced to the slice being processed; sized once, per channel.
  std::vector<float*> mInputSlice;
  std::vector<float*> mOutputSlice;
  IChunkBuffer mStateChunk;
};
