/*
 * Turns the live parameters, the preset bank, the program index and the named extras into one
 * chunk of tagged, sized sections, and restores them from it. Writing builds each section in its
 * own buffer, because the size goes ahead of the bytes. Reading parses the whole blob into a
 * StagedState through readers confined to one section each, so a malformed blob is refused before
 * the plugin changes. The staged parts are then applied in a fixed order, whatever their order in
 * the blob. Both directions hold the plugin lock throughout.
 */
#include "core/IStateBlob.h"

#include <algorithm>
#include <cstring>

#include "core/IChunkBuffer.h"
#include "core/IPlugBase.h"
#include "core/IPluginLock.h"
#include "core/ITextCopy.h"

namespace {

// Saved blobs carry these tags: after a change of one, ReadSection would pass over the older
// sections as unknown.
constexpr int32_t kValuesTag = IFourCC("VALS");
constexpr int32_t kProgramTag = IFourCC("PROG");
constexpr int32_t kBankTag = IFourCC("BANK");
constexpr int32_t kExtrasTag = IFourCC("XTRA");

struct StagedSlot {
  std::string name;
  bool initialised = false;
  std::vector<double> values;
};

// Everything a blob says, read in full before any of it reaches the plug-in.
struct StagedState {
  // An empty vector also stands for an absent section; the program and the extras need a flag,
  // since 0 and an empty list are meaningful there.
  std::vector<double> values;
  bool hasProgram = false;
  int32_t program = 0;
  std::vector<StagedSlot> slots;
  bool hasExtras = false;
  std::vector<std::pair<std::string, double>> extras;
};

// Reads within one section: every read must end inside it, or the whole reader fails.
class SectionReader {
public:
  SectionReader(const IChunkBuffer& chunk, int position, int end) : mChunk(chunk), mPosition(position), mEnd(end) {}

  bool Int32(int32_t* value) { return Check(mChunk.GetInt32(value, mPosition)); }
  bool Byte(uint8_t* value) { return Check(mChunk.GetByte(value, mPosition)); }
  bool Double(double* value) { return Check(mChunk.GetDouble(value, mPosition)); }
  bool Text(std::string* text) { return Check(mChunk.GetText(text, mPosition)); }
  /// A count that the rest of the section can hold at least minimumBytes each of.
  bool Count(int32_t* count, int minimumBytes) {
    // The product is taken in 64 bits so that a huge count cannot wrap. With 16 bytes left, a
    // count of 3 doubles needs 24 and is refused before the caller resizes a vector for it.
    return Int32(count) && *count >= 0 && Holds(int64_t{*count} * minimumBytes);
  }
  /// Whether that many bytes are left in the section: checked before anything is sized for them.
  bool Holds(int64_t bytes) const { return bytes <= mEnd - mPosition; }

private:
  bool Check(int next) {
    // A read can succeed in the chunk and still run into the next section, hence the test against
    // mEnd. The position moves only on success.
    if (next < 0 || next > mEnd) return false;
    mPosition = next;
    return true;
  }

