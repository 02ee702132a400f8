#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

class Item;
class LevelController;

// The level designer's view: the level's items stand still under the level controller; the
// pointer drags them about (on a grid of hundredths of a unit), and S writes the level back to its file. P plays the level as it
// stands (sleeping bodies wake, every spout opens) to see how the candy flows.
class DesignView : public eng::Component {
    INKFROG_COMPONENT(DesignView, eng::Component)
public:
    void Setup(LevelController* controller, std::filesystem::path file);

    void Update() override;

    // Writes the level to its file (through a temporary file, so a failed write never leaves half
    // a level). False, logged, on failure.
    bool Save();
    // Lets time run, wakes what sleeps until the start and opens every spout.
    void Play();
    bool isPlaying() const { return m_Playing; }
    // The item under a world point, or null.
    Item* ItemAt(eng::Vec2 world) const;

private:
    eng::Ref<LevelController> m_Controller;
    std::filesystem::path m_File;
    eng::Ref<Item> m_Dragged;
    eng::Vec2 m_GrabOffset{};
    bool m_Playing = false;
};
