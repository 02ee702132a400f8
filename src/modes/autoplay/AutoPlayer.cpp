/*
 * Plays a level of the running game by feeding it pointer events one frame at a time, then runs
 * frames until the game controller reports an outcome and measures what is in play. Play leads:
 * OpenLevel, then either whole strokes through Draw, or BuyHint with taps and one tracing stroke,
 * then the waiting loop. Hint points are stored relative to their hint, so the helpers turn and
 * shift them into world space, and ToScreen converts them for the input queue. The game must
 * already rest on its first screen, which WaitForMenu sees to.
 */
#include "modes/autoplay/AutoPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "drawing/DrawController.h"
#include "drawing/Hint.h"
#include "drawing/Line.h"
#include "economy/PlayerData.h"
#include "frame/GameManager.h"
#include "level/Glass.h"
#include "level/LevelController.h"
#include "level/Metadata.h"
#include "level/WaterDrop.h"
#include "modes/Game.h"
#include "modes/GameController.h"
#include "modes/Main.h"
#include "modes/MainModeGame.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Application.h"

using eng::Vec2;

namespace {

// Without a main camera the snapped world point is returned as it is.
Vec2 ToScreen(Vec2 world)
{
    eng::Camera* camera = eng::Camera::main();
    // A point on the stroke grid comes back to the same grid point through any window's camera.
    world = DrawController::OnPointGrid(world);
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// The centre and the half size, on the world axes, of a hint's touch area (its points' box plus
// the margin, turned with the hint).
void TouchArea(const Metadata::Hint& hint, Vec2& centre, Vec2& half)
{
    // The box starts inside out, so the first point sets both corners.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 p : hint.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // With no points the box would stay inside out; collapsing it to the origin leaves an area of
    // the minimum size at the hint's own position.
    if (hint.points.empty()) lo = hi = Vec2{};
    const Vec2 local = (lo + hi) * 0.5f;
    const Vec2 size{std::max(Hint::MIN_TOUCH_SIZE, hi.x - lo.x + Hint::TOUCH_MARGIN),
                    std::max(Hint::MIN_TOUCH_SIZE, hi.y - lo.y + Hint::TOUCH_MARGIN)};
    // The box is measured before the hint's turn, so its centre has to be turned too before the
    // position is added.
    centre = hint.position.xy() + local.Rotated(hint.rotation);
    const float r = hint.rotation * 3.14159265f / 180.0f;
    const float c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    // Half the extent of the upright box that encloses the turned one. A 4 by 2 area turned by 90
    // degrees has c = 0 and s = 1, which gives a half size of 1 by 2.
    half = {(size.x * c + size.y * s) * 0.5f, (size.x * s + size.y * c) * 0.5f};
}

// "shots/level_3.png" with "_flow" is "shots/level_3_flow.png".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix)
{
    return file.parent_path() / (file.stem().string() + suffix + file.extension().string());
}

// What made the main rules give up on a level, as far as the frogs tell.
std::string DescribeLoss(const Main* main)
{
    // The first frog that shows a cause decides the text, and the candy is looked at after the
    // frogs. The countdown is not tested: it is the answer when nothing else fits, also when
    // `main` is null because the level runs another mode.
    if (main) {
        for (const eng::Ref<Glass>& ref : main->Glasses()) {
            const Glass* frog = ref.Get();
            if (!frog) continue;
            if (frog->state == Glass::FrogState::Die) return "lost: a line touched a frog's mouth";
            if (frog->body() && !frog->body()->simulated()) return "lost: a frog fell out of play";
        }
        if (main->IsAllPipeEmpty()) return "lost: the candy ran out before every frog was full";
    }
    return "lost: the countdown ran out";
}

} // namespace

// Hints without points are dropped because Draw reads the first point of its stroke. A hint of one
// point stays in as a stroke of one point, which Draw turns into a tap.
std::vector<std::vector<Vec2>> AutoPlayer::SolutionStrokes(const Metadata& metadata)
{
    std::vector<std::vector<Vec2>> strokes;
    for (const Metadata::Hint& hint : metadata.data.hints) {
        std::vector<Vec2> stroke;
        for (Vec2 p : hint.points) stroke.push_back(hint.position.xy() + p.Rotated(hint.rotation));
        if (!stroke.empty()) strokes.push_back(std::move(stroke));
    }
    return strokes;
}

std::vector<Vec2> AutoPlayer::TraceStroke(const Metadata& metadata)
{
    std::vector<Vec2> stroke;
    for (const Metadata::Hint& hint : metadata.data.hints) {
        // A hint of one point is a tap, which Play makes separately through Taps. If only such
        // hints exist the stroke comes back empty, and Play must not hand that to Draw.
        if (hint.points.size() == 1) continue;
        Vec2 centre, half;
        TouchArea(hint, centre, half);
        // The finger comes down outside the first area, so that its first move enters it.
        if (stroke.empty()) stroke.push_back(centre + Vec2{0.0f, half.y + 0.3f});
        stroke.push_back(centre);
    }
    return stroke;
}

std::vector<Vec2> AutoPlayer::Taps(const Metadata& metadata, bool beforeLines)
{
    std::vector<Vec2> taps;
    bool lineSeen = false;
    for (const Metadata::Hint& hint : metadata.data.hints) {
        if (hint.points.size() != 1) {
            lineSeen = true;
            continue;
        }
        // For the hints tap A, line, tap B, `beforeLines` true picks A (no line seen yet) and
        // false picks B. With no line at all, every tap counts as before the lines.
        if (lineSeen != beforeLines) taps.push_back(hint.position.xy() + hint.points.front().Rotated(hint.rotation));
    }
    return taps;
}

uint64_t AutoPlayer::DropDigest()
{
    // Each position is kept as the raw bits of its floats, so a difference in the last bit changes
    // the digest. Sorting by bits is not numeric order, but any fixed order will do to cancel the
    // order in which the drops were found.
    std::vector<std::pair<uint32_t, uint32_t>> places;
    for (const WaterDrop* drop : eng::World::Get().FindObjectsOfType<WaterDrop>()) {
        const Vec2 p = drop->transform().position();
        places.emplace_back(std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y));
    }
    std::sort(places.begin(), places.end());
    // FNV-1a over the sorted bits.
    uint64_t digest = 14695981039346656037ull;
    // Bytes are taken from the low end by shifting, so the result does not depend on the machine's
    // byte order.
    auto mix = [&digest](uint32_t word) {
        for (int byte = 0; byte < 4; ++byte) digest = (digest ^ ((word >> (8 * byte)) & 0xffu)) * 1099511628211ull;
    };
    for (auto [x, y] : places) {
        mix(x);
        mix(y);
    }
    return digest;
}

