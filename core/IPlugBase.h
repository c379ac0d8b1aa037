#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/IChunkBuffer.h"
#include "core/IEditorLink.h"
#include "core/IHostKind.h"
#include "core/IHostTransport.h"
#include "core/IParameter.h"
#include "core/IParameterChange.h"
#include "core/IPlugEffect.h"
#include "core/IPluginLock.h"
#include "core/IPresetSlot.h"

/// A legal input/output channel-count pair.
struct IChannelPair {
  int32_t inputs;
  int32_t outputs;
};

/// Frees memory obtained with malloc or calloc.
struct IFreeDeleter {
  void operator()(void* memory) const noexcept { std::free(memory); }
};

/// One audio channel's connection and buffers.
struct IChannelSlot {
  bool connected = false;
  /// This channel's own entry in the plugin's input or output array (what ProcessBlock sees).
  double** entry = nullptr;
  /// BlockSize() samples in the plugin's scratch memory; a disconnected channel's entry points here.
  double* scratch = nullptr;
  /// Output channels only: the host's 32-bit array for the current call, not owned.
  float* hostDestination = nullptr;
};

/// A MIDI message at a frame offset within the current block.
struct IMidiMessage {
  int32_t frameOffset;
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
};

/// A system-exclusive message; the bytes belong to the sender and live for the call only.
struct ISysExMessage {
  int32_t frameOffset;
  int32_t size;
  const uint8_t* data;
};

/// The host's transport and tempo information. ReadHostTime overwrites only what the host vouches
/// for; the caller chooses the defaults of the rest.
struct IHostTime {
  double tempo = 0.0;           ///< beats per minute
  double samplePosition = 0.0;  ///< transport position in samples
  double ppqPosition = 0.0;     ///< quarter notes
  double lastBarStart = 0.0;    ///< quarter notes
  double cycleStart = 0.0;      ///< quarter notes
  double cycleEnd = 0.0;        ///< quarter notes
  int32_t numerator = 0;
  int32_t denominator = 0;
  bool transportRunning = false;
  bool loopActive = false;
};

/// What an effect tells the plugin base about itself at construction.
struct IPlugIdentity {
  const char* effectName;
  const char* productName;
  const char* vendorName;
  int32_t uniqueId;   ///< four-character code, first character in the most significant byte
  int32_t makerId;    ///< four-character code
  int32_t version;    ///< major << 16 | minor << 8 | patch
  const char* channels;  ///< legal channel pairs, e.g. "2-2" or "1-1 2-2"
  int parameterCount;
  int presetCount;
};

/// One value of a factory preset: a parameter index and the value in the parameter's own units.
struct IPresetValue {
  int32_t index;
  double value;
};

/// The editor. Defined by the editor layer, which implements IEditorLink for it; the plugin base
/// knows it only through that interface.
class IGraphics;

/// The plugin object apart from any host interface: identity, channel configuration and buffers,
/// parameters, preset slots, the processing frame and the plugin lock.
///
/// Threads: the host's audio thread, its user-interface thread and the editor all reach the plugin;
/// the recursive plugin lock serialises them and guards all of this state. Unless an operation says
/// it takes the lock itself, its caller holds it (or the object is still being constructed).
class IPlugBase {
public:
  static constexpr int kNameSize = 128;  ///< bytes of the effect, product and vendor name fields
  /// The largest block size accepted; larger host requests are refused and the adapter slices
  /// longer calls into blocks no longer than BlockSize().
  static constexpr int kMaxBlockSize = 65536;

  explicit IPlugBase(const IPlugIdentity& identity);
  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

