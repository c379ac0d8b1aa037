/*
 * Makes the adapter, then the effect from it, and hands the caller ownership.
 */
#include "vst/IPlugFactory.h"

#include <memory>

#include "core/IEffectFactory.h"
#include "vst/IPlugVST.h"

IPlugVST* CreatePlugin(audioMasterCallback host) {
  auto plug = std::make_unique<IPlugVST>(host, EffectIdentity());
  plug->AttachEffect(CreateEffect(*plug));
  return plug.release();
}
