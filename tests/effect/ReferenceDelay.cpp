/*
 * Evaluates the stereo delay one sample at a time, as a yardstick for the engine's output. The
 * constructor allocates both lines and sets the delays; each Step then moves the delays toward
 * their targets, reads the lines, sends the wet pair through rotation, filters, drive and bound,
 * and writes it back mixed with the input. State carries over from call to call, so samples must
 * arrive in order, with Set between them. Regrouping an expression can change its last bit and
 * break the exact comparison.
 */
#include "ReferenceDelay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "effect/EngineMath.h"
#include "effect/FeedbackBound.h"

namespace enginetest {
namespace {

const double PI = 2.0 * std::acos(0.0);

// The outer remainder brings exact negative multiples back to 0: with n = 10, k = -1 gives 9 and k
// = -10 gives 0, not 10.
int wrap(int k, int n) { return k >= 0 ? k % n : (n + k % n) % n; }

// The C library's functions in its extended precision, rounded once: nearly always the correctly
// rounded value, on every target. (The 32-bit Windows library's double routines are less exact
// than the engine's own; measured against them, a difference in the last place of a delay now and
// then rounds the read's 32-bit fraction the other way, and the comparison would measure that
// library rather than the engine.)
double CSin(double x) { return static_cast<double>(std::sin(static_cast<long double>(x))); }
double CCos(double x) { return static_cast<double>(std::cos(static_cast<long double>(x))); }
double CPow(double x, double y) {
  return static_cast<double>(std::pow(static_cast<long double>(x), static_cast<long double>(y)));
}

}  // namespace

const ReferenceMath kCLibraryMath = {CSin, CCos, CPow};
const ReferenceMath kEngineMath = {Sine, Cosine, Power};

// A repeated or out-of-range kind changes nothing, even in mid-fade. A new kind in mid-fade
// restarts the fade from the kind that was coming in; the one going out stops at once and keeps
// its state, since only a finished fade clears it.
void ReferenceFilters::SwitchTo(int kind) {
  if (kind == current || kind < 0 || kind > 3) return;
  previous = current;
  current = kind;
  fading = true;
  fade = 0;
}

double ReferenceFilters::Run(int kind, Channel& c, double x, bool highPass, double dt,
                             double cutoff) const {
  // The coefficient reaches its cap of 1 when the frequency is a sixth of the sample rate: 7350 Hz
  // at 44.1 kHz, a cutoff of about 0.919. The high output h is taken before either state moves.
  if (kind == 3) {
    double f = math.sin(((cutoff * 8000) * PI) * dt) * 2;
    if (f < 0) f = 0;
    if (f > 1) f = 1;
    const double h = x * 0.9 - (c.s[0] + c.s[1]);
    c.s[0] = h * f + c.s[0];
    c.s[1] = c.s[0] * f + c.s[1];
    return highPass ? h : c.s[1];
  }
  // Scaling by dt * 44100 keeps the response about the same at other rates: cutoff 0.6 gives g =
  // 0.6 at 44.1 kHz and 0.3 at 88.2 kHz. At g = 1 a stage passes its input straight through.
  double g = dt * 44100 * cutoff;
  if (g > 1) g = 1;
  const int stages = kind == 0 ? 1 : kind == 1 ? 2 : 4;
  double in = x;
  for (int i = 0; i < stages; ++i) in = c.s[i] = (in - c.s[i]) * g + c.s[i];
  return highPass ? x - in : in;
}

void ReferenceFilters::Process(double& left, double& right, bool highPass, double dt,
                               double cutoff) {
  if (!fading) {
    left = Run(current, state[current][0], left, highPass, dt, cutoff);
    right = Run(current, state[current][1], right, highPass, dt, cutoff);
    return;
  }
  // Each sample adds dt * 100, so a fade lasts 10 ms, about 441 samples at 44.1 kHz.
  fade = dt * 100 + fade;
  if (fade >= 1) {
    fading = false;
    fade = 1;
    // Cleared before the old kind runs once more below at weight 0, so its state keeps the trace
    // of this one sample. Clearing after that run would change how a later switch back starts.
    state[previous][0] = state[previous][1] = Channel{};
  }
  const double xl = left, xr = right;
  left = 0;
  right = 0;
  double ol = Run(previous, state[previous][0], xl, highPass, dt, cutoff);
  double orr = Run(previous, state[previous][1], xr, highPass, dt, cutoff);
  left = (1 - fade) * ol + left;
  right = (1 - fade) * orr + right;
  ol = Run(current, state[current][0], xl, highPass, dt, cutoff);
  orr = Run(current, state[current][1], xr, highPass, dt, cutoff);
  left = fade * ol + left;
  right = fade * orr + right;
}

ReferenceDelay::ReferenceDelay(const ReferenceMath& referenceMath, const std::vector<double>& values,
                               double sampleRate, std::function<double()> hostTempo,
                               uint64_t driftStart)
    : math(referenceMath), p(values), rate(sampleRate), dt(1.0 / sampleRate),
      tempo(std::move(hostTempo)), random(XorShiftAdvance(kXorShiftSeed, driftStart)),
      lowPass(referenceMath), highPass(referenceMath), drive(referenceMath) {
  for (double n = 0; n < 10 * rate; n += 1) {
    lineL.push_back(0);
    lineR.push_back(0);
  }
  lowPass.SwitchTo(static_cast<int>(p[13]));
  highPass.SwitchTo(static_cast<int>(p[13]));
  Targets(dL, dR);
}

void ReferenceDelay::Set(int index, double value) {
  p[index] = value;
  if (index == 13) {
    lowPass.SwitchTo(static_cast<int>(value));
    highPass.SwitchTo(static_cast<int>(value));
  }
}

// Uses the phase and drift position left by the previous Step. Every call counts as one tempo
// request, even when the time is not synced.
double ReferenceDelay::TargetSeconds() {
  double bpm = tempo();
  ++mTempoRequests;
  if (!(bpm >= 1.0) || !std::isfinite(bpm)) bpm = 120.0;  // no usable tempo
  const double b = 60 / bpm;
  double t;
  switch (static_cast<int>(p[5])) {
    case 0: t = p[0]; break;
    case 1: t = b * 4; break;
    case 2: t = b * 3; break;
    case 3: t = b + b; break;
    case 4: t = (b * 4) / 3; break;
    case 5: t = (b * 3) * 0.5; break;
    case 6: t = b; break;
    case 7: t = (b + b) / 3; break;
    case 8: t = (b * 3) * 0.25; break;
    case 9: t = b * 0.5; break;
    case 10: t = b / 3; break;
    case 11: t = (b * 3) * 0.125; break;
    case 12: t = b * 0.25; break;
    case 13: t = b / 6; break;
    case 14: t = (b * 3) * 0.0625; break;
    case 15: t = b * 0.125; break;
    case 16: t = b / 12; break;
    case 17: t = (b * 3) * 0.03125; break;
    case 18: t = b * 0.0625; break;
    default: t = b / 24; break;
  }
  // Modulation bends the exponent: 0.5 s at depth 0.3 swings between 0.5^1.3 = 0.41 s and 0.5^0.7
  // = 0.62 s. A time of exactly 1 s does not move.
  if (p[1] != 0) t = math.pow(t, math.sin((phase + phase) * PI) * p[1] + 1);
  if (p[3] != 0) t = math.pow(t, math.sin(driftPosition) * p[3] + 1);
  return t;
}

// Gives fractional delays in samples. For t = 0.0625 s and an offset of 0.5, h is 0.25: left gets
// 0.03125 s and right 0.125 s.
void ReferenceDelay::Targets(double& left, double& right) {
  const double t = TargetSeconds();
  const double h = p[7] * 0.5;
  left = math.pow(t, h + 1) * rate;
  right = math.pow(t, 1 - h) * rate;
}

// Cubic interpolation through four neighbours: w = 10 and d = 2.25 give position 7.75, so slots 6
// to 9 are read with fraction 0.75. The arithmetic stays in 32-bit floats because wider types
// would round differently.
double ReferenceDelay::Read(const std::vector<double>& line, double d) const {
  const int n = static_cast<int>(line.size());
  const double pos = w - d;
  const double f = std::floor(pos), c = std::ceil(pos), x = pos - f;
  const float ym1 = static_cast<float>(line[wrap(static_cast<int>(f - 1), n)]);
  const float y0 = static_cast<float>(line[wrap(static_cast<int>(f), n)]);
  const float y1 = static_cast<float>(line[wrap(static_cast<int>(c), n)]);
  const float y2 = static_cast<float>(line[wrap(static_cast<int>(c + 1), n)]);
  const float xf = static_cast<float>(x);
  const float c1 = (y1 - ym1) * 0.5f;
  const float c2 = ((ym1 - y0 * 2.5f) + (y1 + y1)) - y2 * 0.5f;
  const float c3 = (y0 - y1) * 1.5f + (y2 - ym1) * 0.5f;
  return ((c3 * xf + c2) * xf + c1) * xf + y0;
}

// Each pass blends x with sin(x * x) / x, weighted by the shaped values of both channels. Left
// uses the right value of the previous pass or sample, right uses the left value of this pass, so
// their order matters. The low-pass state also runs on from pass to pass.
void ReferenceDrive::Step(double& wetL, double& wetR, double D, double M, double cutoff,
                          int passes, double dt) {
  if (!(D > 0)) return;
  for (int pass = 0; pass < passes; ++pass) {
    const double xL = D * wetL;
    const double yL = xL == 0 ? 0 : math.sin(xL * xL) / xL;
    const double mL = std::fabs(memory + yL) * 0.5 * M;
    wetL = ((1 - mL) * xL + mL * yL) / D;
    const double xR = D * wetR;
    const double yR = xR == 0 ? 0 : math.sin(xR * xR) / xR;
    memory = yR;
    const double mR = std::fabs(yR + yL) * 0.5 * M;
    wetR = ((1 - mR) * xR + mR * yR) / D;
    double g = dt * 44100 * cutoff;
    if (g > 1) g = 1;
    s1L = (wetL - s1L) * g + s1L;
    wetL = s2L = (s1L - s2L) * g + s2L;
    s1R = (wetR - s1R) * g + s1R;
    wetR = s2R = (s1R - s2R) * g + s2R;
  }
}

void ReferenceDelay::Step(double inL, double inR, double& outL, double& outR) {
  // 0. first sample: snap
  if (!initialised) {
    // Repeats the constructor's evaluation so that values set since then count too; it adds one
    // more tempo request.
    Targets(dL, dR);
    initialised = true;
  }
  // 1. inputs beyond the float range are silence
  if (!(std::fabs(inL) <= std::numeric_limits<float>::max())) inL = 0;
  // The negated comparison also catches NaN, which would otherwise circulate through the feedback.
  if (!(std::fabs(inR) <= std::numeric_limits<float>::max())) inR = 0;
  // 2. pan mode
  const int requested = static_cast<int>(p[8]);
  // The new mode takes over only once the fade reaches 0, after about 10 ms; then the fade climbs
  // back. It scales what is written to the lines, so the dip is heard one delay later.
  if (panMode != requested) {
    fade = fade - dt * 100;
    if (fade <= 0) {
      fade = 0;
      panMode = requested;
    }
  } else if (fade < 1) {
    fade = dt * 100 + fade;
    if (fade > 1) fade = 1;
  }
  inAngle = ((panMode == 0 || panMode == 1 ? p[9] : 0) - inAngle) * 100 * dt + inAngle;
  circAngle = ((panMode == 2 ? p[9] : 0) - circAngle) * 100 * dt + circAngle;
  // 3. delay targets
  double targetL, targetR;
  // Must come before the LFO and drift advance below, as the targets use their values from the
  // previous sample.
  Targets(targetL, targetR);
  // 4. delay smoothing
  dL = (targetL - dL) * 10 * dt + dL;
  dR = (targetR - dR) * 10 * dt + dR;
  // 5. ducking envelope
  const double level = std::fabs(inL + inR);
  const double duckRate = level > envelope ? p[11] : p[12];
  envelope = (level - envelope) * duckRate * dt + envelope;
  // 6. LFO
  phase = p[2] * dt + phase;
  while (phase > 1) phase = phase - 1;
  // 7. drift
  const double r = static_cast<double>(XorShiftStep(random)) * (2.0 / 4294967295.0) - 1;
  const double s = p[4];
  // Random kicks drive a damped velocity, whose sum is the sine's argument in TargetSeconds. A
  // number is drawn each sample even at zero drift amount, which keeps the place in the sequence.
  const double v = (((r * 10000) * s) * dt) + driftVelocity;
  driftVelocity = v - (std::sqrt(s) * (v + v)) * dt;
  driftPosition = dt * driftVelocity + driftPosition;
  // 8. read
  double wetL = Read(lineL, dL);
  double wetR = Read(lineR, dR);
  // 9. circular rotation
  {
    // The turned pair is fed back, so an echo turns further with each trip round the loop.
    const double a = circAngle;
    const double l = math.cos(a) * wetL - math.sin(a) * wetR;
    const double rr = math.cos(a) * wetR + math.sin(a) * wetL;
    wetL = l;
    wetR = rr;
  }
  // 10. feedback filters
  lowPass.Process(wetL, wetR, false, dt, p[14]);
  highPass.Process(wetL, wetR, true, dt, p[15]);
  // 11. drive
  drive.Step(wetL, wetR, p[16], p[17], p[18], static_cast<int>(p[19]), dt);
  // 12. the loop's bound on the wet pair
  wetL = FeedbackBound(wetL);
  wetR = FeedbackBound(wetR);
  // 13. input rotation
  const double a = inAngle * 0.5;
  const double pL = math.cos(a) * inL - math.sin(a) * inR;
  const double pR = math.sin(a) * inL + math.cos(a) * inR;
  // 14. feedback sums
  const double xL = p[6] * wetL + pL;
  const double xR = p[6] * wetR + pR;
  // 15, 16. ping-pong, write, advance
  lineL[w] = (panMode == 1 ? xR : xL) * fade;
  // Ping-pong writes each sum to the opposite line, so repeats change sides on each trip.
  lineR[w] = (panMode == 1 ? xL : xR) * fade;
  w = (w + 1) % static_cast<int>(lineL.size());
  // 17, 18. output
  const double g = (1 - std::min(1.0, p[10] * envelope)) * p[21];
  // Ducking lowers only the wet output, not the feedback: amount 2 with envelope 0.25 halves it,
  // and from 0.5 up it is silent.
  outL = inL * p[20] + g * wetL;
  outR = inR * p[20] + g * wetR;
}

}  // namespace enginetest
