#pragma once

#include <cstdint>
#include <vector>

#include "core/IChunkBuffer.h"
#include "core/IHostWindowSize.h"
#include "core/IPlugBase.h"
#include "vst/VstAbi.h"

/// The binding of the plugin base to the VST 2.4 interface: the effect record the host holds, the
/// dispatcher and the five audio and parameter callbacks behind it, and every call back into the
/// host. The adapter translates (opcodes, normalised values, 32/64-bit buffers, host texts); the
/// effect deriving from it never sees an opcode.
///
/// Threads: the host calls the record's functions from its audio and user-interface threads; each
/// callback takes the plugin lock for its whole duration. The host operations below take no lock:
/// their callers hold it where needed.
class IPlugVST : public IPlugBase {
public:
  /// host: the callback the entry point received (may be null: then nothing is sent). Builds the
  /// effect record, the speaker arrangements, connects every channel and sizes the channel buffers
  /// for 1024 frames.
  IPlugVST(audioMasterCallback host, const IPlugIdentity& identity);
  ~IPlugVST() override;

  /// The record handed to the host; lives as long as this object.
  AEffect* Effect() noexcept { return &mEffect; }
  /// The plugin object behind a record, or null for a null record or one without an object.
  static IPlugVST* FromEffect(AEffect* effect) noexcept;

