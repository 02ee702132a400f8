#pragma once

#include <filesystem>
#include <string>

#include "level/design/LevelProver.h"

// Proves a level for the designer by running "inkfrog autoplay" on it in a child process: the
// level is laid into a scratch copy of the content, so the file being
// edited is not touched before it is proved and the editor's own world is left alone.
class AutoplayProver : public LevelProver {
public:
    // `program` is the game's executable.
    explicit AutoplayProver(std::filesystem::path program) : m_Program(std::move(program)) {}

    LevelProof Prove(const std::string& game, int level, const std::string& levelText) override;

    // Reads the automatic player's line about `level` ("level 3: won, 3 stars, ..." or
    // "level 3: FAILED (out of candy), ..."); not won, with a reason, when there is none.
    static LevelProof ReadReport(const std::string& output, int level);

private:
    std::filesystem::path m_Program;
};
