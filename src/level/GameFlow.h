#pragma once

#include <functional>
#include <string>
#include <utility>

class Item;
namespace eng {
class Transform;
}
// Why an attempt was lost; the game tells the player before it restarts the level.
enum class LossReason { FrogScared, OutOfCandy, FrogFell };

// What the level's objects ask of the game that runs the level. The game controller sits above the
// level code (it creates the modes and loads the levels), so the level reaches it through this
// small interface: the controller installs itself while it exists. With no game running (the
// design view, a menu frog) the requests go nowhere.
class GameFlow {
public:
    virtual ~GameFlow() = default;

    // Restart the level; the game acts on the first request of an attempt only.
    virtual void Retry() = 0;
    // The first stroke began / the simulation must start; each acts once per attempt.
    virtual void StartPreSimulation() = 0;
    virtual void StartSimulation() = 0;
    virtual bool isSimulated() const = 0;
    // The attempt is lost for `reason`: the game shows why and stops the rules; the caller (a
    // scared frog) still asks for the retry itself. A game that shows nothing ignores it.
    virtual void ShowLoss(LossReason /*reason*/) {}
    // Shows or hides the game's background (a level thumbnail is taken without it). A game
    // without a background ignores it.
    virtual void SetBackgroundActive(bool /*active*/) {}

    // ---- The level file as it loads (the running mode hears of it through these) ----
    // Where the items of the level go: the running mode's level root, or null for none (they then
    // go under the level controller).
    virtual eng::Transform* LevelRoot() const { return nullptr; }
    // An item was spawned from the level file (or by hand), before it is switched on.
    virtual void OnItemSpawned(Item* /*item*/) {}
    // Every record of the level file has been read.
    virtual void OnLevelDeserialized() {}

    // Takes the picture of the level as it is on screen now and stores it as the thumbnail of
    // `level` with the file prefix `prefix`, then calls `done` (on a later frame, once the frame
    // has been drawn). The thumbnail module installs it; without one there is no picture and
    // `done` runs at once, so that nothing waits for a capture that never comes.
    using ThumbnailCapture = std::function<void(int level, const std::string& prefix, std::function<void()> done)>;
    static void SetThumbnailCapture(ThumbnailCapture capture) { s_ThumbnailCapture = std::move(capture); }
    static const ThumbnailCapture& thumbnailCapture() { return s_ThumbnailCapture; }

    // The running game, or null.
    static GameFlow* Current() { return s_Current; }
    static void Install(GameFlow* flow) { s_Current = flow; }
    // Takes `flow` out again if it is the one installed.
    static void Uninstall(GameFlow* flow)
    {
        if (s_Current == flow) s_Current = nullptr;
    }

private:
    static inline GameFlow* s_Current = nullptr;
    static inline ThumbnailCapture s_ThumbnailCapture;
};
