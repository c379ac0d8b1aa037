#pragma once

#include "clap/ClapAbi.h"

/// The library's entry record, exported with C linkage under the interface's name: init and deinit
/// counted (a host may nest them), the plug-in factory with the one descriptor. init and deinit run
/// on any thread, one at a time; the factory's functions on any thread.
extern "C" {
CLAP_EXPORT extern const clap_plugin_entry clap_entry;
}
