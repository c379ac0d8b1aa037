#pragma once

#include <cstddef>
#include <ctime>

/// Diagnostic traces. ITRACE(fmt, ...) takes a printf-style pattern and writes one line naming the
/// calling operation with its class, e.g. "IPlugBase::LegalIO: 2:2:legal". It compiles to nothing
/// unless TAVRO_TRACE is defined (debug builds define it); the pattern is still checked against its
/// arguments in every build, and the arguments are never evaluated without TAVRO_TRACE.
#if defined(TAVRO_TRACE)
#define ITRACE(...) ::ITraceWrite(__PRETTY_FUNCTION__, __VA_ARGS__)
#else
#define ITRACE(...)                    \
  do {                                 \
    if (false) ::ITraceCheck(__VA_ARGS__); \
  } while (false)
#endif

// Patterns are checked as the C library in use formats them: the GNU rules with g++ (also for
// the Windows builds, whose C++ library formats by them), and clang's printf rules, which are its
// name for the same.
#if defined(__clang__)
#define ITRACE_PATTERN(pattern, first) __attribute__((format(printf, pattern, first)))
#else
#define ITRACE_PATTERN(pattern, first) __attribute__((format(gnu_printf, pattern, first)))
#endif

/// Receives each finished trace line (without a line end). The default sink writes to stderr.
using ITraceSink = void (*)(const char* line);

/// Replaces the trace sink; null restores the default. Any thread.
void SetTraceSink(ITraceSink sink) noexcept;

/// Formats one trace line: the operation's "Class::Operation" taken from a compiler function
/// signature such as "bool IPlugBase::LegalIO(int, int) const", a colon and a space, then the
/// message. Any thread; lines longer than 1023 bytes are cut.
void ITraceWrite(const char* function, const char* format, ...) noexcept ITRACE_PATTERN(2, 3);

/// Only checks the pattern against its arguments at compile time; never called at run time.
inline void ITraceCheck(const char*, ...) noexcept ITRACE_PATTERN(1, 2);
inline void ITraceCheck(const char*, ...) noexcept {}

/// Writes "Class::Operation" of a compiler function signature into out (size bytes, always ends
/// with a zero). A text without a parameter list is copied as it stands.
void ITraceOperationName(const char* function, char* out, std::size_t size) noexcept;

/// Offset of local time from universal time in minutes, from the two broken-down forms of one
/// instant. Days of the year that differ by one count one day; a difference above one (the turn of
/// the year seen from the other side) counts as minus one day, below minus one as plus one day.
int ITraceUtcOffsetMinutes(const std::tm& local, const std::tm& universal) noexcept;

/// A formatted instant, for traces.
struct ITraceTimeText {
  char text[64];
};

/// The local time of instant "when" as "YYYYmmdd HH:MM " followed by the offset from universal
/// time, "+hhmm" or "-hhmm" (empty when the C library cannot break the instant down). Not safe
/// against other threads using the C library's localtime or gmtime at the same moment.
ITraceTimeText ITraceTimeStamp(std::time_t when) noexcept;
