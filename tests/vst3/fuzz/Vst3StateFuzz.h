#pragma once

#include <cstddef>
#include <cstdint>

/// The state a host hands back to the VST 3 bundle, as any bytes: through IComponent::setState and
/// IEditController::setComponentState of a fresh instance of the built module, read whole, in
/// pieces, or from a stream that fails partway. A refused state leaves the saved state as it was,
/// byte for byte; an accepted one saves, and restores into another instance, the same bytes again.
/// Aborts on a violation (the fuzzer's finding). A null input only loads the module.
int FuzzVst3State(const uint8_t* data, std::size_t size);
