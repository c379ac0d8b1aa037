#pragma once

#include "core/IHostKind.h"

/// Classifies a host by the first known name found anywhere in its product text, compared without
/// regard to case; a null, empty or unmatched text gives IHostKind::UnrecognisedHost.
IHostKind HostKindFromName(const char* productText) noexcept;
