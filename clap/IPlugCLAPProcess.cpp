// Processing: the host's call read as spans between its transport events, each span processed in
// slices of the block size with the parameter changes that fall into it, the 32- or 64-bit host
// buffers converted through the adapter's own scratch; and the flush that applies changes while
// nothing is processed.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "clap/IPlugCLAP.h"
#include "core/IHostSample.h"

namespace {

// The host's buffers receive no infinity, no NaN and no subnormal number (ToHostSample for the
// 32-bit ones): hosts and validators check every output sample.
double ToClapDouble(double sample) noexcept {
  if (std::isnan(sample)) return 0.0;
  if (std::fabs(sample) < DBL_MIN) return 0.0;
  return std::clamp(sample, -DBL_MAX, DBL_MAX);
}

// The event at header, copied whole into a record of its own: host lists need not align events.
template <typename Event>
bool CopyEvent(const clap_event_header& header, const void* source, Event* event) noexcept {
  if (header.size < sizeof(Event)) return false;
  std::memcpy(event, source, sizeof(Event));
  return true;
}

uint32_t EventCount(const clap_input_events* events) noexcept {
  return events && events->size && events->get ? events->size(events) : 0;
}

// The header of event index, or false for a missing event or one of another space.
bool ReadHeader(const clap_input_events* events, uint32_t index, clap_event_header* header,
                const void** event) noexcept {
  const clap_event_header* source = events->get(events, index);
  if (!source) return false;
  std::memcpy(header, source, sizeof *header);
  *event = source;
  return header->space_id == CLAP_CORE_EVENT_SPACE_ID && header->size >= sizeof *header;
}

bool BufferUsable(const clap_audio_buffer* buffers, uint32_t count) noexcept {
  return buffers && count >= 1 && (buffers[0].data32 || buffers[0].data64);
}

}  // namespace

clap_process_status IPlugCLAP::Process(const clap_process* process) noexcept {
  CheckThread(ThreadRole::Audio, "process");
  IPluginLockGuard hold(Lock());
  if (!process || !mActive || mScratch.empty()) return CLAP_PROCESS_ERROR;
  if (!BufferUsable(process->audio_inputs, process->audio_inputs_count) ||
      !BufferUsable(process->audio_outputs, process->audio_outputs_count)) {
    return CLAP_PROCESS_ERROR;
  }
  mCall = process;
  PushPendingEdits(process->out_events);
  if (process->transport) TakeTransport(*process->transport);

  const uint32_t frames = process->frames_count;
  const clap_input_events* events = process->in_events;
  const uint32_t count = EventCount(events);
  bool changed = false;
  uint32_t done = 0;
  mChanges.clear();
  for (uint32_t i = 0; i < count; ++i) {
    clap_event_header header;
    const void* event;
    if (!ReadHeader(events, i, &header, &event)) continue;
    // An event beyond the call takes effect at its end.
    const uint32_t at = std::max(done, std::min(header.time, frames));
    clap_event_transport transport;
    clap_event_param_value value;
    if (header.type == CLAP_EVENT_TRANSPORT && CopyEvent(header, event, &transport)) {
      ProcessSpan(done, at);
      done = at;
      TakeTransport(transport);
    } else if (header.type == CLAP_EVENT_PARAM_VALUE && CopyEvent(header, event, &value) &&
               ParameterWithId(value.param_id)) {
      if (mChanges.size() == kChangeCapacity) {
        ProcessSpan(done, at);
        done = at;
      }
      mChanges.push_back({static_cast<int32_t>(at), static_cast<int32_t>(value.param_id), value.value,
                          IValueScale::OwnUnits});
      changed = true;
    }
  }
  ProcessSpan(done, frames);
  mCall = nullptr;
  if (changed) TellHostIfTailChanged();
  return CLAP_PROCESS_TAIL;
}

