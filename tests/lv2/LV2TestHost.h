#pragma once

// The host side of the LV2 tests: the URID mapping a host offers, the feature arrays built from
// it, the built modules loaded by path with their descriptors looked up as a host looks them up,
// and the time-position events a host sends.
#include <cstdint>
#include <string>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "tests/vst/PluginModule.h"

namespace lv2test {

/// A URID mapping: every URI gets the next number, the same URI the same number.
class UridMap {
public:
  UridMap();
  LV2_URID Map(const char* uri);
  const char* Unmap(LV2_URID urid) const;
  LV2_Feature* Feature() { return &mFeature; }

private:
  static LV2_URID MapCallback(LV2_URID_Map_Handle handle, const char* uri);
  std::vector<std::string> mUris;
  LV2_URID_Map mMap{};
  LV2_Feature mFeature{};
};

/// A null-terminated feature array.
class Features {
public:
  explicit Features(std::vector<const LV2_Feature*> features) : mFeatures(std::move(features)) {
    mFeatures.push_back(nullptr);
  }
  const LV2_Feature* const* Array() const { return mFeatures.data(); }

private:
  std::vector<const LV2_Feature*> mFeatures;
};

/// The built DSP module's descriptor at index, or null.
const LV2_Descriptor* PluginDescriptor(const vsttest::PluginModule& module, uint32_t index);
/// The built UI module's descriptor at index, or null.
const LV2UI_Descriptor* UiDescriptor(const vsttest::PluginModule& module, uint32_t index);

/// An atom sequence port buffer, frame-timed, that events are appended to.
class AtomSequence {
public:
  explicit AtomSequence(UridMap& map, uint32_t capacity = 4096);
  void Clear();
  /// A time:Position object at frame with time:beatsPerMinute of the given atom type (atom:Float,
  /// atom:Double, atom:Int or atom:Long, or any other to test a wrong one).
  void AddTempo(int64_t frame, double tempo, const char* numberType);
  /// Raw bytes as one event's body of the given type (for malformed events).
  void AddRaw(int64_t frame, LV2_URID type, const std::vector<uint8_t>& body);
  LV2_Atom_Sequence* Buffer() { return reinterpret_cast<LV2_Atom_Sequence*>(mBytes.data()); }
  /// Sets the size the sequence declares, bypassing what was appended.
  void DeclareSize(uint32_t size) { Buffer()->atom.size = size; }

private:
  void Append(const void* bytes, uint32_t size);
  UridMap& mMap;
  std::vector<uint8_t> mBytes;
};

}  // namespace lv2test