  // ---- Readers ----
  IPluginLock& Lock() noexcept { return mLock; }
  /// The parameter at index, or null outside 0..ParameterCount()-1.
  IParameter* Parameter(int index) noexcept;
  const IParameter* Parameter(int index) const noexcept;
  int ParameterCount() const noexcept { return static_cast<int>(mParameters.size()); }
  int InputCount() const noexcept { return static_cast<int>(mInputChannels.size()); }
  int OutputCount() const noexcept { return static_cast<int>(mOutputChannels.size()); }
  /// The input or output channel at index, or null outside the channel counts.
  const IChannelSlot* InputChannel(int index) const noexcept;
  const IChannelSlot* OutputChannel(int index) const noexcept;
  int ChannelPairCount() const noexcept { return static_cast<int>(mChannelPairs.size()); }
  /// The legal pair at position, or {0, 0} outside the list.
  IChannelPair ChannelPair(int position) const noexcept;
  /// Hertz.
  double SampleRate() const noexcept { return mSampleRate; }
  /// Hertz; the caller then calls RestartProcessing.
  void SetSampleRate(double rate) noexcept { mSampleRate = rate; }
  /// The largest number of frames one processing call may hand to ProcessBlock.
  int BlockSize() const noexcept { return mBlockSize; }
  int Latency() const noexcept { return mLatency; }
  int TailSize() const noexcept { return mTailSize; }
  int CurrentPresetIndex() const noexcept { return mCurrentPresetIndex; }
  const char* EffectName() const noexcept { return mEffectName; }
  const char* ProductName() const noexcept { return mProductName; }
  const char* VendorName() const noexcept { return mVendorName; }
  int32_t UniqueId() const noexcept { return mUniqueId; }
  int32_t MakerId() const noexcept { return mMakerId; }
  int32_t Version() const noexcept { return mVersion; }
  /// The host kind as stored, without asking the host (HostKind() identifies it first).
  IHostKind StoredHostKind() const noexcept { return mHostKind; }
  /// Packed like Version(); 0 until the host is identified.
  int32_t HostVersion() const noexcept { return mHostVersion; }
  bool UsesStateChunks() const noexcept { return mUsesStateChunks; }
  bool IsInstrument() const noexcept { return mIsInstrument; }
  bool DoesMidi() const noexcept { return mDoesMidi; }
  /// The slot at index, or null outside 0..PresetCount()-1.
  IPresetSlot* Preset(int index) noexcept;
  const IPresetSlot* Preset(int index) const noexcept;
  int PresetCount() const noexcept { return static_cast<int>(mPresets.size()); }
  /// The arrays of 64-bit channel pointers that ProcessBlock receives (one entry per channel).
  double** InputArray() noexcept { return mInputArray.data(); }
  double** OutputArray() noexcept { return mOutputArray.data(); }
  /// The attached editor, or null.
  IEditorLink* Editor() noexcept { return mEditor.get(); }
  /// The attached effect, or null.
  IPlugEffect* AttachedEffect() noexcept { return mEffect.get(); }
  /// The host's transport for the current (or last) processing call, as the adapter set it.
  const IHostTransport& HostTransport() const noexcept { return mHostTransport; }

  // ---- The effect ----
  /// Takes ownership of the effect the plugin base was made for (null is ignored); from then on the
  /// base's RestartProcessing, ParameterChanged and ProcessBlock are the effect's. Construction.
  void AttachEffect(std::unique_ptr<IPlugEffect> effect) noexcept;
  /// The effect's echo tail in seconds for the current settings (infinity: it may never fall
  /// silent); 0 without an effect. Plugin lock held.
  double TailSeconds() const;

  // ---- Channels ----
  /// True when a legal pair has these counts; a negative outputs matches any output count.
  bool LegalIO(int inputs, int outputs) const;
  /// Marks the inputs first..first+count-1 (those that exist) connected or not. A disconnected
  /// input presents its scratch buffer, emptied to zeros here so it never replays an old block.
  void ConnectInputs(int first, int count, bool connected) noexcept;
  /// The same for outputs; a disconnected output's samples land in its scratch buffer.
  void ConnectOutputs(int first, int count, bool connected) noexcept;

  /// ParameterChanged for every index in order.
  void NotifyAllParametersChanged();

  /// A value the host sets (setParameter gives it normalised, the text-to-value request in the
  /// parameter's own units): shown on the editor's controls first, so that they follow automation,
  /// then stored, then ParameterChanged. The host is not told back. Plugin lock held. False, with
  /// nothing changed, for an index outside the table.
  bool ApplyHostValue(int index, double value, IValueScale scale);

