/*
 * Builds every voice sample by sample and sums it into a Track. Each voice turns its start time
 * into a sample index, loops over the note's length and hands each value to Track::Add, which
 * alone decides whether a sample past the end wraps or is dropped. Marimba, bell, glass tick and
 * sparkle only choose partials and leave the synthesis to AddModal. Nothing is cleared or limited
 * here, so overlapping notes pile up and the caller sets the final level. Noise and sparkle also
 * advance the caller's Rng, so the order of those calls changes the result.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// Rounding rather than truncating matters for loops: a product that lands just under a whole
// sample would otherwise make the period one sample short.
Track::Track(int rate, double seconds, bool circular)
    : m_Rate(rate), m_Circular(circular), m_Data(static_cast<size_t>(std::lround(seconds * rate)), 0.0)
{
}

void Track::Add(long index, double value)
{
    const long n = size();
    if (m_Circular) {
        // The remainder keeps the sign of the index, hence the correction: with n = 100, 250
        // becomes 50 and -5 becomes 95. A circular track needs at least one sample for this.
        index %= n;
        if (index < 0)
            index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    m_Data[static_cast<size_t>(index)] += value;
}

void Track::Mix(const Track& other, double gain)
{
    // Only the common length is mixed, with no wrapping even on circular tracks. Rates are not
    // compared, so both tracks must share one.
    const long n = std::min(size(), other.size());
    for (long i = 0; i < n; ++i)
        m_Data[i] += gain * other.m_Data[i];
}

namespace {

long ToIndex(const Track& t, double seconds) { return std::lround(seconds * t.rate()); }

} // namespace

void AddModal(Track& t, double start, double freq, double amp, std::initializer_list<Partial> partials,
              double attack, double length)
{
    const long first = ToIndex(t, start);
    const long count = ToIndex(t, length);
    const double nyquistSafe = 0.45 * t.rate();
    for (const Partial& p : partials) {
        const double f = freq * p.ratio;
        // Partials are not sorted by ratio (the marimba lists 2.0 last), so a high one is skipped
        // rather than ending the loop. At 22050 Hz the limit is 9922.5 Hz.
        if (f >= nyquistSafe)
            continue;
        const double w = TAU * f / t.rate();
        // The shorter limit wins: at 22050 Hz a tau of 0.03 allows 5953 samples, but a length of
        // 0.1 s stops it at 2205.
        const long ring = std::min(count, static_cast<long>(p.tau * 9.0 * t.rate())); // until -78 dB
        for (long i = 0; i < ring; ++i) {
            const double time = double(i) / t.rate();
            // A short fade at the end of the window keeps long partials from clicking off.
            const double tail = std::min(1.0, double(ring - i) / (0.01 * t.rate()));
            t.Add(first + i, amp * p.amp * PercEnv(time, attack, p.tau) * tail * std::sin(w * i));
        }
    }
}

void AddMarimba(Track& t, double start, double freq, double amp, double decay)
{
    // A marimba bar: the fundamental, a tuned fourth harmonic and a quick tenth.
    AddModal(t, start, freq, amp,
             {{1.0, 1.0, decay}, {3.93, 0.22, decay * 0.16}, {10.0, 0.05, decay * 0.04}, {2.0, 0.08, decay * 0.3}},
             0.0012, decay * 6.0);
}

void AddBell(Track& t, double start, double freq, double amp, double decay)
{
    // The twin beats against the fundamental at 0.003 times its frequency, about 2.6 times a
    // second for 880 Hz.
    AddModal(t, start, freq, amp,
             {{1.0, 1.0, decay},
              {1.003, 0.35, decay * 0.9}, // a slightly detuned twin makes it shimmer
              {2.76, 0.35, decay * 0.35},
              {5.40, 0.14, decay * 0.15},
              {8.93, 0.05, decay * 0.08}},
             0.001, decay * 6.0);
}

void AddGlassTick(Track& t, double start, double freq, double amp)
{
    // The longest partial stops after 9 * 0.026 = 0.234 s, so the 0.5 s length never cuts one off.
    AddModal(t, start, freq, amp,
             {{1.0, 1.0, 0.026}, {1.47, 0.55, 0.018}, {2.09, 0.35, 0.012}, {2.56, 0.2, 0.009}, {0.31, 0.25, 0.008}},
             0.0004, 0.5);
}

void AddPluck(Track& t, double start, double freq, double amp, double length)
{
    const long first = ToIndex(t, start);
    const long count = ToIndex(t, length);
    const double nyquistSafe = 0.45 * t.rate();
    for (int h = 1; h <= 8; ++h) {
        const double f = freq * h;
        // Harmonics only rise from here, so the first one too high ends the loop.
        if (f >= nyquistSafe)
            break;
        const double level = amp / std::pow(h, 1.6);
        // The fourth harmonic dies in half the time of the first and starts at about a ninth of
        // its level.
        const double tau = length * 0.35 / std::sqrt(h);
        const double w = TAU * f / t.rate();
        for (long i = 0; i < count; ++i) {
            const double time = double(i) / t.rate();
            const double tail = std::min(1.0, double(count - i) / (0.01 * t.rate()));
            t.Add(first + i, level * PercEnv(time, 0.002, tau) * tail * std::sin(w * i));
        }
    }
}

void AddBass(Track& t, double start, double freq, double amp, double hold)
{
    const long first = ToIndex(t, start);
    const double release = 0.09;
    const long count = ToIndex(t, hold + release);
    const double w = TAU * freq / t.rate();
    for (long i = 0; i < count; ++i) {
        const double time = double(i) / t.rate();
        const double env = Adsr(time, 0.01, 0.25, 0.55, release, hold);
        // Round tone: fundamental with a little second and third harmonic, a touch of
        // brightness only at the start of the note.
        const double bright = 0.25 * std::exp(-time / 0.08);
        // The second harmonic starts at 0.47 of the fundamental and settles towards 0.22; after
        // 0.08 s it is near 0.31.
        const double s = std::sin(w * i) + (0.22 + bright) * std::sin(2 * w * i) + 0.07 * std::sin(3 * w * i);
        t.Add(first + i, amp * env * s);
    }
}

void AddKick(Track& t, double start, double amp)
{
    const long first = ToIndex(t, start);
    const long count = ToIndex(t, 0.35);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double time = double(i) / t.rate();
        const double f = 48.0 + 70.0 * std::exp(-time / 0.035);
        // The phase is accumulated because the pitch moves from 118 Hz towards 48 Hz; multiplying
        // the current frequency by the time would bend the pitch wrongly.
        phase += TAU * f / t.rate();
        t.Add(first + i, amp * PercEnv(time, 0.002, 0.11) * std::sin(phase));
    }
}

void AddNoise(Track& t, Rng& rng, double start, double length, double amp, double f0, double f1, double q,
              double attack, double tau)
{
    const long first = ToIndex(t, start);
    const long count = ToIndex(t, length);
    Biquad band(Biquad::Shape::Bandpass, f0, q, t.rate());
    for (long i = 0; i < count; ++i) {
        const double k = count > 1 ? double(i) / (count - 1) : 0.0;
        // Retuning every 16th sample saves work while the band still moves smoothly. A fixed band
        // keeps the constructor's tuning. The sweep is by ratio, so both frequencies must be above
        // zero: 1700 to 1500 passes about 1597 halfway.
        if (f0 != f1 && (i & 15) == 0)
            band.Tune(f0 * std::pow(f1 / f0, k), q);
        const double time = double(i) / t.rate();
        const double tail = std::min(1.0, double(count - i) / (0.005 * t.rate()));
        t.Add(first + i, amp * PercEnv(time, attack, tau) * tail * band.Process(rng.Bipolar()));
    }
}

void AddGlide(Track& t, double start, double length, double f0, double f1, double amp, double attack, double tau,
              double harmonic2, Wobble wobble)
{
    const long first = ToIndex(t, start);
    const long count = ToIndex(t, length);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double k = count > 1 ? double(i) / (count - 1) : 0.0;
        const double time = double(i) / t.rate();
        // Without a wobble the factor is exactly 1, so plain glides are unchanged by it.
        const double spring = wobble.depth == 0.0 ? 1.0 : 1.0 + wobble.depth * std::sin(TAU * wobble.hz * time) * std::exp(-time / wobble.tau);
        const double f = f0 * std::pow(f1 / f0, k) * spring;
        phase += TAU * f / t.rate();
        const double tail = std::min(1.0, double(count - i) / (0.004 * t.rate()));
        // Doubling the accumulated phase keeps the second harmonic locked to the fundamental
        // through glide and wobble.
        const double s = std::sin(phase) + harmonic2 * std::sin(2 * phase);
        t.Add(first + i, amp * PercEnv(time, attack, tau) * tail * s);
    }
}

void AddSparkle(Track& t, Rng& rng, double start, int count, double spacing, int lowMidi, int highMidi, double amp,
                bool ascending)
{
    static const int pentatonic[] = {0, 2, 4, 7, 9};
    std::vector<int> notes;
    // The double remainder keeps negative note numbers in 0..11. From 60 to 72 this collects 60,
    // 62, 64, 67, 69 and 72; a reversed range collects none.
    for (int m = lowMidi; m <= highMidi; ++m)
        if (std::find(std::begin(pentatonic), std::end(pentatonic), ((m % 12) + 12) % 12) != std::end(pentatonic))
            notes.push_back(m);
    if (notes.empty())
        return;
    for (int i = 0; i < count; ++i) {
        int index;
        if (ascending) {
            const double k = count > 1 ? double(i) / (count - 1) : 0.0;
            // The climb is loosened by chance: with 6 notes and 5 twinkles, the middle one lands
            // on 2.5 plus or minus 0.6, so index 1, 2 or 3. The clamp holds the ends inside the
            // list.
            index = std::clamp(int(k * (notes.size() - 1) + rng.Range(-0.6, 0.6)), 0, int(notes.size()) - 1);
        } else {
            index = int(rng.Uniform() * notes.size());
        }
        // The delay is at most 0.3 of the spacing, so twinkles stay in order.
        const double when = start + i * spacing + rng.Range(0.0, spacing * 0.3);
        const double level = amp * rng.Range(0.6, 1.0) * (1.0 - 0.4 * double(i) / std::max(1, count));
        AddModal(t, when, MidiToHz(notes[index]), level, {{1.0, 1.0, 0.16}, {2.76, 0.3, 0.05}, {5.4, 0.1, 0.02}},
                 0.0008, 1.0);
    }
}

void AddCroak(Track& t, double start, double length, double f0, double f1, double amp, double formant1,
              double formant2, double pulseHz)
{
    const long first = ToIndex(t, start);
    const long count = ToIndex(t, length);
    const double nyquistSafe = 0.45 * t.rate();
    // Level of a harmonic at frequency f: two soft resonance bumps on a gentle slope.
    auto resonance = [&](double f) {
        auto bump = [](double f, double centre, double width) {
            // Distance is measured in octaves, so a bump is equally wide by ear at any centre;
            // with width 0.5 it falls to 1/e half an octave away.
            const double d = std::log2(f / centre) / width;
            return std::exp(-d * d);
        };
        return 0.15 / (1.0 + f / 800.0) + bump(f, formant1, 0.5) + 0.6 * bump(f, formant2, 0.4);
    };
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double k = count > 1 ? double(i) / (count - 1) : 0.0;
        const double f = f0 * std::pow(f1 / f0, k);
        phase += TAU * f / t.rate();
        double s = 0;
        // The harmonic count is worked out anew for each sample, because the gliding pitch changes
        // how many fit under the limit.
        for (int h = 1; h * f < nyquistSafe && h <= 40; ++h)
            s += resonance(h * f) * std::sin(h * phase) / std::sqrt(h);
        const double time = double(i) / t.rate();
        // Capping the ratio at 1 keeps the sine on its positive half, which the square root below
        // needs.
        const double shape = std::sin(PI * std::min(1.0, time / length)); // swells and fades
        const double pulse = 0.65 + 0.35 * std::sin(TAU * pulseHz * time);
        t.Add(first + i, amp * 0.35 * shape * std::sqrt(shape) * pulse * s);
    }
}

void AddWah(Track& t, double start, double length, double freq, double amp, double vibrato)
{
    const long first = ToIndex(t, start);
    const long count = ToIndex(t, length);
    const double nyquistSafe = 0.45 * t.rate();
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double time = double(i) / t.rate();
        // Vibrato grows in over the first quarter second, so the note starts on a steady pitch.
        const double depth = vibrato * std::min(1.0, time / 0.25);
        const double f = freq * (1.0 + depth * std::sin(TAU * 5.5 * time));
        phase += TAU * f / t.rate();
        // The "mouth" opens then closes: the brightness follows a hump.
        const double open = std::sin(PI * std::min(1.0, time / length));
        const double cutoff = 300.0 + 1400.0 * open;
        double s = 0;
        for (int h = 1; h * f < nyquistSafe && h <= 16; ++h) {
            const double hf = h * f;
            // A harmonic at the cutoff is halved and higher ones fall off steeply; the cutoff runs
            // from 300 up to 1700 Hz mid-note and back.
            s += std::sin(h * phase) / (h * (1.0 + std::pow(hf / cutoff, 2.0)));
        }
        // The hold leaves room for the 0.12 s release inside the note, so `length` should be
        // longer than that.
        const double env = Adsr(time, 0.03, 0.2, 0.8, 0.12, length - 0.12);
        t.Add(first + i, amp * env * s);
    }
}

} // namespace sfx
