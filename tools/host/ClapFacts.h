#pragma once

#include "ClapInstance.h"
#include "PluginFacts.h"

/// What `info` shows of a CLAP plug-in: its descriptor (id, vendor, version, features), the main
/// audio ports, latency and tail, the parameters' ids, ranges and defaults (in JSON), and which of
/// the extensions hosts commonly ask for it offers.
PluginFacts DescribeClapPlugin(ClapInstance& plugin);