  /// The adapter's record of the host's transport for the processing call about to run: set once
  /// per host call, before its audio. The base's HostTempo answers from it. Plugin lock held.
  void SetHostTransport(const IHostTransport& transport) noexcept { mHostTransport = transport; }

  /// Processes one host call of frames (0..BlockSize()) with the parameter changes the host
  /// delivered inside it: ProcessBlock runs over the frames between change offsets, and each change
  /// takes effect as a step at its offset (ApplyHostValue). Changes are taken in the order given; an
  /// offset before the previous change's counts as the previous one's, one beyond the call as its
  /// end, and changes of parameters outside the table are skipped. The call's result equals
  /// separate calls split at the offsets. Audio thread, plugin lock held; allocates nothing.
  void ProcessWithChanges(double** inputs, double** outputs, int frames,
                          const IParameterChange* changes, int changeCount);

  // ---- Processing frame (audio thread, plugin lock held, frames <= BlockSize()) ----
  // The host's arrays go, in order, to the connected channels only. Frame counts are limited to
  // 0..BlockSize() here as a last defence; the adapter slices longer host calls.

  /// Converts the host's 32-bit inputs into the connected input channels' scratch buffers for the
  /// inputs below count, and points their array entries there. A null host array gives zeros.
  void AttachHostInputs(int count, float** inputs, int frames) noexcept;
  /// Points each connected output's entry at its scratch buffer and takes the next host array as
  /// its destination (null arrays give no destination).
  void AttachHostOutputs(float** outputs) noexcept;
  /// Writes the connected outputs' samples, converted to 32 bits, into their host destinations;
  /// never an infinity or a NaN (see IHostSample.h).
  void ReplaceHostOutputs(int frames) noexcept;
  /// Adds them to the host destinations instead, the sums limited the same way.
  void AccumulateHostOutputs(int frames) noexcept;
  /// Points the connected channels' entries straight at the host's 64-bit arrays; nothing is
  /// copied. The frames of the call must still not exceed BlockSize(): disconnected channels use
  /// their scratch buffers.
  void LinkHostBuffers64(double** inputs, double** outputs) noexcept;

  // ---- Presets (plugin lock held, or during construction) ----
  /// Initialises up to count free slots in index order with the current values, named name
  /// ("Empty" when null). Filling never changes a parameter. False when memory ran out.
  bool FillPresets(const char* name, int count);
  /// The slot's name, or an empty text outside the slots.
  const char* PresetName(int index) const noexcept;
  /// Loads a slot's values (UnserializeParams); a slot never initialised takes the current values
  /// and the name "user preset N" instead. On success the slot becomes current and the preset list
  /// and the editor are told. False outside the slots or when the values cannot be read or stored.
  bool LoadPreset(int index);
  /// Stores the current values in the current slot; a non-empty name (cut to 255 bytes) renames it.
  /// False when there is no current slot or memory ran out.
  bool ModifyCurrentPreset(const char* name);
  /// Gives the slot a new name (cut to 255 bytes) and keeps the values it holds. False outside the
  /// slots or for an empty name.
  bool RenamePreset(int index, const char* name);
  /// Makes a factory preset in the first free slot: the given values, the current value for every
  /// parameter not named (a later entry for an index wins, indexes outside the table are ignored).
  /// Values are stored as given and limited to the range when loaded. Never changes a parameter.
  /// False when no slot is free or memory ran out.
  bool MakePresetFromValues(const char* name, std::initializer_list<IPresetValue> values);
  /// Appends the bank records of every slot: name length, name bytes, initialised flag and, for an
  /// initialised slot, its parameter state. False when memory ran out.
  bool SerializePresets(IChunkBuffer& chunk);
  /// Restores the slots from bank records at position, then reloads the current preset. Names are
  /// cut to 255 bytes at their first zero; a slot marked not initialised is emptied. Returns the
  /// position after the last record read, or -1 when a record does not fit (what was read before
  /// stays in effect).
  int UnserializePresets(const IChunkBuffer& chunk, int position);

