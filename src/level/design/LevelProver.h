#pragma once

#include <string>

// What the automatic player made of a level: whether its hint strokes won it and with how many
// stars, or why not.
struct LevelProof {
    bool won = false;
    int stars = 0;
    std::string reason; // why it was not won (empty when it was)
};

// The designer refuses to save a level its own hint does not win. Playing a level to the end is
// the automatic player's job, which sits above the level code, so the designer reaches it through
// this small interface: the application installs a prover while the design view runs. With none
// installed nothing can be proved, and nothing is saved.
class LevelProver {
public:
    virtual ~LevelProver() = default;

    // Plays `levelText` as level `level` of `game` with its hint strokes.
    virtual LevelProof Prove(const std::string& game, int level, const std::string& levelText) = 0;

    static LevelProver* Current() { return s_Current; }
    static void Install(LevelProver* prover) { s_Current = prover; }
    static void Uninstall(LevelProver* prover)
    {
        if (s_Current == prover) s_Current = nullptr;
    }

private:
    static inline LevelProver* s_Current = nullptr;
};
