/*
 * Offers the plug-in fuzzed bytes as a saved state and aborts when a rule of restoring is broken.
 * The input's first byte picks the key and type of one property, and the rest becomes its value.
 * If the plug-in refuses it, a new save must equal the one made before; if it accepts, its save
 * must restore into a second instance and come out the same. In both cases the first instance then
 * runs one block, whose output must be finite. The library and the URID map are loaded once and
 * shared by all runs.
 */
#include "LV2StateFuzz.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include "LV2TestHost.h"

namespace lv2test {
namespace {

constexpr uint32_t kPorts = 27;
constexpr uint32_t kFrames = 64;

// Unlike assert, this also holds in builds with NDEBUG, and the abort is what a fuzzer records as
// a failure.
void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "broken rule: %s\n", rule);
  std::abort();
}

const LV2_Descriptor& Descriptor() {
  // Static, so the library stays loaded between runs and the descriptor remains valid.
  static vsttest::PluginModule module(TAVRO_LV2_DSP_PATH);
  const LV2_Descriptor* descriptor = PluginDescriptor(module, 0);
  Require(descriptor != nullptr, "the module gives its descriptor");
  return *descriptor;
}

struct Property {
  std::vector<uint8_t> bytes;
  uint32_t type = 0;
};
using Store = std::map<uint32_t, Property>;

LV2_State_Status StoreProperty(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                               uint32_t) {
  // The bytes are copied because the plug-in's buffer need not outlive this call; a key stored
  // twice keeps the last value.
  const auto* bytes = static_cast<const uint8_t*>(value);
  (*static_cast<Store*>(handle))[key] = Property{{bytes, bytes + size}, type};
  return LV2_STATE_SUCCESS;
}

// The result points into the store, which must therefore stay unchanged while the plug-in
// restores. Null tells it that the key is absent.
const void* RetrieveProperty(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) {
  const Store& store = *static_cast<Store*>(handle);
  const auto found = store.find(key);
  if (found == store.end()) return nullptr;
  *size = found->second.bytes.size();
  *type = found->second.type;
  *flags = LV2_STATE_IS_POD;
  // An empty property still has an address, as a host's store gives one.
  static const uint8_t kNothing = 0;
  return found->second.bytes.empty() ? &kNothing : found->second.bytes.data();
}

// One instance with its ports connected and the state interface at hand.
class Session {
public:
  explicit Session(UridMap& map) : mFeatures({map.Feature()}) {
    mHandle = Descriptor().instantiate(&Descriptor(), 48000.0, TAVRO_LV2_BUNDLE_PATH, mFeatures.Array());
    Require(mHandle != nullptr, "the plug-in is instantiated");
    mState = static_cast<const LV2_State_Interface*>(Descriptor().extension_data(LV2_STATE__interface));
    Require(mState != nullptr, "the plug-in has the state interface");
    // Ports 0 to 21 are the controls, 22 and 23 the inputs, 24 and 25 the outputs. The audio ports
    // get addresses inside this object, so a Session must not move while in use.
    for (uint32_t port = 0; port < kPorts - 5; ++port) Descriptor().connect_port(mHandle, port, nullptr);
    for (uint32_t c = 0; c < 2; ++c) {
      Descriptor().connect_port(mHandle, kPorts - 5 + c, mIn[c]);
      Descriptor().connect_port(mHandle, kPorts - 3 + c, mOut[c]);
    }
    mIn[0][0] = 1.f;
  }
  ~Session() { Descriptor().cleanup(mHandle); }

  Store Save() {
    Store store;
    Require(mState->save(mHandle, StoreProperty, &store, LV2_STATE_IS_POD, mFeatures.Array()) == LV2_STATE_SUCCESS,
            "the state is saved");
    return store;
  }
  LV2_State_Status Restore(Store& store) {
    return mState->restore(mHandle, RetrieveProperty, &store, LV2_STATE_IS_POD, mFeatures.Array());
  }
  void RunChecked() {
    Descriptor().activate(mHandle);
    Descriptor().run(mHandle, kFrames);
    for (const auto& channel : mOut) {
      for (float sample : channel) Require(std::isfinite(sample), "the output is finite");
    }
    Descriptor().deactivate(mHandle);
  }

private:
  Features mFeatures;
  LV2_Handle mHandle = nullptr;
  const LV2_State_Interface* mState = nullptr;
  float mIn[2][kFrames] = {};
  float mOut[2][kFrames] = {};
};

bool SameStore(const Store& a, const Store& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, property] : a) {
    // With equal sizes, finding each key of a in b proves that b has no extra ones.
    const auto found = b.find(key);
    if (found == b.end() || found->second.bytes != property.bytes || found->second.type != property.type) return false;
  }
  return true;
}

}  // namespace

int FuzzLv2StateRestore(const uint8_t* data, std::size_t size) {
  static UridMap map;
  if (!data) {
    Descriptor();
    return 0;
  }
  const uint8_t choice = size > 0 ? data[0] : 0;
  const uint32_t key = map.Map((choice & 1) ? "urn:elsewhere#state" : "urn:veskaro:tavro-delay#state");
  // Bits 1 and 2 choose the type: a first byte of 5 has bit 0 set, giving the foreign key, and (5
  // >> 1) & 3 = 2, giving the third type. An empty input acts as 0, with an empty value.
  const uint32_t types[] = {map.Map(LV2_ATOM__Chunk), map.Map(LV2_ATOM__String), 0xfffffff0u, map.Map(LV2_ATOM__Chunk)};
  Store offered;
  offered[key] = Property{{data + (size > 0 ? 1 : 0), data + size}, types[(choice >> 1) & 3]};

  Session session(map);
  const Store before = session.Save();
  if (session.Restore(offered) == LV2_STATE_SUCCESS) {
    Store restored = session.Save();
    // A fresh instance shows that the saved bytes alone carry the state, with nothing left over
    // from the first.
    Session again(map);
    Require(again.Restore(restored) == LV2_STATE_SUCCESS, "a restored state restores again");
    Require(SameStore(again.Save(), restored), "a restored state saves the same bytes again");
  } else {
    Require(SameStore(session.Save(), before), "a refused state changes nothing");
  }
  session.RunChecked();
  return 0;
}

}  // namespace lv2test
