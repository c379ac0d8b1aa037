// The effect this library carries, for every format's adapter (core/IEffectFactory.h).

#include <memory>

#include "core/IEffectFactory.h"
#include "core/IFourCC.h"
#include "core/IPlugBase.h"
#include "effect/TavroDelay.h"
#include "effect/TavroDelayModel.h"
#include "effect/TavroDelayParams.h"

namespace {

// kNumParams closes the parameter enumeration, so a parameter added before it raises the count
// given here; DeclareTavroDelayParameters expects that many blank records.
constexpr IPlugIdentity kIdentity{
  "Tavro Delay", "", "Veskaro", IFourCC("VorD"), IFourCC("Vora"), 0x10000, "2-2",
  kNumParams, 128};

}  // namespace

const IPlugIdentity& EffectIdentity() noexcept { return kIdentity; }

std::unique_ptr<IPlugEffect> CreateEffect(IPlugBase& plug) { return std::make_unique<TavroDelay>(plug); }

// Gives the editor side without an engine: its ProcessBlock fills the outputs with zeros.
std::unique_ptr<IPlugEffect> CreateEffectModel(IPlugBase& plug) {
  return std::make_unique<TavroDelayModel>(plug);
}
