#pragma once

#include "PluginFacts.h"
#include "Vst2Instance.h"

/// What `info` shows of a VST 2 effect: vendor, product, unique ID and versions, the effect
/// record's fields with its flags by name, the speaker arrangements when the effect tells them,
/// and its answers to the effCanDo questions hosts commonly ask.
PluginFacts DescribeEffect(Vst2Instance& plugin);
