/*
 * Plays the host for the tests: it numbers URIs, finds a module's descriptors through its exported
 * entry points, and lays out atom sequences byte by byte in a buffer a port can point at. The
 * types written into a sequence come from a UridMap, so they mean something to a plug-in only if
 * it was instantiated with that same map's feature. Events enter through AddTempo or AddRaw and
 * end in Append; Clear empties the buffer for the next run.
 */
#include "LV2TestHost.h"

#include <cstring>

#include <lv2/time/time.h>

namespace lv2test {

UridMap::UridMap() {
  // The handle and the feature hold addresses inside this object, so it must stay where it was
  // built while a plug-in uses the feature.
  mMap.handle = this;
  mMap.map = MapCallback;
  mFeature.URI = LV2_URID__map;
  mFeature.data = &mMap;
}

LV2_URID UridMap::Map(const char* uri) {
  for (std::size_t i = 0; i < mUris.size(); ++i) {
    // Numbers start at 1 because 0 is no valid URID; Unmap subtracts the 1 again.
    if (mUris[i] == uri) return static_cast<LV2_URID>(i + 1);
  }
  mUris.emplace_back(uri);
  return static_cast<LV2_URID>(mUris.size());
}

const char* UridMap::Unmap(LV2_URID urid) const {
  return urid >= 1 && urid <= mUris.size() ? mUris[urid - 1].c_str() : nullptr;
}

LV2_URID UridMap::MapCallback(LV2_URID_Map_Handle handle, const char* uri) {
  return static_cast<UridMap*>(handle)->Map(uri);
}

// The module's export of that name, as the function type it has (through the generic function
// pointer type, which any function pointer may be cast to and from).
template <typename Function>
Function Export(const vsttest::PluginModule& module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(module.Entry(name)));
}

const LV2_Descriptor* PluginDescriptor(const vsttest::PluginModule& module, uint32_t index) {
  auto entry = Export<LV2_Descriptor_Function>(module, "lv2_descriptor");
  return entry ? entry(index) : nullptr;
}

const LV2UI_Descriptor* UiDescriptor(const vsttest::PluginModule& module, uint32_t index) {
  auto entry = Export<LV2UI_DescriptorFunction>(module, "lv2ui_descriptor");
  return entry ? entry(index) : nullptr;
}

AtomSequence::AtomSequence(UridMap& map, uint32_t capacity) : mMap(map), mBytes(capacity + sizeof(LV2_Atom_Sequence)) {
  Clear();
}

void AtomSequence::Clear() {
  std::fill(mBytes.begin(), mBytes.end(), 0);
  LV2_Atom_Sequence* sequence = Buffer();
  sequence->atom.type = mMap.Map(LV2_ATOM__Sequence);
  // An atom's size leaves out its own 8-byte header, so an empty sequence declares 8 for its body,
  // not 0.
  sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
  sequence->body.unit = mMap.Map(LV2_ATOM__frameTime);
}

void AtomSequence::Append(const void* bytes, uint32_t size) {
  LV2_Atom_Sequence* sequence = Buffer();
  // With 8 declared, the first event lands at byte 16. Events are padded to 8 bytes: a float
  // tempo's 44 count as 48, so the next one starts aligned.
  const uint32_t at = static_cast<uint32_t>(sizeof(LV2_Atom)) + sequence->atom.size;
  std::memcpy(mBytes.data() + at, bytes, size);
  sequence->atom.size += (size + 7u) & ~7u;
}

void AtomSequence::AddRaw(int64_t frame, LV2_URID type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> event(sizeof(LV2_Atom_Event) + body.size());
  LV2_Atom_Event header{};
  header.time.frames = frame;
  header.body.type = type;
  header.body.size = static_cast<uint32_t>(body.size());
  std::memcpy(event.data(), &header, sizeof header);
  if (!body.empty()) std::memcpy(event.data() + sizeof header, body.data(), body.size());
  Append(event.data(), static_cast<uint32_t>(event.size()));
}

void AtomSequence::AddTempo(int64_t frame, double tempo, const char* numberType) {
  const LV2_URID type = mMap.Map(numberType);
  std::vector<uint8_t> number(8, 0);
  uint32_t numberSize = 8;
  if (std::strcmp(numberType, LV2_ATOM__Float) == 0) {
    const auto value = static_cast<float>(tempo);
    std::memcpy(number.data(), &value, 4);
    numberSize = 4;
  } else if (std::strcmp(numberType, LV2_ATOM__Int) == 0) {
    const auto value = static_cast<int32_t>(tempo);
    std::memcpy(number.data(), &value, 4);
    numberSize = 4;
  } else if (std::strcmp(numberType, LV2_ATOM__Long) == 0) {
    const auto value = static_cast<int64_t>(tempo);
    std::memcpy(number.data(), &value, 8);
  } else {
    // Besides atom:Double, a type such as atom:String also gets the double's 8 bytes, so that just
    // the label is wrong.
    std::memcpy(number.data(), &tempo, 8);
  }
  LV2_Atom_Object_Body object{0, mMap.Map(LV2_TIME__Position)};
  LV2_Atom_Property_Body property{mMap.Map(LV2_TIME__beatsPerMinute), 0, {numberSize, type}};
  std::vector<uint8_t> body(sizeof object + sizeof property + 8);
  std::memcpy(body.data(), &object, sizeof object);
  std::memcpy(body.data() + sizeof object, &property, sizeof property);
  std::memcpy(body.data() + sizeof object + sizeof property, number.data(), 8);
  // The declared sizes exclude padding, so a float's body is cut from 32 bytes to 28.
  body.resize(sizeof object + sizeof property + numberSize);
  AddRaw(frame, mMap.Map(LV2_ATOM__Object), body);
}

}  // namespace lv2test
