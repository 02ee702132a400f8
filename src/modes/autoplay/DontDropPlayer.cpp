/*
 * Solves a Don't Drop level by tapping its labelled objects away in label order, and reports a win
 * or a sentence saying what went wrong. Play opens the level, gets the sequence from TapOrder, and
 * for each object waits, asks TapPoint for a spot where a tap would hit it, and sends the tap.
 * Afterwards it steps frames until the level is completed, restarts or runs out of time. An empty
 * `result.reason` means nothing has gone wrong so far; the first reason set stops the tapping and
 * skips that final wait.
 */
#include "modes/autoplay/DontDropPlayer.h"

#include <algorithm>
#include <charconv>

#include "level/Glass.h"
#include "level/LevelController.h"
#include "level/LevelData.h"
#include "modes/DontDrop.h"
#include "modes/GameController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"

using eng::Vec2;

namespace {

// An item that carries no custom data gets an empty label, which TapOrder takes as a sign to leave
// it out.
std::string LabelOf(Item* item)
{
    auto* custom = dynamic_cast<ICustomData*>(item);
    return custom ? custom->GetCustomData() : std::string();
}

// The whole text must be a number: "10" is 10, while "2b" is none and is sorted as text.
std::optional<long> NumberOf(const std::string& text)
{
    long value = 0;
    auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || at != text.data() + text.size()) return std::nullopt;
    return value;
}

// "_start" after the stem: "shots/level_3.png" becomes "shots/level_3_start.png".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix)
{
    return file.parent_path() / (file.stem().string() + suffix + file.extension().string());
}

// The first cause that fits is the one reported. A frog whose reference has gone empty was tapped
// away; one that still exists but whose body is no longer simulated fell out of the level.
std::string DescribeLoss(const DontDrop* mode)
{
    if (!mode) return "lost: the mode went away";
    if (mode->isLidFallen()) return "lost: the frog tipped over and its lid fell off";
    for (const eng::Ref<Glass>& ref : mode->Glasses()) {
        const Glass* frog = ref.Get();
        if (!frog) return "lost: a frog was tapped away";
        if (frog->body() && !frog->body()->simulated()) return "lost: a frog fell out of the level";
    }
    return "lost: the level restarted";
}

} // namespace

std::vector<Item*> DontDropPlayer::TapOrder(const std::vector<Item*>& objects)
{
    std::vector<Item*> order;
    for (Item* item : objects)
        if (item && !LabelOf(item).empty()) order.push_back(item);
    // Labels "b", "10", "a", "2" come out as 2, 10, a, b. The sort is stable, so objects with
    // equal labels keep the order they came in.
    std::stable_sort(order.begin(), order.end(), [](Item* a, Item* b) {
        const std::string la = LabelOf(a), lb = LabelOf(b);
        const std::optional<long> na = NumberOf(la), nb = NumberOf(lb);
        if (na && nb) return *na < *nb;
        // At most one of the two is a number here. If neither is, both optionals are empty and
        // compare equal, and the text decides.
        if (na != nb) return bool(na); // numbers first
        return la < lb;
    });
    return order;
}

std::optional<Vec2> DontDropPlayer::TapPoint(Item& item)
{
    // The middle of each of its shapes first, then points around it: a tap must land on the
    // object itself, not on a drop of candy or a neighbour lying over it.
    static constexpr float OFFSETS[][2] = {{0, 0}, {0.15f, 0}, {-0.15f, 0}, {0, 0.1f}, {0, -0.1f}, {-0.25f, -0.25f},
                                          {0.25f, -0.25f}, {-0.25f, 0.25f}, {0.25f, 0.25f}, {0.4f, 0}, {-0.4f, 0}};
    const eng::Transform& own = item.transform();
    for (eng::Collider2D* shape : item.gameObject().GetComponentsInChildren<eng::Collider2D>()) {
        if (shape->isTrigger()) continue;
        const eng::Rect box = shape->bounds();
        const Vec2 centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
        // Asks the physics what lies at the point. A hit on a child of the item counts as the item
        // itself; a hit on anything else means that the item is covered there.
        auto hitsOwn = [&own](Vec2 point) {
            eng::Collider2D* hit = eng::Physics2D::OverlapPoint(point, eng::kDefaultRaycastLayers);
            if (!hit) return false;
            const eng::Transform& t = hit->gameObject().transform();
            return &t == &own || t.IsChildOf(&own);
        };
        for (const auto& o : OFFSETS) {
            // The offsets are fractions of the box. For a box 2 wide and 1 high centred on (1, 2),
            // the pair {0.25, -0.25} gives the point (1.5, 1.75).
            const Vec2 point{centre.x + o[0] * box.w, centre.y + o[1] * box.h};
            // Well inside, not on an edge, where the round trip to screen pixels could miss.
            if (hitsOwn(point) && hitsOwn(point + Vec2{TAP_MARGIN, 0}) && hitsOwn(point - Vec2{TAP_MARGIN, 0}) &&
                hitsOwn(point + Vec2{0, TAP_MARGIN}) && hitsOwn(point - Vec2{0, TAP_MARGIN}))
                return point;
        }
    }
    // Every point tried on every solid shape was covered or too close to an edge.
    return std::nullopt;
}

