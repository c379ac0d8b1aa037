#pragma once

#include "clap/ClapAbi.h"

class IPlugCLAP;

/// Builds the plug-in object of this library for a host record: the CLAP adapter made with the
/// library's effect identity, carrying the effect (core/IEffectFactory.h), its free program slots
/// filled as the other formats fill them. The host is not called. May throw std::bad_alloc.
IPlugCLAP* CreateClapPlugin(const clap_host* host, const clap_plugin_descriptor* descriptor);
