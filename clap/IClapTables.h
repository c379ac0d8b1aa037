#pragma once

#include "clap/ClapAbi.h"

// The extension tables the plug-in record answers for, one of each for every instance: each entry
// recovers the object from the record (a null record or object gives the interface's refusal)
// and forwards to the adapter. Every entry of every table is filled, as hosts require.

const clap_plugin_audio_ports& ClapAudioPortsTable() noexcept;
const clap_plugin_params& ClapParamsTable() noexcept;
const clap_plugin_state& ClapStateTable() noexcept;
const clap_plugin_latency& ClapLatencyTable() noexcept;
const clap_plugin_tail& ClapTailTable() noexcept;
const clap_plugin_preset_load& ClapPresetLoadTable() noexcept;
const clap_plugin_gui& ClapGuiTable() noexcept;
const clap_plugin_timer_support& ClapTimerTable() noexcept;
const clap_plugin_posix_fd_support& ClapDescriptorTable() noexcept;