  const IChunkBuffer& mChunk;
  int mPosition;
  int mEnd;
};

bool ReadValues(SectionReader& section, std::vector<double>& values) {
  int32_t count = 0;
  if (!section.Count(&count, sizeof(double))) return false;
  values.resize(static_cast<std::size_t>(count));
  for (double& value : values) {
    if (!section.Double(&value)) return false;
  }
  return true;
}

bool ReadBank(SectionReader& section, std::vector<StagedSlot>& slots) {
  int32_t slotCount = 0;
  int32_t valuesPerSlot = 0;
  constexpr int kShortestSlot = 5;  // an empty name and the flag
  if (!section.Count(&slotCount, kShortestSlot) || !section.Int32(&valuesPerSlot) || valuesPerSlot < 0) return false;
  slots.resize(static_cast<std::size_t>(slotCount));
  for (StagedSlot& slot : slots) {
    uint8_t flag = 0;
    if (!section.Text(&slot.name) || !section.Byte(&flag)) return false;
    slot.initialised = flag != 0;
    if (!slot.initialised) continue;
    // Checked per used slot, because a free slot carries no values and valuesPerSlot says nothing
    // about the bytes it takes.
    if (!section.Holds(int64_t{valuesPerSlot} * int64_t{sizeof(double)})) return false;
    slot.values.resize(static_cast<std::size_t>(valuesPerSlot));
    for (double& value : slot.values) {
      if (!section.Double(&value)) return false;
    }
  }
  return true;
}

bool ReadExtras(SectionReader& section, std::vector<std::pair<std::string, double>>& extras) {
  int32_t count = 0;
  constexpr int kShortestExtra = 12;  // an empty name and the value
  if (!section.Count(&count, kShortestExtra)) return false;
  extras.resize(static_cast<std::size_t>(count));
  for (auto& [name, value] : extras) {
    if (!section.Text(&name) || !section.Double(&value)) return false;
  }
  return true;
}

bool ReadSection(int32_t tag, SectionReader& section, StagedState& state) {
  switch (tag) {
    case kValuesTag: return ReadValues(section, state.values);
    case kProgramTag: state.hasProgram = true; return section.Int32(&state.program);
    case kBankTag: return ReadBank(section, state.slots);
    case kExtrasTag: state.hasExtras = true; return ReadExtras(section, state.extras);
    default: return true;  // a later version's section
  }
}

bool ReadBlob(const IChunkBuffer& chunk, StagedState& state) {
  int32_t magic = 0;
  int32_t version = 0;
  int32_t length = 0;
  int position = chunk.GetInt32(&magic, 0);
  position = chunk.GetInt32(&version, position);
  position = chunk.GetInt32(&length, position);
  // Only the last position is tested, so a failed read has to pass its negative position on
  // through the next ones. Versions above the current one are accepted, as unknown sections can be
  // skipped.
  if (position < 0 || magic != IStateBlob::kMagic || version < 1) return false;
  // Compared by subtraction, since position + length could overflow for a length near the int32
  // maximum. Bytes after the stated length are ignored.
  if (length < 0 || length > chunk.Size() - position) return false;
  const int end = position + length;
  while (position < end) {
    int32_t tag = 0;
    int32_t size = 0;
    position = chunk.GetInt32(&tag, position);
    position = chunk.GetInt32(&size, position);
    if (position < 0 || position > end || size < 0 || size > end - position) return false;
    SectionReader section(chunk, position, position + size);
    if (!ReadSection(tag, section, state)) return false;
    // Advances by the stated size, not by what the reader consumed, which skips unknown sections
    // and any surplus at the end of known ones.
    position += size;
  }
  return true;
}

// The slot's values as its parameter state, with the plug-in's count: values the blob lacks take
// their parameter's default.
bool StoreSlot(const IPlugBase& plug, const StagedSlot& staged, IPresetSlot& slot) {
  CopyText(slot.name, staged.name.c_str());
  slot.initialised = staged.initialised;
  slot.chunk.Clear();
  if (!staged.initialised) return true;
  // With 5 parameters and 3 staged values, parameters 3 and 4 get their defaults; with 7 staged
  // values the last two are dropped.
  for (int i = 0; i < plug.ParameterCount(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    const double value = at < staged.values.size() ? staged.values[at] : plug.Parameter(i)->Default();
    if (!slot.chunk.PutDouble(value)) return false;
  }
  return true;
}

bool PutSection(IChunkBuffer& chunk, int32_t tag, const IChunkBuffer& payload) {
  return chunk.PutInt32(tag) && chunk.PutInt32(payload.Size()) && chunk.PutBytes(payload.Data(), payload.Size());
}

bool PutName(IChunkBuffer& chunk, const char* name) {
  return chunk.PutText(name, static_cast<int>(std::strlen(name)));
}

}  // namespace

void IStateBlob::SetExtra(const std::string& name, double value) {
  for (auto& extra : mExtras) {
    if (extra.first == name) {
      extra.second = value;
      return;
    }
  }
  mExtras.emplace_back(name, value);
}

// Leaves value untouched when the name is absent. If a blob brought the same name twice, the first
// entry counts.
bool IStateBlob::Extra(const std::string& name, double* value) const {
  for (const auto& extra : mExtras) {
    if (extra.first == name) {
      *value = extra.second;
      return true;
    }
  }
  return false;
}

// Appends to chunk, while reading expects the header at position 0, so the chunk should come in
// empty. After the first failed step the remaining ones are skipped through written.
bool IStateBlob::Write(IPlugBase& plug, IChunkBuffer& chunk) const {
  IPluginLockGuard hold(plug.Lock());
  IChunkBuffer values, program, bank, extras;
  bool written = values.PutInt32(plug.ParameterCount());
  for (int i = 0; i < plug.ParameterCount(); ++i) written = written && values.PutDouble(plug.Parameter(i)->Value());
  written = written && program.PutInt32(plug.CurrentPresetIndex());
  written = written && bank.PutInt32(plug.PresetCount()) && bank.PutInt32(plug.ParameterCount());
  for (int i = 0; i < plug.PresetCount(); ++i) {
    const IPresetSlot& slot = *plug.Preset(i);
    // The slot's bytes are copied without a count of their own: the reader takes ParameterCount
    // doubles for each used slot, so the slot's chunk must hold exactly that many.
    written = written && PutName(bank, slot.name) && bank.PutByte(slot.initialised ? 1 : 0) &&
              (!slot.initialised || bank.PutBytes(slot.chunk.Data(), slot.chunk.Size()));
  }
  // A copy, so that adding the current editor scale leaves this object's extras alone. Extras from
  // an earlier Read are written out again, including names this code does not know.
  IStateBlob carried = *this;
  if (plug.EditorScaleChosen()) carried.SetExtra(kEditorScaleExtra, plug.EditorScaleChoice());
  written = written && extras.PutInt32(static_cast<int32_t>(carried.mExtras.size()));
  for (const auto& [name, value] : carried.mExtras) {
    written = written && PutName(extras, name.c_str()) && extras.PutDouble(value);
  }
  IChunkBuffer sections;
  written = written && PutSection(sections, kBankTag, bank) && PutSection(sections, kProgramTag, program) &&
            PutSection(sections, kValuesTag, values) && PutSection(sections, kExtrasTag, extras);
  return written && chunk.PutInt32(kMagic) && chunk.PutInt32(kVersion) && chunk.PutInt32(sections.Size()) &&
         chunk.PutBytes(sections.Data(), sections.Size());
}

bool IStateBlob::Read(IPlugBase& plug, const IChunkBuffer& chunk) {
  IPluginLockGuard hold(plug.Lock());
  StagedState state;
  if (!ReadBlob(chunk, state)) return false;
  // Tested against the plugin's own slots before anything is applied, so an index out of range
  // changes nothing.
  if (state.hasProgram && !plug.Preset(state.program)) return false;

  // Surplus slots in the blob are ignored, and plugin slots beyond the blob's keep their content.
  const std::size_t slots = std::min(state.slots.size(), static_cast<std::size_t>(plug.PresetCount()));
  for (std::size_t i = 0; i < slots; ++i) {
    if (!StoreSlot(plug, state.slots[i], *plug.Preset(static_cast<int>(i)))) return false;
  }
  // Needs the bank in place, as it loads from the slot. The live values must follow it: loading
  // overwrites the parameters, and edits not stored in the preset would be lost.
  if (state.hasProgram) plug.LoadPreset(state.program);
  const std::size_t values = std::min(state.values.size(), static_cast<std::size_t>(plug.ParameterCount()));
  for (std::size_t i = 0; i < values; ++i) plug.Parameter(static_cast<int>(i))->Assign(state.values[i]);
  plug.NotifyAllParametersChanged();
  plug.RefreshEditorValues();
  // Must precede the lookup below, which searches mExtras. A blob without this section leaves the
  // earlier extras and the editor scale as they were.
  if (state.hasExtras) mExtras = std::move(state.extras);
  double scale = 0.0;
  if (state.hasExtras && Extra(kEditorScaleExtra, &scale)) plug.RestoreEditorScale(scale);
  return true;
}
