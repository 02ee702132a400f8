/*
 * Turns a level file's text into live items and back, and works out which levels and chapters the
 * player may enter. Deserialize cuts the text into records of three pieces and hands them to
 * SpawnItem, which makes the item, fills it, passes it to OnItemSpawned and activates it last.
 * OnItemSpawned collects the metadata and the sleeping bodies that StartSimulation wakes later, so
 * Clear belongs between two levels. The unlocking queries need no loaded level; they work from the
 * player record.
 */
#include "level/LevelController.h"

#include <algorithm>
#include <exception>

#include "economy/PlayerData.h"
#include "level/GameAssets.h"
#include "level/GameFlow.h"
#include "level/Item.h"
#include "level/ItemKinds.h"
#include "level/Metadata.h"
#include "level/SleepStart.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics2D.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(LevelController)

namespace {

// Depth first, in sibling order, like the hierarchy reads.
void CollectItems(const eng::Transform& t, std::vector<Item*>& out)
{
    for (eng::Transform* child : t.children()) {
        const eng::GameObject& o = child->gameObject();
        // The skip also leaves out everything below such an object, since the recursion is not
        // reached.
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        for (Item* item : o.GetComponents<Item>())
            if (item->enabled()) out.push_back(item);
        CollectItems(*child, out);
    }
}

} // namespace

void LevelController::Awake()
{
    Singleton<LevelController>::Awake();
    // Read once here, so LevelCount() is 0 until Awake has run.
    m_LevelCount = GameAssets::LevelCount(MAIN_GAME);
}

bool LevelController::InDesignScene() const
{
    const eng::Scene* scene = gameObject().scene();
    return scene && scene->name() == DESIGN_SCENE;
}

std::string LevelController::RecordPlace() const
{
    // The index counts from 1 while a file is read; 0 means that no file is being read.
    return m_RecordIndex > 0 ? "level record " + std::to_string(m_RecordIndex) : std::string("item");
}

