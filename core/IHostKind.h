#pragma once

#include <cstdint>

/// The kind of host, found once from the host's product text. The values are fixed (6, 10, 11 and
/// 19 are never produced).
enum class IHostKind : int32_t {
  NotIdentified = -1,
  UnrecognisedHost = 0,
  Reaper = 1,
  ProTools = 2,
  Cubase = 3,
  Nuendo = 4,
  Cakewalk = 5,
  Fruity = 7,
  Samplitude = 8,
  Live = 9,
  Melodyne = 12,
  VstManLib = 13,
  AuLab = 14,
  Forte = 15,
  Chainer = 16,
  Audition = 17,
  Orion = 18,
  SawStudio = 20,
  Logic = 21,
  GarageBand = 22,
  Digital = 23,
  Standalone = 24,
  AudioMulch = 25,
  Presonus = 26,
  Vst3PluginTestHost = 27,
  Ardour = 28,
  Renoise = 29,
  OpenMpt = 30,
};
