#include "core/ITrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
constexpr std::size_t kLineSize = 1024;

void WriteToStandardError(const char* line) { std::fprintf(stderr, "%s\n", line); }

std::atomic<ITraceSink> gSink{nullptr};
}  // namespace

void SetTraceSink(ITraceSink sink) noexcept { gSink.store(sink); }

void ITraceOperationName(const char* function, char* out, std::size_t size) noexcept {
  if (size == 0) return;
  out[0] = '\0';
  if (!function) return;
  const char* end = std::strchr(function, '(');
  if (!end) end = function + std::strlen(function);
  // The operation's qualified name runs back from the parameter list to the space after the
  // return type (constructors and destructors have none).
  const char* begin = end;
  while (begin > function && begin[-1] != ' ') --begin;
  std::size_t length = static_cast<std::size_t>(end - begin);
  if (length >= size) length = size - 1;
  std::memcpy(out, begin, length);
  out[length] = '\0';
}

void ITraceWrite(const char* function, const char* format, ...) noexcept {
  char line[kLineSize];
  ITraceOperationName(function, line, sizeof line);
  std::size_t used = std::strlen(line);
  if (used + 2 < sizeof line) {
    line[used++] = ':';
    line[used++] = ' ';
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line + used, sizeof line - used, format, arguments);
    va_end(arguments);
  }
  ITraceSink sink = gSink.load();
  (sink ? sink : WriteToStandardError)(line);
}

int ITraceUtcOffsetMinutes(const std::tm& local, const std::tm& universal) noexcept {
  int minutes = (local.tm_hour * 60 + local.tm_min) - (universal.tm_hour * 60 + universal.tm_min);
  int days = local.tm_yday - universal.tm_yday;
  if (days > 1) days = -1;   // local time still in the old year, universal time in the new one
  if (days < -1) days = 1;   // local time already in the new year
  return minutes + 1440 * days;
}

ITraceTimeText ITraceTimeStamp(std::time_t when) noexcept {
  ITraceTimeText result{};
  // The plugin's construction is serialised by the entry point's lock, the only caller; the
  // broken-down times are copied at once out of the C library's shared storage.
  const std::tm* localShared = std::localtime(&when);
  if (!localShared) return result;
  const std::tm local = *localShared;
  const std::tm* universalShared = std::gmtime(&when);
  if (!universalShared) return result;
  const std::tm universal = *universalShared;

  char date[32];
  if (std::strftime(date, sizeof date, "%Y%m%d %H:%M ", &local) == 0) return result;
  const int offset = ITraceUtcOffsetMinutes(local, universal);
  const int magnitude = offset < 0 ? -offset : offset;
  std::snprintf(result.text, sizeof result.text, "%s%c%02d%02d", date, offset >= 0 ? '+' : '-',
                magnitude / 60, magnitude % 60);
  return result;
}
