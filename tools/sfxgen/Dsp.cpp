/*
 * Supplies the arithmetic of the sound generator: unit conversions, noise, envelopes, and passes
 * that rewrite a whole buffer. The envelopes and SoftClip depend on their arguments alone, while
 * Rng, Biquad and Room carry state from call to call, so samples must reach the filters and the
 * room in order. Each filter or reverb pass makes its own fresh instance. A circular pass first
 * runs that instance over the loop once, discarding the output, so that it starts the kept pass
 * already settled.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sfx {

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
double GainToDb(double gain) { return gain > 0 ? 20.0 * std::log10(gain) : -200.0; }

std::uint64_t Rng::Next()
{
    // These steps never turn a non-zero state into zero, but a zero state would stay zero for
    // good, so the constructor's replacement for a zero seed has to stay.
    m_State ^= m_State >> 12;
    m_State ^= m_State << 25;
    m_State ^= m_State >> 27;
    return m_State * 0x2545F4914F6CDD1DULL;
}

// Dropping 11 bits leaves 53, as many as a double holds exactly. The divisor is 2 to the 53, so
// the largest result is just under 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::Bipolar() { return 2.0 * Uniform() - 1.0; }

void Biquad::Tune(double freq, double q)
{
    // At 44100 Hz this allows 10 to 21609 Hz. Staying under half the rate keeps sin(w) positive,
    // and with a positive q also alpha, which the filter needs to be stable.
    freq = std::clamp(freq, 10.0, 0.49 * m_Rate);
    const double w = TAU * freq / m_Rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (m_Shape) {
    case Shape::Lowpass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
    case Shape::Highpass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
    case Shape::Bandpass: // peak gain 1
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha;
    m_B0 = b0 / a0, m_B1 = b1 / a0, m_B2 = b2 / a0;
    m_A1 = -2 * c / a0, m_A2 = (1 - alpha) / a0;
}

double Biquad::Process(double x)
{
    // Transposed direct form II.
    const double y = m_B0 * x + m_Z1;
    // m_Z1 needs the previous sample's m_Z2, so it has to be updated first.
    m_Z1 = m_B1 * x - m_A1 * y + m_Z2;
    m_Z2 = m_B2 * x - m_A2 * y;
    return y;
}

double PercEnv(double t, double attack, double tau)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return 0.5 - 0.5 * std::cos(PI * t / attack);
    return std::exp(-(t - attack) / tau);
}

double Adsr(double t, double attack, double decay, double sustain, double release, double hold)
{
    auto held = [&](double u) {
        if (u < attack)
            return 0.5 - 0.5 * std::cos(PI * u / attack);
        const double d = u - attack;
        return sustain + (1 - sustain) * std::exp(-d / std::max(decay, 1e-6));
    };
    if (t < 0)
        return 0;
    if (t < hold)
        return held(t);
    const double r = t - hold;
    if (r >= release)
        return 0;
    // The release scales the level reached at `hold`, so there is no jump even if the note ends
    // during its attack. With attack 0.15, decay 0.3, sustain 0.7, release 0.5 and hold 0.5, the
    // level is about 0.79 at 0.5 s, 0.40 at 0.75 s and 0 from 1 s.
    const double k = 0.5 + 0.5 * std::cos(PI * r / release);
    return held(hold) * k;
}

double SoftClip(double x, double drive) { return std::tanh(drive * x) / std::tanh(drive); }

double Peak(const Buffer& b)
{
    double p = 0;
    for (double s : b)
        p = std::max(p, std::abs(s));
    return p;
}

double Rms(const Buffer& b)
{
    if (b.empty())
        return 0;
    double sum = 0;
    for (double s : b)
        sum += s * s;
    return std::sqrt(sum / b.size());
}

void Normalize(Buffer& b, double peakDb)
{
    const double p = Peak(b);
    if (p <= 0)
        return;
    const double g = DbToGain(peakDb) / p;
    for (double& s : b)
        s *= g;
}

void SoftSaturate(Buffer& b, double drive)
{
    // Shaping relative to the peak gives quiet and loud buffers the same curve, and the loudest
    // sample keeps its level.
    const double p = Peak(b);
    if (p <= 0)
        return;
    for (double& s : b)
        s = SoftClip(s / p, drive) * p;
}

void FadeEdges(Buffer& b, int rate, double inSeconds, double outSeconds)
{
    const auto n = static_cast<long>(b.size());
    const long in = std::min(n, static_cast<long>(inSeconds * rate));
    const long out = std::min(n, static_cast<long>(outSeconds * rate));
    for (long i = 0; i < in; ++i)
        b[i] *= 0.5 - 0.5 * std::cos(PI * i / in);
    for (long i = 0; i < out; ++i)
        b[n - 1 - i] *= 0.5 - 0.5 * std::cos(PI * i / out);
}

void RemoveRumble(Buffer& b, int rate)
{
    Biquad hp(Biquad::Shape::Highpass, 25.0, 0.707, rate);
    for (double& s : b)
        s = hp.Process(s);
}

void Lowpass(Buffer& b, int rate, double freq, bool circular)
{
    Biquad lp(Biquad::Shape::Lowpass, freq, 0.707, rate);
    if (circular) // settle on one pass of the loop first
        for (double s : b)
            lp.Process(s);
    for (double& s : b)
        s = lp.Process(s);
}

namespace {

// Schroeder-style reverb: parallel damped combs into series all-passes.
class Room {
public:
    Room(int rate, double room)
    {
        const double scale = rate / 44100.0;
        const std::array<int, 4> combs{1116, 1188, 1277, 1356};
        const std::array<int, 2> passes{556, 441};
        for (int i = 0; i < 4; ++i)
            m_Comb[i].assign(std::max(1, int(combs[i] * scale)), 0.0);
        for (int i = 0; i < 2; ++i)
            m_Pass[i].assign(std::max(1, int(passes[i] * scale)), 0.0);
        // A room of 0 to 1 gives 0.7 to 0.98. From about 1.07 the feedback reaches 1 and the combs
        // would no longer die away.
        m_Feedback = 0.7 + 0.28 * room;
    }
    double Process(double x)
    {
        double out = 0;
        for (int i = 0; i < 4; ++i) {
            auto& line = m_Comb[i];
            size_t& at = m_CombAt[i];
            const double y = line[at];
            // A one-pole low-pass inside the feedback loop: high frequencies fade sooner with each
            // round trip.
            m_Damp[i] = y * 0.7 + m_Damp[i] * 0.3;
            line[at] = x * 0.25 + m_Damp[i] * m_Feedback;
            at = (at + 1) % line.size();
            out += y;
        }
        for (int i = 0; i < 2; ++i) {
            auto& line = m_Pass[i];
            size_t& at = m_PassAt[i];
            const double delayed = line[at];
            const double y = -out + delayed;
            line[at] = out + delayed * 0.5;
            at = (at + 1) % line.size();
            out = y;
        }
        return out;
    }

private:
    std::array<std::vector<double>, 4> m_Comb;
    std::array<size_t, 4> m_CombAt{};
    std::array<double, 4> m_Damp{};
    std::array<std::vector<double>, 2> m_Pass;
    std::array<size_t, 2> m_PassAt{};
    double m_Feedback;
};

} // namespace

void Reverb(Buffer& b, int rate, double wet, double room, bool circular)
{
    Room r(rate, room);
    const size_t n = b.size();
    Buffer out(n);
    if (circular) {
        // Run the loop through twice and keep the second pass: by then the room holds the
        // tail of the previous repeat, exactly as it will while the game loops the music.
        for (size_t i = 0; i < n; ++i)
            r.Process(b[i]);
    }
    // The dry signal stays at full level with the room added on top, so the peak can change. The
    // output is as long as the input, so without `circular` a clip needs room at its end for the
    // tail.
    for (size_t i = 0; i < n; ++i)
        out[i] = b[i] + wet * r.Process(b[i]);
    b.swap(out);
}

} // namespace sfx
