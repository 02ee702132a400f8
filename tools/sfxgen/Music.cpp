// The main tune: a gentle, cheerful loop in C major at 105 beats a minute. A marimba
// melody over a round bass, soft plucked chords, light drums and a bell counter-line
// in the second half. The track is rendered as one period of a loop: notes ringing past
// the end carry on at the start, and the room reverb is run through the loop twice, so
// the game can repeat it with no seam.
#include <cmath>
#include <vector>

#include "Clip.h"
#include "Instruments.h"

namespace sfx {

namespace {

constexpr int RATE = 22050;
constexpr double BPM = 105.0;
constexpr double BEAT = 60.0 / BPM; // 12600 samples at 22.05 kHz: every beat on a whole sample
constexpr int BARS = 12;
constexpr int BEATS_PER_BAR = 4;

double At(int bar, double beat) { return (bar * BEATS_PER_BAR + beat) * BEAT; }

struct Note {
    double beat;
    int midi;
    double length; // beats
};

// Chords, two per bar (the same one twice for a whole bar): root note of the bass and
// the triad for the plucks, as MIDI numbers.
struct Chord {
    int bass;
    int tones[3];
};

constexpr Chord C{48, {60, 64, 67}};
constexpr Chord Am{45, {57, 60, 64}};
constexpr Chord F{41, {57, 60, 65}};
constexpr Chord G{43, {55, 59, 62}};
constexpr Chord Dm{50, {57, 62, 65}};
constexpr Chord Em{40, {55, 59, 64}};

const Chord HALF_BARS[BARS][2] = {
    {C, C}, {Am, Am}, {F, F}, {G, G},   // first phrase
    {C, C}, {Am, Am}, {Dm, Dm}, {G, G}, // answer
    {F, F}, {G, G}, {Em, Am}, {Dm, G},  // lift and turn back home
};

// The marimba melody, bar by bar.
const std::vector<Note> MELODY[BARS] = {
    {{0, 76, 1}, {1, 79, 1}, {2, 84, 1}, {3, 79, .5}, {3.5, 76, .5}},
    {{0, 81, 1.5}, {1.5, 79, .5}, {2, 76, 1}, {3, 72, 1}},
    {{0, 77, 1}, {1, 81, 1}, {2, 84, 1.5}, {3.5, 81, .5}},
    {{0, 79, 1.5}, {1.5, 77, .5}, {2, 74, 1.5}, {3.5, 71, .5}},
    {{0, 72, .5}, {.5, 76, .5}, {1, 79, 1}, {2, 84, .5}, {2.5, 86, .5}, {3, 88, 1}},
    {{0, 84, 1}, {1, 81, .5}, {1.5, 84, .5}, {2, 88, 1.5}, {3.5, 86, .5}},
    {{0, 86, 1}, {1, 84, .5}, {1.5, 81, .5}, {2, 77, 1}, {3, 81, 1}},
    {{0, 79, 2}, {2, 83, .5}, {2.5, 86, .5}, {3, 83, .5}, {3.5, 79, .5}},
    {{0, 81, .5}, {.5, 84, .5}, {1, 89, 1}, {2, 88, .5}, {2.5, 86, .5}, {3, 84, 1}},
    {{0, 86, .5}, {.5, 83, .5}, {1, 79, 1}, {2, 86, 1}, {3, 83, 1}},
    {{0, 83, 1}, {1, 79, 1}, {2, 84, 1}, {3, 81, 1}},
    {{0, 77, 1}, {1, 81, .5}, {1.5, 77, .5}, {2, 79, 1}, {3, 77, .5}, {3.5, 74, .5}},
};

void Melody(Track& t)
{
    for (int bar = 0; bar < BARS; ++bar)
        for (const Note& n : MELODY[bar]) {
            // Longer notes ring a little longer; gentle accents on the beat.
            const double decay = 0.28 + 0.12 * n.length;
            const double accent = std::fmod(n.beat, 1.0) == 0.0 ? 1.0 : 0.82;
            AddMarimba(t, At(bar, n.beat), MidiToHz(n.midi), accent, decay);
        }
}

void CounterBells(Track& t)
{
    // Second half only: the bells echo the melody's beat notes an octave up, softly.
    for (int bar = 8; bar < BARS; ++bar)
        for (const Note& n : MELODY[bar])
            if (std::fmod(n.beat, 1.0) == 0.0)
                AddBell(t, At(bar, n.beat + 0.5), MidiToHz(n.midi + 12), 1.0, 0.35);
}

void Bass(Track& t)
{
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& a = HALF_BARS[bar][0];
        const Chord& b = HALF_BARS[bar][1];
        if (a.bass == b.bass) {
            // Root, root-fifth bounce, and a little pickup.
            AddBass(t, At(bar, 0), MidiToHz(a.bass), 1.0, 1.3 * BEAT);
            AddBass(t, At(bar, 1.5), MidiToHz(a.bass), 0.6, 0.4 * BEAT);
            AddBass(t, At(bar, 2), MidiToHz(a.bass + 7), 0.85, 1.2 * BEAT);
            AddBass(t, At(bar, 3.5), MidiToHz(a.bass + 12), 0.55, 0.4 * BEAT);
        } else {
            AddBass(t, At(bar, 0), MidiToHz(a.bass), 1.0, 1.3 * BEAT);
            AddBass(t, At(bar, 1.5), MidiToHz(a.bass + 7), 0.6, 0.4 * BEAT);
            AddBass(t, At(bar, 2), MidiToHz(b.bass), 0.95, 1.3 * BEAT);
            AddBass(t, At(bar, 3.5), MidiToHz(b.bass + 7), 0.55, 0.4 * BEAT);
        }
    }
}

void Plucks(Track& t)
{
    // Soft chord plucks on the off-beats, the bounce that keeps it light.
    for (int bar = 0; bar < BARS; ++bar)
        for (int half = 0; half < 2; ++half) {
            const Chord& c = HALF_BARS[bar][half];
            for (double beat : {0.5, 1.5}) {
                const double when = At(bar, half * 2 + beat);
                for (int k = 0; k < 3; ++k)
                    AddPluck(t, when + k * 0.006, MidiToHz(c.tones[k]), 0.33, 0.45);
            }
        }
}

void Drums(Track& t)
{
    Rng rng(0xD2C5);
    for (int bar = 0; bar < BARS; ++bar) {
        AddKick(t, At(bar, 0), 1.0);
        AddKick(t, At(bar, 2), 0.85);
        if (bar % 4 == 3)
            AddKick(t, At(bar, 3.5), 0.5); // push into the next phrase
        // A soft snap on the back-beats.
        for (double beat : {1.0, 3.0}) {
            AddNoise(t, rng, At(bar, beat), 0.12, 0.42, 1700, 1500, 1.1, 0.001, 0.035);
            AddModal(t, At(bar, beat), 210, 0.14, {{1.0, 1.0, 0.03}}, 0.001, 0.1);
        }
        // Shaker in eighths, leaning on the off-beats.
        for (int e = 0; e < 8; ++e) {
            const double level = (e % 2 == 1 ? 0.22 : 0.12) * rng.Range(0.85, 1.0);
            AddNoise(t, rng, At(bar, e * 0.5), 0.09, level, 7200, 7800, 1.2, 0.012, 0.022);
        }
    }
    // A little woodblock fill at the very end that leads back to the top.
    AddModal(t, At(BARS - 1, 3.5), 1250, 0.16, {{1.0, 1.0, 0.03}, {2.6, 0.3, 0.01}}, 0.0008, 0.2);
    AddModal(t, At(BARS - 1, 3.75), 1050, 0.16, {{1.0, 1.0, 0.03}, {2.6, 0.3, 0.01}}, 0.0008, 0.2);
}

} // namespace

Clip MakeMusic()
{
    const double seconds = BARS * BEATS_PER_BAR * BEAT;
    Track mix(RATE, seconds, true);
    Track melody(RATE, seconds, true), bells(RATE, seconds, true), bass(RATE, seconds, true),
        plucks(RATE, seconds, true), drums(RATE, seconds, true);
    Melody(melody);
    CounterBells(bells);
    Bass(bass);
    Plucks(plucks);
    Drums(drums);
    Lowpass(plucks.data(), RATE, 2400, true); // keep the chords behind the melody
    Lowpass(bass.data(), RATE, 900, true);

    mix.Mix(melody, 0.42);
    mix.Mix(bells, 0.14);
    mix.Mix(bass, 0.32);
    mix.Mix(plucks, 0.28);
    mix.Mix(drums, 0.30);
    Reverb(mix.data(), RATE, 0.16, 0.5, true);

    Clip c;
    c.name = "music_main";
    c.about = "main music: gentle, cheerful marimba tune in C major, 105 BPM, 12 bars (~27 s), seamless loop";
    c.rate = RATE;
    c.samples = std::move(mix.data());
    c.peakDb = -12.0; // under the effects
    c.loop = true;
    return c;
}

} // namespace sfx
