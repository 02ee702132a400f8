// The challenges' own sounds: Catch Them All's catch and miss, Flip's jump and landing, Don't
// Drop's landing, countdown and the lid that both Flip and Don't Drop knock off. Built from the
// voices in Instruments.h with fixed seeds, so they come out the same every time.
#include "Clip.h"
#include "Instruments.h"

namespace sfx {

namespace {

constexpr int RATE = 44100;

Clip Catch()
{
    Rng rng(0xCA7C);
    Track t(RATE, 0.5);
    // A bright gulp: a quick upward chirp, a bell on top and a pinch of sparkle.
    AddGlide(t, 0.0, 0.12, 480, 1900, 0.7, 0.002, 0.06, 0.1);
    AddBell(t, 0.06, MidiToHz(93), 0.3, 0.2); // A6
    AddSparkle(t, rng, 0.1, 3, 0.04, 96, 103, 0.08, true);
    Reverb(t.data(), RATE, 0.12, 0.3, false);
    return Finish(t, "catch", "bright upward gulp with a bell, a candy caught");
}

Clip Miss()
{
    Rng rng(0x3155);
    Track t(RATE, 0.45);
    // A dull splat on the floor and a blip falling away.
    AddNoise(t, rng, 0.0, 0.16, 0.6, 900, 260, 0.9, 0.002, 0.045);
    AddKick(t, 0.0, 0.3);
    AddGlide(t, 0.03, 0.3, 440, 140, 0.45, 0.004, 0.1);
    Lowpass(t.data(), RATE, 3000);
    return Finish(t, "miss", "dull splat and a falling blip, a candy on the floor");
}

Clip Jump()
{
    Track t(RATE, 0.4);
    // A springy boing upwards.
    AddGlide(t, 0.0, 0.3, 220, 820, 0.6, 0.004, 0.14, 0.15, {0.08, 18, 0.12});
    Reverb(t.data(), RATE, 0.1, 0.3, false);
    return Finish(t, "jump", "springy boing upwards, the frog's jump");
}

Clip Land()
{
    Rng rng(0x1A9D);
    Track t(RATE, 0.6);
    // A soft thud and a happy two-note ping: on its feet.
    AddKick(t, 0.0, 0.5);
    AddNoise(t, rng, 0.0, 0.05, 0.3, 700, 300, 1.0, 0.001, 0.02);
    AddMarimba(t, 0.04, MidiToHz(83), 0.3, 0.15); // B5
    AddMarimba(t, 0.12, MidiToHz(88), 0.3, 0.25); // E6
    Reverb(t.data(), RATE, 0.12, 0.35, false);
    return Finish(t, "land", "soft thud and a happy two-note ping, an upright landing");
}

Clip LandUpright()
{
    Rng rng(0x1A4D);
    Track t(RATE, 0.5);
    // A soft wooden thud on the landing board, with a small happy boing on top.
    AddGlide(t, 0.0, 0.2, 150, 80, 0.9, 0.003, 0.06);
    AddModal(t, 0.0, 310, 0.3, {{1.0, 1.0, 0.04}, {2.6, 0.35, 0.015}}, 0.001, 0.2);
    AddNoise(t, rng, 0.0, 0.02, 0.15, 1400, 800, 1.0, 0.001, 0.006);
    AddGlide(t, 0.03, 0.35, 520, 560, 0.35, 0.01, 0.12, 0.0, {0.4, 7, 0.12});
    return Finish(t, "land_upright", "soft wooden thud and a small boing as a frog lands on the landing board");
}

Clip LidOff()
{
    Rng rng(0x11D0);
    Track t(RATE, 0.6);
    // The lid knocked off: a bright metallic ring with a scrape, then two smaller bounces.
    const double hits[][2] = {{0.0, 0.5}, {0.22, 0.22}, {0.34, 0.1}};
    for (const auto& [at, amp] : hits) {
        AddModal(t, at, 930, amp, {{1.0, 1.0, 0.16}, {1.58, 0.6, 0.1}, {2.38, 0.4, 0.06}, {3.9, 0.15, 0.03}}, 0.0015, 0.6);
        AddNoise(t, rng, at, 0.04, amp * 0.5, 5000, 2500, 1.0, 0.0005, 0.012);
    }
    Reverb(t.data(), RATE, 0.12, 0.3, false);
    return Finish(t, "lid_off", "metallic clatter of the frog's lid knocked off, bouncing twice");
}

Clip CountdownTick()
{
    Rng rng(0xC071);
    Track t(RATE, 0.15);
    // A clock tick: a sharp click into a clear, short tone.
    AddNoise(t, rng, 0.0, 0.006, 0.4, 2400, 2400, 1.2, 0.0003, 0.0015);
    AddModal(t, 0.0, 1180, 0.5, {{1.0, 1.0, 0.045}, {2.0, 0.15, 0.02}}, 0.002, 0.15);
    return Finish(t, "countdown_tick", "clock tick of each second of the landing countdown", -8.0);
}

} // namespace

std::vector<Clip> MakeChallengeEffects()
{
    return {Catch(), Miss(), Jump(), Land(), LandUpright(), LidOff(), CountdownTick()};
}

} // namespace sfx