  // ---- Host operations (virtual operations of the plugin base) ----
  /// An edit from the editor, stored as the host will keep it: a VST 2 host receives every value as
  /// a 32-bit float, and that float is all its project or automation lane holds, so the value is
  /// rounded to one before it is stored and reported. What the user hears after a drag is then what
  /// a reloaded project or played-back automation gives.
  void ApplyEditorValue(int index, double normalised) override;
  void BeginParameterEdit(int index) override;
  void ReportParameterValue(int index, double normalised) override;
  void EndParameterEdit(int index) override;
  void RequestDisplayUpdate() override;
  bool HostRendersOffline() override;
  /// The transport position rounded to whole samples; 0 when the host gives none or a negative one.
  int HostSamplePosition() override;
  /// Beats per minute; 0 when the host vouches for none (callers dividing by it must expect 0).
  double HostTempo() override;
  /// Both 0 unless the host vouches for a signature.
  void HostTimeSignature(int* numerator, int* denominator) override;
  /// Overwrites only the fields the host vouches for.
  void ReadHostTime(IHostTime* time) override;
  bool SendMidiToHost(const IMidiMessage& message) override;
  bool SendSysExToHost(const ISysExMessage& message) override;
  /// Identifies the host on the first call (product text, then vendor version) and returns the
  /// stored kind afterwards: the host is asked once.
  IHostKind HostKind() override;
  /// The effOpen preparation, once per object: identifies the host, limits four hosts to stereo,
  /// and publishes the final channel counts in the record and the speaker arrangements.
  void PrepareForHost() override;
  /// The edit rectangle follows the editor's size; with the window open the host is asked to
  /// give it the new size too (audioMasterSizeWindow), unless its window has that size already.
  void AdoptEditorSize(int width, int height) override;
  /// audioMasterSizeWindow: true when the host answers 1 (resized).
  bool RequestEditorResize(int width, int height) override;
  /// The base's steps; then, when the editor's window layer can open a window, the record announces
  /// an editor of the editor's size. A build without one announces none: a host would otherwise
  /// open an empty frame.
  void AttachEditor(IEditorLink* editor) override;
  /// Samples; also the record's initialDelay (the host is not told).
  void ChangeLatency(int samples) override;

private:
  // The record's functions. Each recovers the object from the record (a null record or object
  // does nothing) and holds the plugin lock for the whole call.
  static VstIntPtr VSTCALLBACK VSTDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                             VstIntPtr value, void* ptr, float opt) noexcept;
  enum class HostOutputMode { Replace, Accumulate };
  static void ProcessFloatsFor(AEffect* effect, float** inputs, float** outputs, VstInt32 frames,
                               HostOutputMode mode) noexcept;
  static void VSTCALLBACK VSTProcess(AEffect* effect, float** inputs, float** outputs,
                                     VstInt32 frames) noexcept;
  static void VSTCALLBACK VSTProcessReplacing(AEffect* effect, float** inputs, float** outputs,
                                              VstInt32 frames) noexcept;
  static void VSTCALLBACK VSTProcessDoubleReplacing(AEffect* effect, double** inputs,
                                                    double** outputs, VstInt32 frames) noexcept;
  static void VSTCALLBACK VSTSetParameter(AEffect* effect, VstInt32 index, float value) noexcept;
  static float VSTCALLBACK VSTGetParameter(AEffect* effect, VstInt32 index) noexcept;

  // Processing, plugin lock held. A host call longer than the block size is processed in slices no
  // longer than it, so the channel buffers are never overrun and no audio is dropped.
  void ProcessHostFloats(float** inputs, float** outputs, int frames, HostOutputMode mode);
  void ProcessHostDoubles(double** inputs, double** outputs, int frames);
  // The frame both paths share: MIDI wish, checks of the host's call, and the slices, each with
  // the slice arrays pointed into the host's arrays before processSlice(frames) runs.
  template <typename Sample, typename ProcessSlice>
  void ForEachHostSlice(Sample** inputs, Sample** outputs, int frames, std::vector<Sample*>& inputSlice,
                        std::vector<Sample*>& outputSlice, ProcessSlice&& processSlice);
  template <typename Sample>
  bool HostArraysPresent(Sample* const* inputs, Sample* const* outputs) const noexcept;
  int ConnectedInputCount() const noexcept;
  int ConnectedOutputCount() const noexcept;

  // The dispatcher's requests, plugin lock held; each returns the host's result.
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  VstIntPtr Open();
  VstIntPtr SetProgram(VstIntPtr index);
  VstIntPtr SetProgramName(const char* name);
  VstIntPtr CopyProgramName(char* text);
  VstIntPtr CopyParameterLabel(int index, char* text);
  VstIntPtr CopyParameterDisplay(int index, char* text);
  VstIntPtr CopyParameterName(int index, char* text);
  VstIntPtr SetSampleRateFromHost(float rate);
  VstIntPtr SetBlockSizeFromHost(VstIntPtr frames);
  VstIntPtr MainsChanged(VstIntPtr value);
  VstIntPtr EditGetRect(void* ptr);
  VstIntPtr EditOpen(void* parentWindow);
  VstIntPtr EditClose();
  /// effEditIdle, without the plugin lock (see IEditorLink::ServeEditorWindow).
  VstIntPtr EditIdle() noexcept;
  /// The attached editor when it can open a window (what the record announces), else null.
  IEditorLink* WindowedEditor() noexcept;
  VstIntPtr GetChunk(VstInt32 index, void* ptr);
  VstIntPtr SetChunk(VstInt32 index, VstIntPtr size, const void* data);
  VstIntPtr ProcessEvents(const VstEvents* events);
  VstIntPtr String2Parameter(int index, const char* text);
  VstIntPtr CopyProgramNameIndexed(VstInt32 index, char* text);
  VstIntPtr PinProperties(int index, int channelCount, const char* labelPattern,
                          VstPinProperties* properties);
  VstIntPtr SetSpeakerArrangement(const VstSpeakerArrangement* inputs,
                                  const VstSpeakerArrangement* outputs);
  VstIntPtr GetSpeakerArrangement(VstSpeakerArrangement** inputs, VstSpeakerArrangement** outputs);
  VstIntPtr VendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt);
  /// The host's content scale for the editor: 1 when there is an editor to take it.
  VstIntPtr TakeHostScale(float scale);
  VstIntPtr CanDo(const char* capability);
  VstIntPtr MidiKeyNameFor(MidiKeyName* key);

  /// Every call into the host goes through here; without a host callback the answer is 0.
  VstIntPtr CallHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.f);
  /// audioMasterGetTime with the given request mask; null when the host gives no record.
  const VstTimeInfo* HostTimeInfo(VstInt32 mask);
  void PublishChannelCounts() noexcept;

  // Fields in the order of the adapter's data model.
  ERect mEditRect{};
  bool mEditorOpen = false;
  IHostWindowSize mHostWindow;
  audioMasterCallback mHost = nullptr;
  VstSpeakerArrangement mInputArrangement{};
  VstSpeakerArrangement mOutputArrangement{};
  bool mHostPrepared = false;
  uint32_t mHostExtensions = 0;  // bit 0: "hasCockosExtensions" asked, bit 1: "...ViewAsConfig"
  IChunkBuffer mProgramChunk;
  IChunkBuffer mBankChunk;
  AEffect mEffect{};
  // The host's channel arrays advanced to the slice being processed; sized once, per channel.
  std::vector<float*> mInputSlice;
  std::vector<float*> mOutputSlice;
  std::vector<double*> mInputSlice64;
  std::vector<double*> mOutputSlice64;
};
