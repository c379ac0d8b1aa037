#pragma once

/// The URIs that name this plug-in, its user interface and its saved state in LV2 hosts. They are
/// stored in every session and preset that uses the plug-in: they never change.
namespace lv2uri {

inline constexpr const char* kPlugin = "urn:veskaro:tavro-delay";
inline constexpr const char* kProject = "urn:veskaro:tavro-delay#project";
inline constexpr const char* kUserInterface = "urn:veskaro:tavro-delay#ui";
/// The state property that carries the versioned state blob (core/IStateBlob.h).
inline constexpr const char* kStateBlob = "urn:veskaro:tavro-delay#state";
/// Factory preset n (1-based, in slot order) is kPresetPrefix followed by n.
inline constexpr const char* kPresetPrefix = "urn:veskaro:tavro-delay#preset-";

/// The files of the bundle, relative to its folder.
inline constexpr const char* kDspBinary = "TavroDelay.so";
inline constexpr const char* kUiBinary = "TavroDelayUI.so";
inline constexpr const char* kPluginDescription = "TavroDelay.ttl";
inline constexpr const char* kPresetDescription = "presets.ttl";

}  // namespace lv2uri
