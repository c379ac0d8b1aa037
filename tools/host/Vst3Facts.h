#pragma once

#include "PluginFacts.h"
#include "Vst3Instance.h"

/// What `info` shows of a VST 3 plug-in: the factory's vendor, the class's ID, category, version
/// and sub-categories, the main buses, latency and tail, the sample sizes it processes and the
/// interfaces its component offers; and, as its own section, every parameter's default as the
/// plug-in displays it.
PluginFacts DescribeVst3Plugin(Vst3Instance& plugin);
