#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

namespace sfx {

// One generated sound, before its level is set and it is written out.
struct Clip {
    std::string name;       // file name without ".wav"
    std::string about;      // one line for assets/Audio/README.md
    int rate = 44100;
    Buffer samples;
    double peakDb = -6.0;   // level it is normalised to
    double warmth = 0.6;    // drive of the soft saturation (0.6: barely there)
    bool loop = false;      // a seamless loop: no fades at its ends
};

class Track;

// The clip of a finished track (its samples are moved out), normalised later to `peakDb`.
Clip Finish(Track& t, std::string name, std::string about, double peakDb = -6.0);

// The sounds of the main game and its menus.
std::vector<Clip> MakeEffects();
// The endless challenges' and Don't Drop's own sounds.
std::vector<Clip> MakeChallengeEffects();
Clip MakeMusic();

} // namespace sfx