void IPlugCLAP::ProcessSpan(uint32_t from, uint32_t to) noexcept {
  const clap_audio_buffer& inputs = mCall->audio_inputs[0];
  const clap_audio_buffer& outputs = mCall->audio_outputs[0];
  const auto block = static_cast<uint32_t>(BlockSize());
  std::size_t next = 0;
  uint32_t start = from;
  do {
    const uint32_t frames = std::min(block, to - start);
    const uint32_t end = start + frames;
    // The changes of this slice, their offsets made the slice's own.
    const std::size_t first = next;
    while (next < mChanges.size() && (end == to || static_cast<uint32_t>(mChanges[next].offset) < end)) {
      mChanges[next].offset = std::max<int32_t>(0, mChanges[next].offset - static_cast<int32_t>(start));
      ++next;
    }
    ReadInputs(inputs, start, frames);
    SetHostTransport(mTransport);
    ProcessWithChanges(mInputs, mOutputs, static_cast<int>(frames), mChanges.data() + first,
                       static_cast<int>(next - first));
    WriteOutputs(outputs, start, frames);
    start = end;
  } while (start < to);
  mChanges.clear();
}

void IPlugCLAP::ReadInputs(const clap_audio_buffer& buffer, uint32_t from, uint32_t frames) noexcept {
  for (uint32_t channel = 0; channel < 2; ++channel) {
    double* scratch = mInputs[channel];
    const bool present = channel < buffer.channel_count;
    const double* wide = present && buffer.data64 ? buffer.data64[channel] : nullptr;
    const float* narrow = present && buffer.data32 ? buffer.data32[channel] : nullptr;
    if (wide) {
      std::copy(wide + from, wide + from + frames, scratch);
    } else if (narrow) {
      std::copy(narrow + from, narrow + from + frames, scratch);
    } else {
      std::fill(scratch, scratch + frames, 0.0);
    }
  }
}

void IPlugCLAP::WriteOutputs(const clap_audio_buffer& buffer, uint32_t from, uint32_t frames) noexcept {
  const uint32_t channels = std::min<uint32_t>(2, buffer.channel_count);
  for (uint32_t channel = 0; channel < channels; ++channel) {
    const double* samples = mOutputs[channel];
    double* wide = buffer.data64 ? buffer.data64[channel] : nullptr;
    float* narrow = buffer.data32 ? buffer.data32[channel] : nullptr;
    if (wide) {
      std::transform(samples, samples + frames, wide + from, ToClapDouble);
    } else if (narrow) {
      std::transform(samples, samples + frames, narrow + from, ToHostSample);
    }
  }
  // Every output channel was written sample by sample: none is promised constant.
  mCall->audio_outputs[0].constant_mask = 0;
}

void IPlugCLAP::TakeTransport(const clap_event_transport& transport) noexcept {
  // Without a tempo the last one the host gave stays in effect (120 BPM in the effect before any).
  if (!(transport.flags & CLAP_TRANSPORT_HAS_TEMPO)) return;
  if (!std::isfinite(transport.tempo) || transport.tempo <= 0.0) return;
  mTransport = IHostTransport{transport.tempo, true};
}

void IPlugCLAP::TellHostIfTailChanged() noexcept {
  const uint32_t tail = TailSamples();
  if (tail == mReportedTail) return;
  mReportedTail = tail;
  if (mHostTail && mHostTail->changed) mHostTail->changed(mHost);
}

void IPlugCLAP::Flush(const clap_input_events* in, const clap_output_events* out) noexcept {
  CheckThread(mActive ? ThreadRole::Audio : ThreadRole::Main, "params.flush");
  IPluginLockGuard hold(Lock());
  const uint32_t count = EventCount(in);
  bool changed = false;
  for (uint32_t i = 0; i < count; ++i) {
    clap_event_header header;
    const void* event;
    clap_event_param_value value;
    if (!ReadHeader(in, i, &header, &event)) continue;
    if (header.type != CLAP_EVENT_PARAM_VALUE || !CopyEvent(header, event, &value)) continue;
    if (!ParameterWithId(value.param_id)) continue;
    changed = ApplyHostValue(static_cast<int>(value.param_id), value.value, IValueScale::OwnUnits) || changed;
  }
  // The tail may be announced from the audio thread only, which a flush runs on while active.
  if (changed && mActive) TellHostIfTailChanged();
  PushPendingEdits(out);
}