  // ---- Virtual operations, in the order of the table ----
  /// Destroys the editor first, then the effect, the parameters, presets and channels; the lock
  /// goes last.
  virtual ~IPlugBase();
  /// After a sample-rate or block-size change and when processing stops: the attached effect's.
  /// Takes the plugin lock.
  virtual void RestartProcessing();
  /// After parameter index changed: the attached effect's. Takes the plugin lock.
  virtual void ParameterChanged(int index);
  /// Processes frames (0..BlockSize()) samples: one pointer per input and per output channel.
  /// The attached effect processes them; without one, the base copies input i to output i and
  /// zeroes the outputs without an input. Audio thread,
  /// plugin lock held. Inputs and outputs may be the same arrays.
  virtual void ProcessBlock(double** inputs, double** outputs, int frames);
  virtual void EditorOpened();
  virtual void EditorClosing();
  virtual void SpareHook();
  /// Processing switched on or off. Takes the plugin lock.
  virtual void ActivationChanged(bool active);
  /// The base passes the message on to SendMidiToHost.
  virtual void MidiReceived(const IMidiMessage& message);
  virtual void SysExReceived(const ISysExMessage& message);
  /// Writes an empty name (name: at least 1 byte) and returns false.
  virtual bool NoteNameFor(int note, char* name);
  /// Appends the parameter state: every parameter's value in its own units as a little-endian
  /// double, in index order. Takes the plugin lock. False when memory ran out.
  virtual bool SerializeParams(IChunkBuffer& chunk);
  /// Reads parameter state at position into the parameters (each limited to its range) until the
  /// data ends: the first parameter without a whole value gets 0 limited to its range, the rest
  /// keep theirs. ParameterChanged then runs for every parameter. Takes the plugin lock. Returns
  /// the position after the values, or -1 when the data ended early.
  virtual int UnserializeParams(const IChunkBuffer& chunk, int position);
  /// True when every parameter's value and values[start + index], both as 32-bit floats, differ by
  /// less than 1e-5. values must hold start + ParameterCount() entries.
  virtual bool StateMatches(const double* values, int start);
  virtual void EditorSizeAdopted();
  virtual bool SpareQuery();
  /// Called at the end of PrepareForHost.
  virtual void HostIdentified();
  virtual void ParameterContextMenu(int index, int x, int y);
  // The editor's edits reach the adapter through these four, in the order begin, value (any
  // number of times), end. Each adapter decides where an edit takes effect: the base applies it
  // here and reports it; an adapter whose editor runs apart from the audio (a controller of its own,
  // a user-interface module) reports it only and lets the host bring the value back; an adapter
  // whose format carries values with less precision stores what the format carries.

  /// An edit from the editor (normalised 0..1, valid index): under the plugin lock, stores it,
  /// reports it to the host and calls ParameterChanged.
  virtual void ApplyEditorValue(int index, double normalised);
  // Host-facing operations: the adapter gives them their meaning; the base does nothing.
  virtual void BeginParameterEdit(int index);
  /// normalised: 0..1.
  virtual void ReportParameterValue(int index, double normalised);
  virtual void EndParameterEdit(int index);
  virtual void RequestDisplayUpdate();
  virtual bool HostRendersOffline();
  /// Samples; 0 in the base.
  virtual int HostSamplePosition();
  /// Beats per minute: in the base, the tempo of HostTransport() when the host vouches for it, else 0.
  virtual double HostTempo();
  virtual void HostTimeSignature(int* numerator, int* denominator);
  virtual void ReadHostTime(IHostTime* time);
  /// The stored host kind (the adapter identifies the host on first use).
  virtual IHostKind HostKind();
  /// 0: the VST 2 interface.
  virtual int InterfaceKind();
  virtual void AdoptEditorSize(int width, int height);
  virtual void PrepareForHost();
  /// Takes ownership of the editor (null is ignored): under the plugin lock, shows every
  /// parameter's normalised value on it. Called once, by the effect's constructor. (The editor
  /// class implements IEditorLink.)
  virtual void AttachEditor(IEditorLink* editor);
  /// Samples; the base stores it.
  virtual void ChangeLatency(int samples);
  virtual bool SendMidiToHost(const IMidiMessage& message);
  virtual bool SendSysExToHost(const ISysExMessage& message);
  /// Shows every parameter's value (own units) on the attached editor, if any.
  virtual void RefreshEditorValues();
  virtual void SpareNotice();
  /// After a preset was loaded or renamed.
  virtual void PresetListChanged();
  /// Sizes every channel's scratch buffer to frames zeroed samples and makes it the block size.
  /// The same size changes nothing. Sizes outside 1..kMaxBlockSize, or memory running out, change
  /// nothing either and give false; the old buffers stay in use. Plugin lock held.
  virtual bool ChangeBlockSize(int frames);
  /// The editor asks the host to give its window a new size in pixels, because the user chose
  /// another scale for it. True when the host took the size: the editor then draws at it. False
  /// leaves the editor at its size (a host that refuses, or a format without such a request, as
  /// here in the base). User-interface thread, plugin lock not held.
  virtual bool RequestEditorResize(int width, int height);

