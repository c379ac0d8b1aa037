#pragma once

#include <cstdint>

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/urid/urid.h>

/// Reads the host's time position from the events of an atom sequence: a time:Position object may
/// carry time:beatsPerMinute (as a float, double, int or long), which becomes the tempo from that
/// event's frame on. The reader keeps the last tempo between calls, since hosts send a position
/// only when it changes.
///
/// Every size and type in the sequence is checked against the bytes the sequence declares, so a
/// malformed sequence is read up to its first bad event and no further. A tempo of 0, a negative
/// one or one that is not finite is no tempo: the host then vouches for none, and the effect uses
/// its default. Audio thread; allocates nothing.
class ILV2TimeReader {
public:
  /// The tempo as of an event: its frame within the call (limited to 0..frames, never before the
  /// previous event's) and what the position said.
  struct TempoEvent {
    int frame;
    bool tempoValid;
    double tempo;
  };

  /// map: the host's URID mapping, or null for a host that offers none: such a host cannot name
  /// an atom's type, so the reader then finds no event at all.
  explicit ILV2TimeReader(const LV2_URID_Map* map) noexcept;

  /// Calls onTempo(event) for each time position with a tempo in the sequence, in order; a null
  /// sequence (the port was left unconnected) or one of another type has none.
  template <typename OnTempo>
  void ForEachTempo(const LV2_Atom_Sequence* sequence, int frames, OnTempo&& onTempo) const {
    if (!sequence || mSequence == 0 || sequence->atom.type != mSequence || sequence->atom.size < sizeof(LV2_Atom_Sequence_Body)) return;
    const bool framesTimed = sequence->body.unit == 0 || sequence->body.unit == mFrameTime;
    const auto* body = reinterpret_cast<const uint8_t*>(&sequence->body);
    const uint32_t size = sequence->atom.size;
    int previous = 0;
    for (uint32_t at = sizeof(LV2_Atom_Sequence_Body); at + sizeof(LV2_Atom_Event) <= size;) {
      const auto* event = reinterpret_cast<const LV2_Atom_Event*>(body + at);
      if (event->body.size > size - at - sizeof(LV2_Atom_Event)) return;
      TempoEvent tempo{EventFrame(framesTimed ? event->time.frames : 0, previous, frames), false, 0.0};
      if (ReadTempo(event->body, &tempo.tempoValid, &tempo.tempo)) {
        previous = tempo.frame;
        onTempo(tempo);
      }
      at += static_cast<uint32_t>(sizeof(LV2_Atom_Event)) + lv2_atom_pad_size(event->body.size);
    }
  }

private:
  static int EventFrame(int64_t frame, int previous, int frames) noexcept;
  /// True when atom (whose body follows it, atom.size bytes) is a time position that names a
  /// tempo; *valid then says whether that tempo can be used.
  bool ReadTempo(const LV2_Atom& atom, bool* valid, double* tempo) const noexcept;
  bool ReadNumber(const LV2_Atom& atom, double* number) const noexcept;

  LV2_URID mSequence;
  LV2_URID mFrameTime;
  LV2_URID mObject;
  LV2_URID mBlank;
  LV2_URID mPosition;
  LV2_URID mBeatsPerMinute;
  LV2_URID mFloat;
  LV2_URID mDouble;
  LV2_URID mInt;
  LV2_URID mLong;
};
