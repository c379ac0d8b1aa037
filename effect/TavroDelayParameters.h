#pragma once

class IPlugBase;

/// Declares the effect's 22 parameters in index order on a plugin base built with 22 blank
/// records, then adds the display texts of "Tempo sync delay time", "Pan mode" and "Filter mode"
/// in their orders. Construction only.
void DeclareTavroDelayParameters(IPlugBase& plug);

/// Fills the bank: "Init" (the defaults), the six named presets, then "-" (the defaults) for every
/// slot still free. Construction only, while every parameter holds its default.
void MakeFactoryPresets(IPlugBase& plug);
