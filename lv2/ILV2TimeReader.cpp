/*
 * Turns the host's time position into a tempo. The constructor maps each URI to its number once;
 * ForEachTempo then walks the sequence, taking a frame from EventFrame and a tempo from ReadTempo,
 * which leaves the number's type to ReadNumber. Sizes are compared with the enclosing atom before
 * a value is read.
 */
#include "lv2/ILV2TimeReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <lv2/time/time.h>

namespace {

LV2_URID MapUri(const LV2_URID_Map* map, const char* uri) noexcept { return map ? map->map(map->handle, uri) : 0; }

// Copies a value out of the atom's body: the host's buffer carries no alignment promise for it
// beyond the atom header's.
template <typename Value>
bool BodyValue(const LV2_Atom& atom, Value* value) noexcept {
  if (atom.size < sizeof(Value)) return false;
  std::memcpy(value, &atom + 1, sizeof(Value));
  return true;
}

}  // namespace

ILV2TimeReader::ILV2TimeReader(const LV2_URID_Map* map) noexcept
    : mSequence(MapUri(map, LV2_ATOM__Sequence)),
      mFrameTime(MapUri(map, LV2_ATOM__frameTime)),
      mObject(MapUri(map, LV2_ATOM__Object)),
      mBlank(MapUri(map, LV2_ATOM__Blank)),
      mPosition(MapUri(map, LV2_TIME__Position)),
      mBeatsPerMinute(MapUri(map, LV2_TIME__beatsPerMinute)),
      mFloat(MapUri(map, LV2_ATOM__Float)),
      mDouble(MapUri(map, LV2_ATOM__Double)),
      mInt(MapUri(map, LV2_ATOM__Int)),
      mLong(MapUri(map, LV2_ATOM__Long)) {}

int ILV2TimeReader::EventFrame(int64_t frame, int previous, int frames) noexcept {
  // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With 256 frames and a previous event at 64, an event at 10 gives 64 and one at 300
  // gives 256.
  return static_cast<int>(std::clamp<int64_t>(frame, previous, std::max(frames, previous)));
}

bool ILV2TimeReader::ReadTempo(const LV2_Atom& atom, bool* valid, double* tempo) const noexcept {
  if (atom.type != mObject && atom.type != mBlank) return false;
  if (atom.size < sizeof(LV2_Atom_Object_Body)) return false;
  const auto* body = reinterpret_cast<const uint8_t*>(&atom + 1);
  const auto* object = reinterpret_cast<const LV2_Atom_Object_Body*>(body);
  if (mPosition == 0 || object->otype != mPosition) return false;
  bool named = false;
  for (uint32_t at = sizeof(LV2_Atom_Object_Body); at + sizeof(LV2_Atom_Property_Body) <= atom.size;) {
    const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(body + at);
    // The loop condition guarantees room for the property's header, so this unsigned subtraction
    // cannot wrap.
    if (property->value.size > atom.size - at - sizeof(LV2_Atom_Property_Body)) break;
    double number = 0.0;
    if (property->key == mBeatsPerMinute && ReadNumber(property->value, &number)) {
      // The walk goes on after a match, so when an object names the tempo twice, the last readable
      // one counts.
      named = true;
      *valid = std::isfinite(number) && number > 0.0;
      *tempo = *valid ? number : 0.0;
    }
    // Values are padded to 8 bytes: a 4-byte float behind its 16-byte header puts the next
    // property 24 bytes on.
    at += static_cast<uint32_t>(sizeof(LV2_Atom_Property_Body)) + lv2_atom_pad_size(property->value.size);
  }
  return named;
}

bool ILV2TimeReader::ReadNumber(const LV2_Atom& atom, double* number) const noexcept {
  if (atom.type == 0) return false;  // a type the host could not map names nothing
  if (atom.type == mFloat) {
    float value = 0.f;
    if (!BodyValue(atom, &value)) return false;
    *number = value;
  } else if (atom.type == mDouble) {
    if (!BodyValue(atom, number)) return false;
  } else if (atom.type == mInt) {
    int32_t value = 0;
    if (!BodyValue(atom, &value)) return false;
    *number = value;
  } else if (atom.type == mLong) {
    int64_t value = 0;
    if (!BodyValue(atom, &value)) return false;
    *number = static_cast<double>(value);
  } else {
    return false;
  }
  return true;
}
