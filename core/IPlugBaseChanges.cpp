// The plugin base's processing of a host call with parameter changes inside it.

#include <algorithm>

#include "core/IPlugBase.h"

void IPlugBase::ProcessWithChanges(double** inputs, double** outputs, int frames,
                                   const IParameterChange* changes, int changeCount) {
  frames = std::clamp(frames, 0, mBlockSize);
  int done = 0;
  auto processUpTo = [&](int end) {
    if (end <= done) return;
    for (std::size_t c = 0; c < mInputSlice.size(); ++c) mInputSlice[c] = inputs[c] + done;
    for (std::size_t c = 0; c < mOutputSlice.size(); ++c) mOutputSlice[c] = outputs[c] + done;
    ProcessBlock(mInputSlice.data(), mOutputSlice.data(), end - done);
    done = end;
  };
  for (int i = 0; changes && i < changeCount; ++i) {
    const IParameterChange& change = changes[i];
    if (!Parameter(change.index)) continue;
    // A change never takes effect before one the host delivered ahead of it, nor after the call.
    processUpTo(std::clamp(static_cast<int>(change.offset), done, frames));
    ApplyHostValue(change.index, change.value, change.scale);
  }
  processUpTo(frames);
}
