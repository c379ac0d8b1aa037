#pragma once
// What must hold after any sequence of host requests, however hostile. A broken rule ends the
// process (abort), which libFuzzer reports as a crash with the input that caused it, and which
// fails the regression test that replays saved inputs.

#include "HostedEffect.h"

/// A fresh host with an opened instance of the plug-in: what every input starts from.
struct FuzzedInstance {
  FuzzedInstance();
  TestHost host;
  HostedEffect effect{host};
};

/// Ends the process with the rule's text unless holds is true.
void FuzzRequire(bool holds, const char* rule);

/// Every parameter reads back as a normalised value in 0..1, its texts are terminated within the
/// adapter's bounds, and the program chunk holds one finite value per parameter.
void RequireSaneParameters(HostedEffect& effect);

/// The state the instance hands out restores into itself exactly: its bank chunk and then its
/// program chunk are accepted and come back byte for byte. A state that does not survive this
/// would be lost or damaged the next time a host saves and reopens its project.
void RequireStableState(HostedEffect& effect);
