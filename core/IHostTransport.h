#pragma once

/// What the host says of its transport for one processing call. The adapter fills it in once per
/// host call, from whatever record its format gives, before the call's audio is processed; every
/// slice of that call sees the same values.
struct IHostTransport {
  double tempo = 0.0;        ///< beats per minute; meaningful only while tempoValid
  bool tempoValid = false;   ///< the host vouches for the tempo
};
