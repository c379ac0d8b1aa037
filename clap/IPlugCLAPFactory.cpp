/*
 * Builds the adapter, then the effect against it, then the presets.
 */
#include "clap/IPlugCLAPFactory.h"

#include <memory>

#include "clap/IPlugCLAP.h"
#include "core/IEffectFactory.h"

IPlugCLAP* CreateClapPlugin(const clap_host* host, const clap_plugin_descriptor* descriptor) {
  auto plug = std::make_unique<IPlugCLAP>(host, descriptor, EffectIdentity());
  plug->AttachEffect(CreateEffect(*plug));
  plug->FillPresets("Empty", plug->PresetCount());
  // Until here a throw frees the adapter; now the caller owns it.
  return plug.release();
}
