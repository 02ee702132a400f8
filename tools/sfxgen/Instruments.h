#pragma once

#include <initializer_list>

#include "Dsp.h"

// The voices sfxgen plays: struck bars and bells, plucks, a soft bass, drums, noise
// swooshes and a little croaking frog. Each adds itself into a Track at a start time.
namespace sfx {

// A mono buffer that notes are mixed into. A circular track is one period of a loop:
// a note ringing past its end carries on at its start.
class Track {
public:
    Track(int rate, double seconds, bool circular = false);
    int rate() const { return m_Rate; }
    long size() const { return static_cast<long>(m_Data.size()); }
    double seconds() const { return double(m_Data.size()) / m_Rate; }
    void Add(long index, double value);
    Buffer& data() { return m_Data; }
    // Mixes another track in at `gain`.
    void Mix(const Track& other, double gain);

private:
    int m_Rate;
    bool m_Circular;
    Buffer m_Data;
};

// One partial of a struck object: frequency ratio to the fundamental, level, decay time.
struct Partial {
    double ratio;
    double amp;
    double tau;
};

// Any struck bar, bell or glass: a sum of decaying sines (partials above the rate's
// safe band are left out, so nothing aliases).
void AddModal(Track& t, double start, double freq, double amp, std::initializer_list<Partial> partials,
              double attack = 0.0015, double length = 2.0);
void AddMarimba(Track& t, double start, double freq, double amp, double decay = 0.45);
void AddBell(Track& t, double start, double freq, double amp, double decay = 0.9);
void AddGlassTick(Track& t, double start, double freq, double amp);
// Plucked string: harmonics that die faster the higher they are.
void AddPluck(Track& t, double start, double freq, double amp, double length);
// Round bass note with a soft attack, held for `hold` seconds.
void AddBass(Track& t, double start, double freq, double amp, double hold);
// Soft kick: a sine falling in pitch.
void AddKick(Track& t, double start, double amp);
// Filtered noise whose band moves from f0 to f1 (log sweep) under an attack/decay hump.
void AddNoise(Track& t, Rng& rng, double start, double length, double amp, double f0, double f1, double q,
              double attack, double tau);
// A spring's wobble on a glide's pitch: `depth` (0..1 of the pitch) at `hz`, dying away with
// time constant `tau` seconds. The default is none.
struct Wobble {
    double depth = 0.0;
    double hz = 0.0;
    double tau = 1.0;
};
// A sine whose pitch glides from f0 to f1 (exponentially), struck envelope; with a wobble it is
// a spring's "boing".
void AddGlide(Track& t, double start, double length, double f0, double f1, double amp, double attack, double tau,
              double harmonic2 = 0.0, Wobble wobble = {});
// A few random twinkles from the C major pentatonic between two MIDI notes.
void AddSparkle(Track& t, Rng& rng, double start, int count, double spacing, int lowMidi, int highMidi, double amp,
                bool ascending);
// A frog's croak: a buzzy voice through two vowel resonances, its pitch gliding
// from f0 to f1 and its level pulsing like a throat sac.
void AddCroak(Track& t, double start, double length, double f0, double f1, double amp, double formant1,
              double formant2, double pulseHz);
// Soft brassy "wah" note (for the fail jingle): a filter-like swell of the harmonics.
void AddWah(Track& t, double start, double length, double freq, double amp, double vibrato);

} // namespace sfx
