#pragma once

#include <string>
#include <vector>

#include "frame/Singletons.h"
#include "platform/core/Object.h"

class Item;
class Metadata;
class SleepStart;

// What reading a level file found, for the tools that check files (the game itself only logs).
struct LevelFileSummary {
    int records = 0;               // whole records read (up to the item cap)
    int spawned = 0;               // items made from them
    bool endsInsideRecord = false; // pieces after the last whole record: a file cut short
    bool notText = false;          // NUL bytes: not a level file at all, nothing was read
};

// Reads a level file, spawns its items under the running mode's level root (under itself in the
// design scene or with no game running), tells the running game about each (GameFlow), and keeps the level's metadata and the bodies that
// sleep until the simulation starts. Also answers the chapter and level unlocking questions of
// the selection screens. One per game scene.
class LevelController : public Singleton<LevelController> {
    INKFROG_COMPONENT(LevelController, eng::Component)
public:
    static constexpr const char* MAIN_GAME = "Main";
    static constexpr const char* DONT_DROP = "DontDrop";
    static constexpr const char* FLIP = "Flip";
    static constexpr const char* CATCH_THEM_ALL = "Catch Them All";
    static constexpr int LEVELS_PER_CHAPTER = 10;
    static constexpr int STARS_NEEDED_EACH_CHAPTER = 24;
    // The scene in which levels are edited: items go under the controller, no mode is involved.
    static constexpr const char* DESIGN_SCENE = "Design";
    // The most items one level file may place. Shipped levels place under twenty, and 250 loose
    // balls under a pouring spout still play smoothly; a thousand loose items make the physics'
    // collision step take seconds per frame, and a file with tens of thousands (a broken tool, a
    // hostile download) would stall the game for good.
    static constexpr int MAX_ITEMS_PER_LEVEL = 250;

    static void Reflect(eng::TypeBuilder<LevelController>& t) { ReflectSingleton(t); }

    void Awake() override;

    // Reads a level file and spawns its items in order. A record that cannot be spawned (unknown
    // kind, missing template, bad transform or data) is reported in the log with its place in the
    // file and skipped; the records around it still load. Files that are empty, cut inside a
    // record or hold more than MAX_ITEMS_PER_LEVEL items are logged; a file with NUL bytes is not
    // read at all. A `levelClass` of MAIN_GAME also checks for exactly one Metadata item. Then the
    // game hears OnLevelDeserialized().
    LevelFileSummary Deserialize(const std::string& data, const std::string& levelClass = {});
    // Every active item below this object, depth first, as a level file.
    std::string Serialize() const;
    // One item from its three pieces; null (error logged, nothing left behind) when it fails.
    Item* SpawnItem(const std::string& kindName, const std::string& transformText, const std::string& dataText);
    void OnItemSpawned(Item* item);

    // Forgets the sleeping bodies of the last level; the items die with the mode's level root.
    void Clear();
    // Makes what a level meets at its start the same as in a game just started, so a level plays
    // the same whatever was played before it (a retry too): the level's random stream starts from
    // the run's seed and the level, the physics steps start on the frame, the physics world starts
    // over when the last level's bodies are all gone, and the pools drop their idle copies (a
    // reused drop or line segment would enter the physics where its last use left it). Called
    // after the last attempt was torn down and before anything of the new one is made. False when
    // bodies of the last attempt were still in the physics world, which then stays as it is.
    static bool StartFresh(const std::string& game, int level);
    void StartPreSimulation() {}
    // Wakes every body that sleeps until the simulation starts, in spawn order.
    void StartSimulation();

    Metadata* metadata() const { return m_Metadata.Get(); }
    int LevelCount() const { return m_LevelCount; }
    int ChapterCount() const { return GetLevelChapter(m_LevelCount); }
    int CurrentLevel() const { return GetLevelCurrent(MAIN_GAME); }
    const std::vector<eng::Ref<SleepStart>>& sleepStarts() const { return m_SleepStart; }

    // Level and chapter queries, on the player record.
    static int GetLevelCount(const std::string& levelClass);
    static int GetLevelCurrent(const std::string& levelClass);
    static int GetLevelStars(int level);
    static int GetLevelStars(const std::string& levelClass, int level);
    static int GetLevelChapter(int level);
    static int GetStarsNeededInChapter(int chapter);
    static bool IsChapterUnlocked(int chapter);
    // Main levels only: inside an open chapter the player may play every level up to one past the
    // highest level that already has a star.
    static bool IsLevelUnlocked(int level);

private:
    bool InDesignScene() const;
    // "level record N" while a file is read, "item" for a single spawn: the start of a message.
    std::string RecordPlace() const;

    eng::Ref<Metadata> m_Metadata;
    int m_LevelCount = 0;
    std::vector<eng::Ref<SleepStart>> m_SleepStart;
    // Where the current file is in its reading, for the messages of bad records.
    int m_RecordIndex = 0;
    int m_MetadataSpawned = 0;
};