float AutoPlayer::LineLength()
{
    float length = 0.0f;
    std::vector<eng::Vec3> points;
    for (const eng::Ref<Line>& ref : DrawController::Instance()->Lines()) {
        const Line* line = ref.Get();
        const eng::LineRenderer* renderer = line ? line->lineRenderer.Get() : nullptr;
        // Lines that are switched off are not in play and add nothing.
        if (!renderer || !line->gameObject().activeInHierarchy()) continue;
        points.resize(size_t(renderer->positionCount()));
        // The buffer is reused from line to line, so the loop goes by the count just written. A
        // line of fewer than two points has no segment and adds 0.
        const int count = renderer->GetPositions(std::span<eng::Vec3>(points));
        for (int i = 1; i < count; ++i) length += Vec2::Distance(points[size_t(i - 1)].xy(), points[size_t(i)].xy());
    }
    return length;
}

void AutoPlayer::Frame() { m_App.Frame(); }
void AutoPlayer::SaveScreenshot(const std::filesystem::path& file) { m_App.SaveScreenshot(file); }

bool AutoPlayer::WaitForMenu(std::string& error)
{
    // Readiness is tested before a frame is run, so a game already at rest loses no frame. A false
    // from the application's frame call ends the wait early, with the same error as running out of
    // frames.
    for (long n = 0; n < BOOT_FRAME_LIMIT; ++n) {
        GameManager* manager = GameManager::Instance();
        if (manager && manager->currentState() && !manager->isBusy()) return true;
        if (!m_App.Frame()) break;
    }
    error = "the game did not reach its first screen";
    return false;
}

