#pragma once

#include <memory>

#include "core/IPlugEffect.h"

class IPlugBase;
struct IPlugIdentity;

// The one effect a plug-in library carries. Declared here, defined by the effect's own layer, so
// that every format's adapter builds the same effect without knowing it: the adapter makes its
// plugin base with EffectIdentity(), then attaches CreateEffect's object to it.

/// The effect's identity: names, codes, version, channels, parameter and preset counts.
const IPlugIdentity& EffectIdentity() noexcept;

/// The effect, built on plug (made with EffectIdentity(), not yet attached to any effect): declares
/// its parameters, lays out its editor, fills its factory presets. Construction only; may throw
/// std::bad_alloc.
std::unique_ptr<IPlugEffect> CreateEffect(IPlugBase& plug);

/// The effect's editor side alone, for a format whose editor runs apart from the audio (a
/// controller of its own, a user-interface module): the same parameters, presets, editor and
/// greying as CreateEffect gives, without the engine, which it never processes with. Construction
/// only; may throw std::bad_alloc.
std::unique_ptr<IPlugEffect> CreateEffectModel(IPlugBase& plug);
