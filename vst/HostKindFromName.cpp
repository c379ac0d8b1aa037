#include "vst/HostKindFromName.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

struct HostName {
  const char* text;
  IHostKind kind;
};

// Searched in this order: a text naming two hosts takes the first of them ("live" before "logic").
constexpr HostName kHostNames[] = {
    {"cubase", IHostKind::Cubase},
    {"reaper", IHostKind::Reaper},
    {"nuendo", IHostKind::Nuendo},
    {"cakewalk", IHostKind::Cakewalk},
    {"samplitude", IHostKind::Samplitude},
    {"fruity", IHostKind::Fruity},
    {"live", IHostKind::Live},
    {"melodyne", IHostKind::Melodyne},
    {"vstmanlib", IHostKind::VstManLib},
    {"aulab", IHostKind::AuLab},
    {"garageband", IHostKind::GarageBand},
    {"forte", IHostKind::Forte},
    {"chainer", IHostKind::Chainer},
    {"audition", IHostKind::Audition},
    {"orion", IHostKind::Orion},
    {"sawstudio", IHostKind::SawStudio},
    {"logic", IHostKind::Logic},
    {"digital", IHostKind::Digital},
    {"audiomulch", IHostKind::AudioMulch},
    {"presonus", IHostKind::Presonus},
    {"vst3plugintesthost", IHostKind::Vst3PluginTestHost},
    {"protools", IHostKind::ProTools},
    {"ardour", IHostKind::Ardour},
    {"openmpt", IHostKind::OpenMpt},
    {"renoise", IHostKind::Renoise},
    {"standalone", IHostKind::Standalone},
};

// The host's product text is bounded by the interface's product length; a longer text is read up to
// this many characters.
constexpr std::size_t kProductTextLimit = 256;

}  // namespace

IHostKind HostKindFromName(const char* productText) noexcept {
  if (!productText) return IHostKind::UnrecognisedHost;
  char lower[kProductTextLimit];
  const std::size_t length = strnlen(productText, kProductTextLimit);
  std::transform(productText, productText + length, lower,
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  const std::string_view text(lower, length);
  for (const HostName& name : kHostNames) {
    if (text.find(name.text) != std::string_view::npos) return name.kind;
  }
  return IHostKind::UnrecognisedHost;
}