bool AutoPlayer::OpenLevel(const std::string& game, int level, std::string& error)
{
    GameManager* manager = GameManager::Instance();
    // A screen switch still under way, such as the one left by the previous level, is given time
    // to end before a new one is asked for.
    for (long n = 0; manager && manager->isBusy() && n < OPEN_FRAME_LIMIT; ++n) Frame();
    if (!manager || manager->isBusy()) {
        error = "the screen manager is not ready";
        return false;
    }
    // As the menus do: the game screen learns the game and the level, then the manager switches.
    Game* screen = dynamic_cast<Game*>(manager->FindStateByName(Game::STATE_NAME));
    if (!screen) {
        error = "there is no game screen";
        return false;
    }
    screen->SetGameName(game);
    screen->SetLevel(level);
    screen->showHintOntRetry = false;
    manager->Load(Game::STATE_NAME);
    for (long n = 0; n < OPEN_FRAME_LIMIT; ++n) {
        Frame();
        // Both are looked up again after each frame, since either may be null during the switch.
        // Comparing the level keeps a controller that still holds another level from passing as
        // ready.
        GameController* controller = GameController::InstanceIfAny();
        Mode* mode = controller ? controller->gameMode() : nullptr;
        // Ready once the switch has faded out and the mode's play screen is up.
        if (!manager->isBusy() && manager->currentState() == screen && mode && controller->level() == level &&
            mode->currentState() && !mode->isBusy())
            return true;
    }
    error = "the level did not open";
    return false;
}

// The stroke must not be empty. Each event gets a frame of its own, so the game sees the finger
// travel instead of jump; a stroke of one point is a press and a release in the same place, two
// frames in all.
void AutoPlayer::Draw(const std::vector<Vec2>& stroke)
{
    using Action = eng::Input::PointerAction;
    eng::Input::QueuePointer(Action::Down, ToScreen(stroke.front()));
    Frame();
    Vec2 at = stroke.front();
    for (size_t i = 1; i < stroke.size(); ++i) {
        const Vec2 to = stroke[i];
        // A distance of 0.6 at a step of 0.25 gives 2.4, rounded up to 3 moves of 0.2 each. A
        // repeated point still sends one move.
        const int steps = std::max(1, int(std::ceil(Vec2::Distance(at, to) / DRAW_STEP)));
        for (int s = 1; s <= steps; ++s) {
            eng::Input::QueuePointer(Action::Move, ToScreen(Vec2::Lerp(at, to, float(s) / float(steps))));
            Frame();
        }
        at = to;
    }
    eng::Input::QueuePointer(Action::Up, ToScreen(at));
    Frame();
}

// Needs an open level, as the controller is used without a test. It changes and saves the player
// record, so tokens held before the call are gone afterwards.
bool AutoPlayer::BuyHint(std::string& error)
{
    GameController* controller = GameController::InstanceIfAny();
    // The first level shows its hint by itself, with the tutorial.
    if (controller->isHintShown()) return true;
    Main* main = dynamic_cast<Main*>(controller->gameMode());
    MainMode::Game* screen = main ? main->gameState() : nullptr;
    if (!screen) {
        error = "the mode has no play screen with a hint button";
        return false;
    }
    // Paid in coins, the way a player without hint tokens buys one.
    PlayerData& record = PlayerData::Instance() ? *PlayerData::Instance() : PlayerData::Load();
    record.hints = 0;
    // Coins are only topped up to the price; a larger sum is left alone.
    record.coins = std::max(record.coins, MainModeConfig::HINT);
    record.Save();
    screen->OnButtonHint();
    Frame();
    // The controller's flag alone is not enough: the tracing stroke needs hints on the drawing to
    // cross.
    if (!controller->isHintShown() || DrawController::Instance()->Hints().empty()) {
        error = "the hint could not be bought";
        return false;
    }
    return true;
}

