#pragma once

#include <cstdint>
#include <vector>

// Small signal-processing kit for sfxgen: noise, filters, envelopes, levels and a reverb.
// Everything is deterministic: the noise comes from a fixed-seed generator of our own, so
// the same build writes the same files on every machine.
namespace sfx {

using Buffer = std::vector<double>;

constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2.0 * PI;

double MidiToHz(double midi);
double DbToGain(double db);
double GainToDb(double gain);

// xorshift64*: tiny, fast and the same everywhere (unlike std distributions).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_State(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
    std::uint64_t Next();
    double Uniform();            // [0, 1)
    double Bipolar();            // [-1, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::uint64_t m_State;
};

// Second-order filter (the usual cookbook shapes). Retuning keeps the state, so a filter
// can sweep smoothly by being retuned every sample.
class Biquad {
public:
    enum class Shape { Lowpass, Highpass, Bandpass };
    Biquad(Shape shape, double freq, double q, int rate) : m_Shape(shape), m_Rate(rate) { Tune(freq, q); }
    void Tune(double freq, double q);
    double Process(double x);

private:
    Shape m_Shape;
    int m_Rate;
    double m_B0 = 0, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    double m_Z1 = 0, m_Z2 = 0;
};

// Struck envelope: a short smooth rise over `attack` seconds, then exponential decay
// with time constant `tau`. 0 before t = 0.
double PercEnv(double t, double attack, double tau);
// Attack-decay-sustain-release for a note held `hold` seconds. 0 before t = 0.
double Adsr(double t, double attack, double decay, double sustain, double release, double hold);
// Gentle tanh saturation, scaled so that full scale in stays full scale out.
double SoftClip(double x, double drive);

double Peak(const Buffer& b);
double Rms(const Buffer& b);
void Normalize(Buffer& b, double peakDb);
void SoftSaturate(Buffer& b, double drive);
void FadeEdges(Buffer& b, int rate, double inSeconds, double outSeconds);
// Removes DC and sub-audible rumble (high-pass near 25 Hz).
void RemoveRumble(Buffer& b, int rate);
// With `circular`, the buffer is one period of a loop (see Reverb).
void Lowpass(Buffer& b, int rate, double freq, bool circular = false);
// Small room reverb mixed in at `wet`. With `circular`, the buffer is treated as one
// period of a loop, so the tail of its end rings into its start and the loop stays seamless.
void Reverb(Buffer& b, int rate, double wet, double room, bool circular);

} // namespace sfx