void DontDropPlayer::Tap(Vec2 world)
{
    eng::Camera* camera = eng::Camera::main();
    // Worked out once for both events, so a camera that moves during the first frame does not turn
    // the tap into a drag.
    const Vec2 screen = camera ? camera->WorldToScreenPoint(world) : world;
    eng::Input::QueuePointer(eng::Input::PointerAction::Down, screen);
    m_Player.Frame();
    eng::Input::QueuePointer(eng::Input::PointerAction::Up, screen);
    m_Player.Frame();
}

void DontDropPlayer::Wait(float seconds)
{
    GameController* controller = GameController::InstanceIfAny();
    const long frames = long(seconds / eng::Application::HEADLESS_FRAME_SECONDS);
    // Ends early once the level is finished or restarting, so callers must check for that again
    // after waiting. Without a controller no frame is run.
    for (long n = 0; n < frames && controller && !controller->isFinished() && !controller->isRetrying(); ++n) m_Player.Frame();
}

AutoplayLevelResult DontDropPlayer::Play(int level, const std::optional<std::filesystem::path>& screenshot)
{
    AutoplayLevelResult result;
    result.level = level;
    if (!m_Player.OpenLevel(LevelController::DONT_DROP, level, result.reason)) return result;
    eng::Application& app = m_Player.app();
    const long start = app.frameCount();
    if (screenshot) app.SaveScreenshot(WithSuffix(*screenshot, "_start"));
    GameController* controller = GameController::InstanceIfAny();
    eng::Ref<DontDrop> mode = dynamic_cast<DontDrop*>(controller->gameMode());
    if (!mode) {
        result.reason = "the game has no Don't Drop mode";
        return result;
    }
    std::vector<Item*> objects;
    for (const eng::Ref<Item>& ref : mode->Objects()) objects.push_back(ref.Get());
    // Held as references rather than plain pointers, because the taps destroy these objects while
    // the list is still in use.
    std::vector<eng::Ref<Item>> order;
    for (Item* item : TapOrder(objects)) order.emplace_back(item);
    if (order.empty()) {
        result.reason = "the level has no labelled objects to tap";
        return result;
    }

    Wait(SETTLE_TIME);
    for (size_t i = 0; i < order.size() && !controller->isFinished() && !controller->isRetrying(); ++i) {
        if (i > 0) Wait(TAP_GAP);
        // The level may have ended during the gap. Leaving without a reason lets the code below
        // judge the outcome.
        if (controller->isFinished() || controller->isRetrying()) break;
        Item* item = order[i].Get();
        std::optional<Vec2> point = item ? TapPoint(*item) : std::nullopt;
        if (!point) {
            result.reason = "object " + std::to_string(i + 1) + " of the tap order is gone or covered";
            break;
        }
        Tap(*point);
        // The reference goes empty when its object is destroyed, so one that is still set after
        // the tap's two frames means that the tap did not remove it.
        if (order[i]) {
            result.reason = "object " + std::to_string(i + 1) + " of the tap order was not removed by its tap";
            break;
        }
    }

    const long limit = app.frameCount() + long(FINISH_TIME_LIMIT / eng::Application::HEADLESS_FRAME_SECONDS);
    // A reason set during the tapping skips this wait, so the outcome picture shows the level as
    // it was when the tapping stopped.
    while (result.reason.empty() && mode && !controller->isCompleted() && !controller->isRetrying() && app.frameCount() < limit)
        m_Player.Frame();
    // Counted from the opening of the level in frames of fixed length, so it is game time,
    // including the settling and the gaps, and does not depend on how fast the machine runs.
    result.seconds = float(app.frameCount() - start) * eng::Application::HEADLESS_FRAME_SECONDS;
    if (screenshot) app.SaveScreenshot(*screenshot);
    if (!result.reason.empty()) return result;
    // Completion is looked at before a restart. A win here gives one star, whatever the time
    // taken.
    if (controller->isCompleted() && mode) {
        result.won = true;
        result.stars = 1;
    } else if (controller->isRetrying()) {
        result.reason = DescribeLoss(mode.Get());
    } else {
        result.reason = "not solved within the time limit";
    }
    return result;
}