  // ---- The user's choice of the editor's scale (plugin lock held) ----
  /// The scale the user chose last in the editor, 1 until chosen; kept while the plug-in is loaded
  /// and, in the formats that save a state blob, in the blob (IStateBlob's "editor scale").
  double EditorScaleChoice() const noexcept { return mEditorScaleChoice; }
  /// True once the user chose a scale, or a saved state brought one.
  bool EditorScaleChosen() const noexcept { return mEditorScaleChosen; }
  /// The editor's record of a choice the host agreed to.
  void RememberEditorScale(double scale) noexcept;
  /// A choice from a saved state: remembered, and the editor takes it (IEditorLink::
  /// TakeRememberedScale). A value that is not a positive number is ignored.
  void RestoreEditorScale(double scale);

protected:
  /// The work of ChangeBlockSize without the virtual call, for the adapter's constructor.
  bool SetBlockSize(int frames) noexcept;
  void SetHostKind(IHostKind kind) noexcept { mHostKind = kind; }
  void SetHostVersion(int32_t version) noexcept { mHostVersion = version; }

private:
  void ParseChannelText(const char* channels);
  void CreateChannels(int inputs, int outputs);
  void ShowOnEditor(int index, double value, IValueScale scale);
  static void Store(IParameter& parameter, double value, IValueScale scale) noexcept;
  IPresetSlot* FirstFreePreset() noexcept;
  int CountUserPresets() const noexcept;
  int UnserializePresetRecord(IPresetSlot& slot, const IChunkBuffer& chunk, int position,
                              std::string& name);

  // The lock is declared first so that it is destroyed last.
  IPluginLock mLock;
  std::vector<IChannelPair> mChannelPairs;
  char mEffectName[kNameSize] = {};
  char mProductName[kNameSize] = {};
  char mVendorName[kNameSize] = {};
  int32_t mUniqueId = 0;
  int32_t mMakerId = 0;
  int32_t mVersion = 0;
  int32_t mInterfaceKind = 0;
  IHostKind mHostKind = IHostKind::NotIdentified;
  int32_t mHostVersion = 0;
  bool mUsesStateChunks = false;
  bool mIsInstrument = false;
  bool mDoesMidi = false;
  int32_t mCurrentPresetIndex = 0;
  double mSampleRate = 44100.0;
  int32_t mBlockSize = 0;
  int32_t mLatency = 0;
  int32_t mTailSize = 0;
  IHostTransport mHostTransport;
  std::unique_ptr<IEditorLink> mEditor;
  double mEditorScaleChoice = 1.0;
  bool mEditorScaleChosen = false;
  std::unique_ptr<IPlugEffect> mEffect;
  std::vector<IParameter> mParameters;
  std::vector<IPresetSlot> mPresets;
  std::vector<double*> mInputArray;
  std::vector<double*> mOutputArray;
  // The channel pointers of one slice of ProcessWithChanges, sized with the channels.
  std::vector<double*> mInputSlice;
  std::vector<double*> mOutputSlice;
  std::vector<IChannelSlot> mInputChannels;
  std::vector<IChannelSlot> mOutputChannels;
  /// The scratch buffers of all channels, one block.
  std::unique_ptr<double[], IFreeDeleter> mScratchMemory;
};
