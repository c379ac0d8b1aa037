#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/IFourCC.h"

class IChunkBuffer;
class IPlugBase;

/// The plug-in's whole state as one versioned blob, for the formats that save a plug-in as a single
/// stream of bytes (the VST 2 chunks keep their own formats beside it). It holds every preset slot
/// with its name, the current program, the current values, and the named numbers a format adds to
/// it (a bypass, the editor's scale), which this blob carries without knowing them.
///
/// The layout, little-endian: the magic "TDst", the version, the size in bytes of the sections that
/// follow (so that a stream cut short is known as such), then the sections, each a tag, its
/// payload's size in bytes and the payload:
/// - "VALS": the number of values, then each value in its parameter's own units (double);
/// - "PROG": the current program's index;
/// - "BANK": the number of slots and of values per slot, then per slot its name (length and
///   bytes), 1 or 0 for a slot that holds values, and its values when it does;
/// - "XTRA": the number of extras, then per extra its name (length and bytes) and its value.
/// A reader skips sections it does not know, so a blob from a newer version loads what this one
/// knows; counts that differ from this plug-in's are met by reading the common part.
class IStateBlob {
public:
  static constexpr int32_t kMagic = IFourCC("TDst");
  static constexpr int32_t kVersion = 1;
  /// The extra that carries the user's choice of the editor's scale: Write adds it from the plugin
  /// base once the user chose one (IPlugBase::EditorScaleChoice), Read gives it back to the base.
  static constexpr const char* kEditorScaleExtra = "editor scale";

  /// Sets (or adds) a named number the next Write carries.
  void SetExtra(const std::string& name, double value);
  /// True, with the value in *value, when the blob carries the named number.
  bool Extra(const std::string& name, double* value) const;

  /// Appends the blob of plug's state and this blob's extras. Takes the plugin lock. False when
  /// memory ran out (the chunk may then hold part of it).
  [[nodiscard]] bool Write(IPlugBase& plug, IChunkBuffer& chunk) const;

  /// Restores plug's state from a blob that fills chunk: the slots, then the current program, then
  /// the values (each limited to its parameter's range; a NaN keeps the value in effect); every
  /// parameter's change notification runs and the editor shows the new values. The extras found
  /// replace this blob's. Takes the plugin lock. False, with plug and the extras untouched, for
  /// anything that is not a whole blob: another magic, a version below 1, fewer bytes than the
  /// blob declares, a section or a field that runs past its end, a program outside the slots.
  /// Bytes after the declared end are not read. Only memory running out while the slots are
  /// restored can leave part of them restored.
  [[nodiscard]] bool Read(IPlugBase& plug, const IChunkBuffer& chunk);

private:
  std::vector<std::pair<std::string, double>> mExtras;
};