LevelFileSummary LevelController::Deserialize(const std::string& data, const std::string& levelClass)
{
    LevelFileSummary summary;
    m_RecordIndex = 0;
    // Single spawns raise this counter too, so without the reset they would count towards this
    // file's Metadata check.
    m_MetadataSpawned = 0;
    if (data.find('\0') != std::string::npos) {
        eng::Log::Error("level file holds NUL bytes: it is not a level file, nothing is loaded");
        summary.notText = true;
        // The game hears the end of loading on this early way out as well.
        if (GameFlow* game = GameFlow::Current()) game->OnLevelDeserialized();
        return summary;
    }
    // Split at every bar, keeping empty pieces; records are three pieces each and an incomplete
    // group at the end is ignored.
    int state = 0;
    std::string kind, transformText;
    size_t start = 0;
    // "Pipe|1 2 0 1 1|{}" gives one record and ends in state 0. One more bar at the end opens an
    // empty fourth piece, taken as a kind name, so the state ends at 1 and the file is reported as
    // cut short.
    while (true) {
        size_t bar = data.find('|', start);
        size_t end = bar == std::string::npos ? data.size() : bar;
        std::string piece = data.substr(start, end - start);
        if (state == 0) {
            // Hand-edited files may put each record on its own line.
            size_t first = piece.find_first_not_of(" \t\r\n");
            size_t last = piece.find_last_not_of(" \t\r\n");
            kind = first == std::string::npos ? std::string() : piece.substr(first, last - first + 1);
            state = 1;
        } else if (state == 1) {
            transformText = std::move(piece);
            state = 2;
        } else {
            // Tested when the third piece of record 251 arrives. The state goes back to 0 so that
            // stopping here is not also reported as a file cut short.
            if (m_RecordIndex == MAX_ITEMS_PER_LEVEL) {
                eng::Log::Error("level file has more than ", MAX_ITEMS_PER_LEVEL, " items; the rest are skipped");
                state = 0;
                break;
            }
            // Raised before the spawn so that error messages name this record; a record that fails
            // counts in records but not in spawned.
            ++m_RecordIndex;
            if (SpawnItem(kind, transformText, piece)) ++summary.spawned;
            state = 0;
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    summary.records = m_RecordIndex;
    // Later single spawns must be reported as "item" again, not as part of this file.
    m_RecordIndex = 0;
    // Tested before the state, because an empty text still yields one empty piece and leaves the
    // state at 1. In the other branch the state equals the number of leftover pieces, 1 or 2.
    if (data.find_first_not_of(" \t\r\n") == std::string::npos) {
        eng::Log::Warning("level file is empty: no items");
    } else if (state != 0) {
        summary.endsInsideRecord = true;
        eng::Log::Warning("level file ends inside a record after ", summary.records, " whole records (cut short?): the last ", state,
                          state == 1 ? " piece is" : " pieces are", " ignored");
    }
    if (levelClass == MAIN_GAME && summary.records > 0 && m_MetadataSpawned != 1) {
        if (m_MetadataSpawned == 0) eng::Log::Warning("main level has no Metadata item: no ink budget, no hints, no stars to grade");
        else eng::Log::Warning("main level has ", m_MetadataSpawned, " Metadata items; the last one counts");
    }
    if (GameFlow* game = GameFlow::Current()) game->OnLevelDeserialized();
    return summary;
}

Item* LevelController::SpawnItem(const std::string& kindName, const std::string& transformText, const std::string& dataText)
{
    // The name is cut to 60 characters, as a broken file can put a very long piece in its place.
    auto fail = [&](const std::string& why) { eng::Log::Error(RecordPlace(), " \"", kindName.substr(0, 60), "\" skipped: ", why); };
    // Only known kinds: the name becomes a resource path, and a level file must not reach other
    // templates (a mode, a screen) through it.
    const ItemKind* kind = ItemKinds::Find(kindName);
    if (!kind) {
        fail("no such item kind");
        return nullptr;
    }

    eng::Transform* parent = &transform();
    if (!InDesignScene()) {
        if (GameFlow* game = GameFlow::Current(); game && game->LevelRoot()) parent = game->LevelRoot();
    }

    Item* item = GameAssets::Item(kindName, parent);
    if (!item) {
        fail("its template \"" + GameAssets::Format(GameAssets::ITEM_PATH_FORMAT, kindName) + "\" cannot be made");
        return nullptr;
    }
    eng::GameObject& object = item->gameObject();
    object.SetName(kindName);
    try {
        // Either call can throw once the object exists, so the handler destroys it. The mode hears
        // of the item after both have succeeded and so is not told of a half-read one.
        item->DeserializeTransform(transformText);
        item->Deserialize(dataText);
    } catch (const std::exception& e) {
        fail(e.what());
        eng::World::Get().DestroyImmediate(&object);
        return nullptr;
    }
    // Pieces after the fifth are not read; say so, they are most likely a slip of the editor.
    if (std::count(transformText.begin(), transformText.end(), ' ') > 4)
        eng::Log::Warning(RecordPlace(), " \"", kindName, "\": numbers after the fifth in \"", transformText.substr(0, 80), "\" are ignored");
    // Comes before SetActive, so the mode can adjust or destroy the item before it is switched on
    // here.
    OnItemSpawned(item);
    // The mode may have destroyed what it was given.
    if (object.isDestroyed()) return nullptr;
    object.SetActive(true);
    return item;
}

void LevelController::OnItemSpawned(Item* item)
{
    if (!item) return;
    if (auto* m = dynamic_cast<Metadata*>(item)) {
        // A later Metadata item replaces an earlier one.
        m_Metadata = m;
        ++m_MetadataSpawned;
    }
    // The sleeper is looked up on the item's own object, and the order of this list is the order
    // of waking.
    if (SleepStart* sleep = item->gameObject().GetComponent<SleepStart>()) m_SleepStart.emplace_back(sleep);
    if (GameFlow* game = GameFlow::Current()) game->OnItemSpawned(item);
}

std::string LevelController::Serialize() const
{
    std::vector<Item*> items;
    CollectItems(transform(), items);
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        Item* item = items[i];
        // Bars stand between records and not after the last, so Deserialize ends in state 0 when
        // it reads this text. Two items give five bars.
        if (i > 0) out += '|';
        const char* kind = item->TypeName();
        // An empty type name falls back on the object's name, which SpawnItem has set to the kind.
        out += *kind ? std::string(kind) : item->gameObject().name();
        out += '|';
        out += item->SerializeTransform();
        out += '|';
        out += item->Serialize();
    }
    return out;
}

void LevelController::Clear() { m_SleepStart.clear(); }

bool LevelController::StartFresh(const std::string& game, int level)
{
    eng::Random::StartLevel(game, level);
    eng::World::Get().RestartFixedSteps();
    if (GPoolManager* pools = GPoolManager::Instance()) pools->DiscardIdle();
    return eng::Physics2D::RenewWorldIfEmpty();
}

void LevelController::StartSimulation()
{
    // A body destroyed since it was spawned gives null here and is passed over.
    for (auto& s : m_SleepStart)
        if (SleepStart* sleep = s.Get()) sleep->Simulate();
}

int LevelController::GetLevelCount(const std::string& levelClass) { return GameAssets::LevelCount(levelClass); }

int LevelController::GetLevelCurrent(const std::string& levelClass) { return PlayerData::Current().CurrentLevel(levelClass); }

int LevelController::GetLevelStars(int level) { return GetLevelStars(MAIN_GAME, level); }

int LevelController::GetLevelStars(const std::string& levelClass, int level) { return PlayerData::Current().LevelStars(levelClass, level); }

int LevelController::GetLevelChapter(int level)
{
    // Rounded up: levels 1-10 are chapter 1. Written so that it never overflows.
    if (level <= 0) return level / LEVELS_PER_CHAPTER;
    // Level 10 gives 9 / 10 + 1 = 1 and level 11 gives 10 / 10 + 1 = 2. Level 0 takes the branch
    // above and gives chapter 0.
    return (level - 1) / LEVELS_PER_CHAPTER + 1;
}

// Chapter 1 needs 0 stars, chapter 2 needs 24 and chapter 3 needs 48, counted over the player's
// total.
int LevelController::GetStarsNeededInChapter(int chapter) { return STARS_NEEDED_EACH_CHAPTER * chapter - STARS_NEEDED_EACH_CHAPTER; }

bool LevelController::IsChapterUnlocked(int chapter) { return PlayerData::Current().stars >= GetStarsNeededInChapter(chapter); }

bool LevelController::IsLevelUnlocked(int level)
{
    int chapter = GetLevelChapter(level);
    if (!IsChapterUnlocked(chapter)) return false;
    // The first level of an open chapter (1, 11, 21) needs no star in the levels before it.
    if (level % LEVELS_PER_CHAPTER == 1) return true;
    // For chapter 2 this is 20 - 9 = 11.
    int first = LEVELS_PER_CHAPTER * chapter - (LEVELS_PER_CHAPTER - 1);
    // Without any star the reach is first - 1, so the last line opens just the first level.
    int reach = GetLevelStars(first) > 0 ? first : first - 1;
    // Gaps do not matter: stars on 11 and 14 alone give a reach of 14, which opens 11 to 15.
    for (int l = first; l < first + LEVELS_PER_CHAPTER; ++l)
        if (GetLevelStars(l) > 0) reach = std::max(reach, l);
    return level <= reach + 1;
}
