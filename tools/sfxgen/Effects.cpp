// The game's short sounds. Each is built from the voices in Instruments.h with its own
// fixed seed, so it comes out the same every time.
#include <cmath>

#include "Clip.h"
#include "Instruments.h"

namespace sfx {

Clip Finish(Track& t, std::string name, std::string about, double peakDb)
{
    Clip c;
    c.name = std::move(name);
    c.about = std::move(about);
    c.rate = t.rate();
    c.samples = std::move(t.data());
    c.peakDb = peakDb;
    return c;
}

namespace {

constexpr int RATE = 44100;

Clip ButtonClick()
{
    Rng rng(0xB0771);
    Track t(RATE, 0.15);
    // A small wooden pop: a knock that drops in pitch, with a short woody overtone.
    AddGlide(t, 0.0, 0.12, 1250, 620, 0.8, 0.0008, 0.018, 0.15);
    AddModal(t, 0.0, 620, 0.3, {{1.0, 1.0, 0.03}, {2.71, 0.4, 0.012}}, 0.0008, 0.1);
    AddNoise(t, rng, 0.0, 0.012, 0.25, 3200, 2400, 1.5, 0.0003, 0.0025);
    Lowpass(t.data(), RATE, 6000);
    return Finish(t, "button_click", "soft wooden pop of a button press");
}

Clip PopupShow()
{
    Rng rng(0x5A0E);
    Track t(RATE, 0.8);
    // An airy whoosh rising into a bright two-note bell.
    AddNoise(t, rng, 0.0, 0.3, 0.55, 500, 4200, 1.4, 0.18, 0.06);
    Lowpass(t.data(), RATE, 7000); // air, not hiss
    AddGlide(t, 0.0, 0.28, 300, 900, 0.12, 0.2, 0.1);
    AddBell(t, 0.19, MidiToHz(81), 0.35, 0.35); // A5
    AddBell(t, 0.25, MidiToHz(88), 0.25, 0.3);  // E6
    Reverb(t.data(), RATE, 0.18, 0.4, false);
    return Finish(t, "popup_show", "rising whoosh into a light bell, a pop-up opening");
}

Clip PopupHide()
{
    Rng rng(0x41DE);
    Track t(RATE, 0.5);
    // The same air falling away, with a soft dropping blip.
    AddNoise(t, rng, 0.0, 0.26, 0.5, 3800, 450, 1.4, 0.04, 0.08);
    Lowpass(t.data(), RATE, 7000);
    AddGlide(t, 0.02, 0.2, 1000, 480, 0.3, 0.004, 0.06);
    Reverb(t.data(), RATE, 0.15, 0.35, false);
    return Finish(t, "popup_hide", "falling whoosh and blip, a pop-up closing");
}

Clip Pop()
{
    Rng rng(0x909);
    Track t(RATE, 0.16);
    // A bubble bursting: a damped tone whose pitch shoots up, with a tiny snap.
    AddGlide(t, 0.0, 0.08, 420, 1500, 0.9, 0.001, 0.022);
    AddGlide(t, 0.012, 0.06, 700, 2100, 0.35, 0.001, 0.015);
    AddNoise(t, rng, 0.0, 0.006, 0.3, 4000, 4000, 1.0, 0.0002, 0.0015);
    return Finish(t, "pop", "bubble pop of an item tapped away");
}

Clip CandyTick(int index)
{
    static const double base[] = {2650, 3050, 3420, 3900};
    static const double body[] = {920, 1010, 1130, 860};
    Rng rng(0x71C0 + index);
    Track t(RATE, 0.1);
    // A candy touching glass: a tiny bright ring over a soft tap.
    AddGlassTick(t, 0.0, base[index], 0.6);
    AddModal(t, 0.0, body[index], 0.25, {{1.0, 1.0, 0.012}}, 0.0004, 0.08);
    AddNoise(t, rng, 0.0, 0.004, 0.2, 6000, 6000, 0.9, 0.0002, 0.001);
    return Finish(t, "candy_tick_" + std::to_string(index + 1),
                  "tiny glassy click of a candy drop hitting something (variant " + std::to_string(index + 1) + ")",
                  -9.0);
}

Clip DrawLoop()
{
    Rng rng(0xD8A3);
    const double seconds = 2.0;
    Track t(RATE, seconds, true);
    // A pencil moving on paper: fine grainy hiss with little graphite crackles, swelling
    // with the strokes. Everything repeats exactly every period, so it loops seamlessly.
    Buffer noise(t.size());
    for (double& s : noise) {
        s = rng.Bipolar(); // hiss
        if (rng.Uniform() < 0.004)
            s += rng.Bipolar() * 6.0; // a graphite crackle
    }
    Biquad band(Biquad::Shape::Bandpass, 3600, 0.8, RATE);
    Biquad low(Biquad::Shape::Lowpass, 7000, 0.7, RATE);
    Buffer& out = t.data();
    const long n = t.size();
    for (int pass = 0; pass < 2; ++pass) { // the first pass only settles the filters
        for (long i = 0; i < n; ++i) {
            const double time = double(i) / RATE;
            const double k = time / seconds;
            // Strokes: 5 back-and-forth movements per loop with a slower wander, all whole
            // cycles of the loop so its end meets its start.
            const double stroke = 0.55 + 0.45 * std::sin(TAU * 5 * k) * std::sin(TAU * 5 * k);
            const double wander = 0.8 + 0.2 * std::sin(TAU * 2 * k + 0.7);
            const double s = low.Process(band.Process(noise[i]));
            if (pass == 1)
                out[i] = s * stroke * wander;
        }
    }
    Clip c = Finish(t, "draw_loop", "soft pencil scratch while a line is drawn (seamless loop)", -12.0);
    c.loop = true;
    return c;
}

Clip LineRelease()
{
    Rng rng(0x11E5);
    Track t(RATE, 0.5);
    // The drawn line turns solid: a soft round thump with a gentle bright ping on top.
    AddGlide(t, 0.0, 0.25, 320, 130, 0.8, 0.002, 0.07);
    AddNoise(t, rng, 0.0, 0.03, 0.15, 1800, 900, 1.0, 0.001, 0.008);
    AddMarimba(t, 0.015, MidiToHz(79), 0.3, 0.18); // G5
    Reverb(t.data(), RATE, 0.12, 0.3, false);
    return Finish(t, "line_release", "soft thump and ping as a drawn line becomes solid");
}

Clip FrogHappy()
{
    Rng rng(0xF706);
    Track t(RATE, 1.3);
    // "Rib-bit!" rising on the second syllable, then a sprinkle of sparkles.
    AddCroak(t, 0.0, 0.16, 150, 190, 0.9, 520, 1500, 28);
    AddCroak(t, 0.2, 0.2, 200, 270, 1.0, 650, 1900, 32);
    AddSparkle(t, rng, 0.34, 7, 0.055, 88, 100, 0.22, true);
    Reverb(t.data(), RATE, 0.15, 0.45, false);
    return Finish(t, "frog_happy", "happy two-note croak and sparkle of a full frog");
}

Clip FrogSad()
{
    Track t(RATE, 1.2);
    // A slow, low, drooping croak: "ohh... ohh".
    AddCroak(t, 0.0, 0.35, 170, 140, 0.9, 420, 950, 18);
    AddCroak(t, 0.42, 0.55, 140, 100, 0.9, 380, 850, 14);
    Reverb(t.data(), RATE, 0.12, 0.4, false);
    return Finish(t, "frog_sad", "low drooping croak of a disappointed frog");
}

Clip LevelWin()
{
    Rng rng(0x3171);
    Track t(RATE, 2.2);
    // Quick rising arpeggio C-E-G-C on marimba doubled by bells, a bright final chord
    // and sparkles.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double when = i * 0.11;
        AddMarimba(t, when, MidiToHz(notes[i]), 0.45, 0.35);
        AddBell(t, when, MidiToHz(notes[i] + 12), 0.12, 0.3);
    }
    const double chordAt = 0.46;
    for (int m : {72, 76, 79, 84, 88}) {
        AddMarimba(t, chordAt, MidiToHz(m), 0.28, 0.6);
        AddBell(t, chordAt + 0.01, MidiToHz(m + 12), 0.07, 0.7);
    }
    AddBass(t, chordAt, MidiToHz(48), 0.35, 0.6);
    AddSparkle(t, rng, chordAt + 0.1, 9, 0.07, 91, 103, 0.12, true);
    Reverb(t.data(), RATE, 0.2, 0.5, false);
    return Finish(t, "level_win", "short cheerful jingle for a won level");
}

Clip LevelFail()
{
    Track t(RATE, 2.0);
    // A kind "aww": three soft wah notes stepping down, the last one wobbling.
    AddWah(t, 0.0, 0.32, MidiToHz(67), 0.5, 0.0);  // G4
    AddWah(t, 0.34, 0.32, MidiToHz(66), 0.5, 0.0); // F#4
    AddWah(t, 0.68, 0.95, MidiToHz(65), 0.55, 0.012); // F4, wobbling
    AddBass(t, 0.68, MidiToHz(41), 0.2, 0.8);
    Lowpass(t.data(), RATE, 3500);
    Reverb(t.data(), RATE, 0.15, 0.4, false);
    // Held notes sound louder than struck ones at the same peak: keep it below the rest.
    return Finish(t, "level_fail", "gentle descending \"aww\" for a lost level", -10.0);
}

Clip Star(int stars)
{
    Rng rng(0x57A0 + stars);
    Track t(RATE, 1.4);
    // One chime per star, each a step higher: G5, C6, E6; the third adds an octave and sparkles.
    static const int notes[] = {79, 84, 88};
    const int m = notes[stars - 1];
    AddBell(t, 0.0, MidiToHz(m), 0.5, 0.6);
    AddMarimba(t, 0.0, MidiToHz(m - 12), 0.25, 0.3);
    if (stars == 3) {
        AddBell(t, 0.07, MidiToHz(m + 12), 0.2, 0.5);
        AddSparkle(t, rng, 0.12, 6, 0.06, 96, 108, 0.1, true);
    } else {
        AddSparkle(t, rng, 0.1, 2 + stars, 0.07, 91, 100, 0.08, true);
    }
    Reverb(t.data(), RATE, 0.2, 0.5, false);
    return Finish(t, "star_" + std::to_string(stars),
                  "chime of star " + std::to_string(stars) + " (the three rise in pitch)");
}

Clip Coin()
{
    Track t(RATE, 0.5);
    // The classic two-step coin: B5 then E6, rounded square tones with a bell edge.
    auto tone = [&](double start, double freq, double amp, double tau) {
        AddModal(t, start, freq, amp, {{1.0, 1.0, tau}, {3.0, 0.18, tau * 0.7}, {5.0, 0.06, tau * 0.5}}, 0.002, 0.5);
        AddBell(t, start, freq * 2, amp * 0.15, tau * 0.6);
    };
    tone(0.0, MidiToHz(83), 0.45, 0.05);
    tone(0.07, MidiToHz(88), 0.55, 0.14);
    return Finish(t, "coin", "two-step coin chime when coins arrive");
}

Clip Hint()
{
    Rng rng(0x41A7);
    Track t(RATE, 1.3);
    // A little magic: a swift rising run of bells over a soft glowing chord.
    const int run[] = {84, 88, 91, 95, 98, 100};
    for (int i = 0; i < 6; ++i)
        AddBell(t, i * 0.045, MidiToHz(run[i]), 0.22, 0.35);
    for (int m : {72, 76, 79, 83}) {
        const long first = 0;
        const long count = std::lround(1.0 * RATE);
        const double w = TAU * MidiToHz(m) / RATE;
        for (long i = first; i < count; ++i) {
            const double time = double(i) / RATE;
            t.Add(i, 0.07 * Adsr(time, 0.15, 0.3, 0.7, 0.5, 0.5) * std::sin(w * i));
        }
    }
    AddSparkle(t, rng, 0.3, 5, 0.08, 96, 108, 0.08, false);
    Reverb(t.data(), RATE, 0.25, 0.6, false);
    return Finish(t, "hint", "magic rising shimmer when a hint is shown");
}

Clip Locked()
{
    Rng rng(0x10CC);
    Track t(RATE, 0.4);
    // Two dull "bonk"s, the second lower: this does not open.
    AddGlide(t, 0.0, 0.12, 260, 200, 0.7, 0.002, 0.035, 0.3);
    AddGlide(t, 0.11, 0.16, 200, 150, 0.75, 0.002, 0.045, 0.3);
    AddNoise(t, rng, 0.0, 0.02, 0.12, 900, 700, 1.2, 0.001, 0.006);
    AddNoise(t, rng, 0.11, 0.02, 0.12, 800, 600, 1.2, 0.001, 0.006);
    Lowpass(t.data(), RATE, 2500);
    return Finish(t, "locked", "dull double bonk for something locked");
}

Clip SpinTick()
{
    Rng rng(0x5B1A);
    Track t(RATE, 0.06);
    // The prize wheel's pointer flicking a peg: a small hard plastic tick.
    AddNoise(t, rng, 0.0, 0.004, 0.5, 2600, 2600, 1.3, 0.0002, 0.0012);
    AddModal(t, 0.0, 1850, 0.35, {{1.0, 1.0, 0.008}, {2.3, 0.4, 0.004}}, 0.0003, 0.05);
    AddModal(t, 0.0, 520, 0.2, {{1.0, 1.0, 0.01}}, 0.0005, 0.05);
    return Finish(t, "spin_tick", "plastic tick of the prize wheel passing a peg");
}

Clip Capsule()
{
    Rng rng(0xCA95);
    Track t(RATE, 1.1);
    // The capsule machine: two crank clicks, the capsule popping open, a little sparkle.
    for (double at : {0.0, 0.09}) {
        AddNoise(t, rng, at, 0.008, 0.35, 2200, 2000, 1.2, 0.0003, 0.002);
        AddModal(t, at, 900, 0.25, {{1.0, 1.0, 0.015}, {2.4, 0.3, 0.006}}, 0.0004, 0.06);
    }
    AddGlide(t, 0.22, 0.1, 380, 1300, 0.8, 0.001, 0.03);
    AddNoise(t, rng, 0.22, 0.01, 0.25, 3500, 3500, 1.0, 0.0002, 0.002);
    AddBell(t, 0.28, MidiToHz(84), 0.25, 0.35);
    AddSparkle(t, rng, 0.32, 6, 0.06, 91, 103, 0.12, true);
    Reverb(t.data(), RATE, 0.18, 0.45, false);
    return Finish(t, "capsule", "crank clicks and a capsule popping open with a sparkle");
}

Clip FrogFall()
{
    Rng rng(0xFA11);
    Track t(RATE, 1.3);
    // A slide whistle dropping away, then a soft far-off bump: the frog has left the level.
    AddGlide(t, 0.0, 0.75, 1400, 260, 0.45, 0.02, 0.6, 0.15);
    AddNoise(t, rng, 0.05, 0.6, 0.12, 2600, 500, 1.2, 0.05, 0.25);
    AddKick(t, 0.8, 0.35);
    AddBass(t, 0.8, MidiToHz(38), 0.2, 0.2);
    Lowpass(t.data(), RATE, 5000);
    Reverb(t.data(), RATE, 0.15, 0.4, false);
    return Finish(t, "frog_fall", "slide whistle falling away and a far bump, a frog lost out of the level", -8.0);
}

Clip LineBlocked()
{
    Track t(RATE, 0.22);
    // Two short low buzzes: the pencil cannot draw there.
    AddGlide(t, 0.0, 0.08, 180, 165, 0.5, 0.002, 0.05, 0.6);
    AddGlide(t, 0.1, 0.08, 180, 160, 0.45, 0.002, 0.05, 0.6);
    Lowpass(t.data(), RATE, 2500);
    return Finish(t, "line_blocked", "short low double buzz when a stroke runs into something it cannot cross", -9.0);
}

} // namespace

std::vector<Clip> MakeEffects()
{
    std::vector<Clip> clips;
    clips.push_back(ButtonClick());
    clips.push_back(PopupShow());
    clips.push_back(PopupHide());
    clips.push_back(Pop());
    for (int i = 0; i < 4; ++i)
        clips.push_back(CandyTick(i));
    clips.push_back(DrawLoop());
    clips.push_back(LineRelease());
    clips.push_back(FrogHappy());
    clips.push_back(FrogSad());
    clips.push_back(LevelWin());
    clips.push_back(LevelFail());
    clips.push_back(FrogFall());
    clips.push_back(LineBlocked());
    for (int s = 1; s <= 3; ++s)
        clips.push_back(Star(s));
    clips.push_back(Coin());
    clips.push_back(Hint());
    clips.push_back(Locked());
    clips.push_back(SpinTick());
    clips.push_back(Capsule());
    return clips;
}

} // namespace sfx