AutoplayLevelResult AutoPlayer::Play(const std::string& game, int level, const std::optional<std::filesystem::path>& screenshot)
{
    AutoplayLevelResult result;
    result.level = level;
    {
        // A record the game cannot read is skipped with an error; the level may still be won
        // without it, but it is not the level as authored.
        eng::LogCapture log;
        // The capture lasts for this block only, so errors logged later, during play, do not fail
        // the level here.
        if (!OpenLevel(game, level, result.reason)) return result;
        for (const eng::LogCapture::Line& line : log.Lines())
            if (line.level == eng::Log::Level::Error && line.message.find("level record") != std::string::npos) {
                result.reason = "the level file has a record the game cannot read: " + line.message;
                return result;
            }
    }
    // Counted from here, the frames spent opening the level are in neither the result nor the time
    // limit, while those spent drawing are in both.
    const long start = m_App.frameCount();
    if (screenshot) m_App.SaveScreenshot(WithSuffix(*screenshot, "_start"));
    GameController* controller = GameController::InstanceIfAny();
    eng::Ref<Mode> mode = controller->gameMode();
    LevelController* levelController = LevelController::Instance();
    const Metadata* metadata = levelController ? levelController->metadata() : nullptr;
    if (!metadata || metadata->data.hints.empty()) {
        result.reason = "the level has no solution strokes";
        return result;
    }
    result.inkBudget = metadata->data.ink;

    if (m_Mode == AutoplayMode::Draw || m_Mode == AutoplayMode::Naive) {
        // The choice yields a vector of its own, complete before the first stroke is drawn, so the
        // frames run inside Draw cannot change the list being walked.
        for (const std::vector<Vec2>& stroke : m_Mode == AutoplayMode::Naive ? m_NaiveStrokes : SolutionStrokes(*metadata)) {
            // The level may be decided between strokes; drawing on would then act on a finished or
            // restarting level.
            if (controller->isFinished() || controller->isRetrying()) break;
            Draw(stroke);
        }
    } else {
        if (!BuyHint(result.reason)) return result;
        // The order matters: these taps come before the first line in the hint list, so they are
        // made before the trace, and the rest follow it.
        for (Vec2 tap : Taps(*metadata, true)) Draw({tap});
        if (std::vector<Vec2> trace = TraceStroke(*metadata); !trace.empty()) Draw(trace);
        for (Vec2 tap : Taps(*metadata, false)) {
            if (controller->isFinished() || controller->isRetrying()) break;
            Draw({tap});
        }
    }

    const long limit = start + long(LEVEL_TIME_LIMIT / eng::Application::HEADLESS_FRAME_SECONDS);
    // A look at the candy on its way, for whoever reviews the level.
    const long flowing = m_App.frameCount() + long(FLOW_SCREENSHOT_DELAY / eng::Application::HEADLESS_FRAME_SECONDS);
    // The mode is tested again on each pass because frames run in between and the reference may no
    // longer lead to an object.
    while (!controller->isCompleted() && !controller->isRetrying() && mode && m_App.frameCount() < limit) {
        Frame();
        // A level decided before this frame is reached gets no "_flow" picture.
        if (screenshot && m_App.frameCount() == flowing) m_App.SaveScreenshot(WithSuffix(*screenshot, "_flow"));
    }
    // Everything is measured before another frame runs, so the frame count, the drop digest and
    // the ink all describe the same moment.
    result.frames = m_App.frameCount() - start;
    result.seconds = float(result.frames) * eng::Application::HEADLESS_FRAME_SECONDS;
    result.drops = DropDigest();
    result.inkUsed = DrawController::Instance()->InkUsed();
    result.lineLength = LineLength();
    if (screenshot) m_App.SaveScreenshot(*screenshot);
    if (controller->isCompleted() && mode) {
        result.won = true;
        result.stars = mode->GetStarReceived();
        // Using 10.5 of a budget of 10 keeps `won` and the stars, but the filled reason makes
        // passed() false.
        if (result.inkUsed > result.inkBudget) result.reason = "won, but over the ink budget";
    } else if (controller->isRetrying()) {
        result.reason = DescribeLoss(dynamic_cast<Main*>(mode.Get()));
    } else {
        result.reason = "no outcome within the time limit";
    }
    return result;
}
