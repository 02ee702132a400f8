/*
 * Tries simple strokes on a level until one of them wins, and turns a batch of such results into a
 * per-chapter table with a verdict. A run opens the level through the shared AutoPlayer, reads the
 * spout and frog positions from the opened scene, then replays the level once per attempt. The
 * table needs only the collected results.
 */
#include "modes/autoplay/NaivePlayer.h"

#include <map>

#include "level/Glass.h"
#include "level/Pipe.h"
#include "modes/GameController.h"
#include "modes/Main.h"
#include "modes/autoplay/AutoPlayer.h"
#include "platform/core/Random.h"

namespace {

// Where the spouts and frogs of the open level are: the only things a naive attempt may know.
bool ReadLevel(std::vector<NaiveSpout>& spouts, std::vector<eng::Vec2>& frogs)
{
    GameController* controller = GameController::InstanceIfAny();
    const Main* main = controller ? dynamic_cast<const Main*>(controller->gameMode()) : nullptr;
    if (!main) return false;
    for (const eng::Ref<Pipe>& ref : main->Pipes())
        if (const Pipe* pipe = ref.Get()) spouts.push_back({pipe->transform().position(), pipe->directionVector()});
    for (const eng::Ref<Glass>& ref : main->Glasses())
        if (const Glass* frog = ref.Get()) frogs.push_back(frog->transform().position());
    return !spouts.empty() && !frogs.empty();
}

} // namespace

NaiveLevelResult NaivePlayer::Play(const std::string& game, int level)
{
    NaiveLevelResult result;
    result.level = level;
    if (!m_Player.OpenLevel(game, level, result.error)) return result;
    std::vector<NaiveSpout> spouts;
    std::vector<eng::Vec2> frogs;
    // The positions come from the scene that OpenLevel has just set up, so this has to follow it.
    // A failure here leaves tried at 0.
    if (!ReadLevel(spouts, frogs)) {
        result.error = "the level has no spout or no frog";
        return result;
    }
    for (const NaiveAttempt& attempt : NaiveAttempts(spouts, frogs)) {
        m_Player.SetNaiveStrokes(attempt.strokes);
        eng::Random::InitState(m_Seed);
        ++result.tried;
        if (m_Player.Play(game, level, std::nullopt).passed()) {
            result.fallsTo = attempt.name;
            break;
        }
    }
    return result;
}

bool ReportNaiveTable(const std::vector<NaiveLevelResult>& results, int levelsPerChapter, std::ostream& out)
{
    struct Chapter {
        int played = 0;
        std::vector<int> fallen;
    };
    std::map<int, Chapter> chapters;
    int guarded = 0, guardedFallen = 0;
    for (const NaiveLevelResult& r : results) {
        // Levels count from 1: with 10 per chapter, level 10 gives 9 / 10 + 1 = 1 and level 11
        // gives 10 / 10 + 1 = 2. levelsPerChapter must not be 0.
        Chapter& c = chapters[(r.level - 1) / levelsPerChapter + 1];
        ++c.played;
        if (r.falls()) c.fallen.push_back(r.level);
        if (r.level < NaivePlayer::FIRST_GUARDED_LEVEL) continue;
        ++guarded;
        if (r.falls()) ++guardedFallen;
    }
    out << "chapter | levels | fall to a naive stroke\n";
    for (const auto& [number, c] : chapters) {
        out << "      " << number << " | " << c.played << " | " << c.fallen.size();
        for (size_t i = 0; i < c.fallen.size(); ++i) out << (i ? ", " : " (") << c.fallen[i];
        out << (c.fallen.empty() ? "" : ")") << "\n";
    }
    // Multiplying keeps the test exact in integers: 2 fallen of 10 gives 10 <= 10 and passes, 2 of
    // 9 gives 10 <= 9 and does not. With no guarded levels, 0 <= 0 passes.
    const bool within = guardedFallen * NaivePlayer::GUARDED_SHARE <= guarded;
    out << "from level " << NaivePlayer::FIRST_GUARDED_LEVEL << " on: " << guardedFallen << " of " << guarded
        << " fall (at most one in " << NaivePlayer::GUARDED_SHARE << " may)" << (within ? "" : ": TOO MANY") << "\n";
    return within;
}
