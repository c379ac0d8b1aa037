#pragma once
// The CLAP state reader fuzzed through the built module, as a host loads a project: any bytes,
// through a stream that gives them in pieces of a size the input chooses, into an instance with
// state of its own. A load that fails must leave that state as it was; one that succeeds must
// save what it loaded, and load that again. Returns 0; a broken promise aborts.

#include <cstddef>
#include <cstdint>

int FuzzClapState(const uint8_t* data, std::size_t size);
