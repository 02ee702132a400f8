/*
 * Turns pointer input into pooled line objects, and shows hints and a moving tutorial pencil. Each
 * frame, UpdateDrawings reads the pointer, begins a stroke, tests new points through
 * AddNewLinePoint and, on release, hands over to FinishStroke. While a stroke grows, its points
 * live in the preview renderer and its boxes hang disabled under a line whose body is not
 * simulated; finishing copies the points over and switches both on. A stroke that crossed hints is
 * discarded instead, and those hints become lines. `m_CurrentLine` marks a stroke in progress, and
 * `lines` lists what ClearLines must give back. Initialize has to run before a level so that the
 * pencil, ink and draw mode are set.
 */
#include "drawing/DrawController.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "frame/Sounds.h"
#include "drawing/Hint.h"
#include "drawing/Line.h"
#include "economy/PlayerData.h"
#include "level/GameFlow.h"
#include "level/LevelController.h"
#include "level/Metadata.h"
#include "level/props/RemoveOnTouch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(DrawController)

using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {

// Where the tip sits in the pencil pictures (the tip is at (-0.427, -0.427) of a 1.28 square).
constexpr Vec2 PENCIL_TIP_PIVOT{0.5f - 0.427f / 1.28f, 0.5f - 0.427f / 1.28f};
// Used for the renderers built in Awake, and as the collider thickness when there is no preview
// renderer to measure.
constexpr float DEFAULT_STROKE_WIDTH = 0.15f;
constexpr float INVALID_STROKE_ALPHA = 0.35f;
constexpr float PENCIL_SCALE = 0.6f;

// Counter-clockwise from the positive x axis: (0, 1) gives 90 and (-1, 0) gives 180. A zero vector
// gives 0, so a segment without length still has a defined turn.
float DirectionDegrees(Vec2 d) { return std::atan2(d.y, d.x) * eng::Mathf::Rad2Deg; }

// Rays see trigger colliders too: hints are triggers, and so are zones made to keep strokes out.
eng::ContactFilter2D RayFilter(uint32_t mask)
{
    eng::ContactFilter2D f;
    f.useTriggers = true;
    f.SetLayerMask(mask);
    return f;
}

// Starts with no points, so nothing shows until a stroke or a blocked segment writes some.
eng::LineRenderer* MakeStrokeRenderer(eng::Transform& parent, const char* name, float width)
{
    eng::GameObject* o = eng::GameObject::Create(name, &parent);
    auto* r = o->AddComponent<eng::LineRenderer>();
    r->SetWidth(width);
    r->SetPositionCount(0);
    r->SetSortingLayerName("Lines");
    r->SetSortingOrder(1);
    return r;
}

} // namespace

void DrawController::Reflect(eng::TypeBuilder<DrawController>& t)
{
    t.Field("m_Line", &DrawController::m_Line);
    t.Field("m_Collider", &DrawController::m_Collider);
    t.Field("m_Hint", &DrawController::m_Hint);
    t.Field("m_LineRenderer", &DrawController::m_LineRenderer);
    t.Field("m_InvalidLineRenderer", &DrawController::m_InvalidLineRenderer);
    t.Field("m_Pencil", &DrawController::m_Pencil);
    t.Field("m_PencilPartical", &DrawController::m_PencilPartical);
    t.Field("m_PencilAnimator", &DrawController::m_PencilAnimator);
    t.Field("m_OnDrawBegin", &DrawController::m_OnDrawBegin);
    t.Field("m_OnDrawEnded", &DrawController::m_OnDrawEnded);
    t.Method("Initialize", &DrawController::Initialize);
    t.Method("TearDown", &DrawController::TearDown);
    t.Method("ClearLines", &DrawController::ClearLines);
    t.Method("RefillInk", &DrawController::RefillInk);
    // Inside the class `Hint` names this method, which is why the component type is written
    // `::Hint` throughout.
    t.Method("Hint", &DrawController::Hint);
}

DrawController::DrawController()
{
    // The scratch buffers are made once; a stroke only ever writes into them.
    linePoints.resize(MAX_LINE_POINTS);
    // Resized rather than reserved, because the ray casts write straight through data() and need
    // real elements there. The same holds for `linePoints`, which is filled through a span.
    drawRaycastHit.resize(MAX_RAYCAST_HITS);
    hintsToBeSpawned.reserve(HINTS_TO_BE_SPAWNED_CAPACITY);
    lines.reserve(16);
}

void DrawController::Awake()
{
    // What can stop a segment. This is wider than the test for starting a stroke in
    // UpdateDrawings, which looks at the Default layer alone.
    addLineMask = eng::Layers::GetMask("Default", "Ignore Raycast", "Line", "Obstacle");

    // A controller made on demand (no template) still draws: it builds the parts it lacks.
    if (m_Line.empty()) m_Line.path = DEFAULT_LINE_TEMPLATE;
    if (m_Collider.empty()) m_Collider.path = DEFAULT_SEGMENT_TEMPLATE;
    if (m_Hint.empty()) m_Hint.path = DEFAULT_HINT_TEMPLATE;
    if (!m_LineRenderer) m_LineRenderer = MakeStrokeRenderer(transform(), "Stroke", DEFAULT_STROKE_WIDTH);
    if (!m_InvalidLineRenderer) {
        eng::LineRenderer* r = MakeStrokeRenderer(transform(), "InvalidStroke", DEFAULT_STROKE_WIDTH);
        // Holds until Initialize, which recolours this renderer with BLOCKED_SEGMENT_COLOR.
        r->SetColors(Color::Black().WithAlpha(INVALID_STROKE_ALPHA), Color::Black().WithAlpha(INVALID_STROKE_ALPHA));
        m_InvalidLineRenderer = r;
    }
    if (!m_Pencil) {
        eng::GameObject* o = eng::GameObject::Create("Pencil", &transform());
        o->transform().SetLocalScale({PENCIL_SCALE, PENCIL_SCALE});
        auto* sprite = o->AddComponent<eng::SpriteRenderer>();
        sprite->SetColor(Color::White().WithAlpha(0.0f));
        sprite->SetSortingLayerName("Effects");
        m_Pencil = sprite;
    }
}

// The scratch loop is steered from Update, so it is stopped here instead of playing on at its last
// volume.
void DrawController::OnDisable() { StopScratch(); }

void DrawController::OnDestroy()
{
    StopScratch();
    // The pencil's tweens call back into this controller.
    eng::Tweens::KillTarget(this);
    MonoSingleton<DrawController>::OnDestroy();
}

void DrawController::Update() { UpdateDrawings(false); }

// ---- Level start and end ---------------------------------------------------------------------

void DrawController::Initialize()
{
    CosmeticDatabase* db = CosmeticDatabase::Instance();
    const CosmeticPencil* pencil = nullptr;
    if (PlayerData* player = PlayerData::Instance()) pencil = db->GetPencil(player->usedPencil);
    if (!pencil) pencil = db->GetPencil(db->GetDefaultPencilName());
    // Falls back in steps: the player's pencil, then the default one, then a blank CosmeticPencil.
    // It is kept as a copy, so strokes read the ink colour without going back to the database.
    usedPencil = pencil ? *pencil : CosmeticPencil{};
    const Color ink = usedPencil.inkColor;

    if (eng::ParticleSystem* particles = m_PencilPartical.Get()) {
        particles->SetEnabled(!usedPencil.particleName.empty());
        particles->startColor = eng::MinMaxColor(ink);
    }
    if (eng::LineRenderer* r = m_LineRenderer.Get()) r->SetColors(ink, ink);
    if (eng::LineRenderer* r = m_InvalidLineRenderer.Get()) r->SetColors(BLOCKED_SEGMENT_COLOR, BLOCKED_SEGMENT_COLOR);
    if (eng::SpriteRenderer* p = m_Pencil.Get()) {
        // Without a resource name the pencil keeps the sprite it already has.
        if (!usedPencil.resourcesName.empty()) {
            eng::Sprite sprite = eng::Sprite::Load(usedPencil.LoadSprite());
            sprite.pivot = PENCIL_TIP_PIVOT;
            p->SetSprite(std::move(sprite));
        }
        p->gameObject().SetActive(true);
        // Undoes the SetEnabled(false) that TearDown leaves on the pencil.
        p->SetEnabled(true);
    }
    inkUsed = 0.0f;
    m_DrawMode = DrawMode::Enabled;
    SetEnabled(true);
}

void DrawController::TearDown()
{
    SetEnabled(false);
    m_IsTutorial = false;
    m_IsHintShown = false;
    // The unfinished line is still listed in `lines`, so ClearLines below gives it back although
    // this reference is dropped first.
    m_CurrentLine.Reset();
    if (eng::LineRenderer* r = m_LineRenderer.Get()) r->SetPositionCount(0);
    if (eng::LineRenderer* r = m_InvalidLineRenderer.Get()) r->SetPositionCount(0);
    if (eng::SpriteRenderer* p = m_Pencil.Get()) {
        // A fade or tutorial trace still running would go on changing the hidden pencil.
        StopPencilTweens();
        p->SetEnabled(false);
    }
    ClearLines();
}

void DrawController::ClearLines()
{
    GPoolManager* pool = GPoolManager::Instance();
    for (const eng::Ref<Line>& ref : lines) {
        Line* line = ref.Get();
        // A line that fell out of the level is already back in the pool, and the pool may have
        // handed the same copy to a later stroke, listed again: give each back once.
        if (!line || !line->gameObject().activeSelf()) continue;
        // The segment boxes are pool objects in their own right, parented to the line, so they are
        // dealt with before the line itself goes back.
        line->ClearColliders();
        pool->Despawn(&line->gameObject());
    }
    lines.clear();
    // A stroke still under the finger went with its line: forget it, so that the next stroke
    // does not grow a line that is idle in the pool.
    m_CurrentLine.Reset();
    // The length of an abandoned stroke must not count towards the mass of the next one. `inkUsed`
    // is left alone: clearing lines refunds nothing, which takes RefillInk or Initialize.
    currentLength = 0.0f;
    if (eng::LineRenderer* r = m_LineRenderer.Get()) r->SetPositionCount(0);
    if (eng::LineRenderer* r = m_InvalidLineRenderer.Get()) r->SetPositionCount(0);
    ClearHints();
}

// ---- Drawing -----------------------------------------------------------------------------------

Vec3 DrawController::FingerPosition() const
{
    // Without a main camera the raw screen position is used as the world point.
    Vec2 screen = eng::Input::mousePosition();
    eng::Camera* camera = eng::Camera::main();
    Vec2 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
    return Vec3(OnPointGrid(world), 0.0f);
}

Vec2 DrawController::OnPointGrid(Vec2 world)
{
    // Rounds to the nearest multiple of 1/1024: 0.3 * 1024 = 307.2 becomes 307, giving
    // 0.2998046875. The shift is at most 1/2048 per axis, far below LINE_SEGMENT_LENGTH.
    return {std::round(world.x / POINT_GRID) * POINT_GRID, std::round(world.y / POINT_GRID) * POINT_GRID};
}

bool DrawController::IsPointerOverControl() const { return eng::EventSystem::Get().IsPointerOverGameObject(); }

void DrawController::UpdateDrawings(bool forceEnd)
{
    // Disabled skips everything, including a forced end. Any other mode that is not Enabled still
    // runs, but AddNewLinePoint then treats each tested point as blocked.
    if (m_DrawMode == DrawMode::Disabled) return;
    UpdateTutorial();
    const Vec3 p = FingerPosition();

    // UpdateTutorial has just run with last frame's value. From here the flag means that the
    // button is held, whether or not a stroke exists.
    m_IsDrawing = false;
    // Tapping a piece away is no stroke: it spends no ink and does not start the candy.
    if (eng::Input::GetMouseButtonDown(0)) {
        RemoveOnTouch* piece = RemoveOnTouch::Under(p.xy());
        // Written on each press and kept until the next one, so a press that began on a removable
        // piece cannot turn into a stroke by sliding off it.
        m_PressIsTap = piece != nullptr;
        if (piece) ClearTapHintsOn(*piece);
    }
    if (eng::Input::GetMouseButton(0)) {
        m_IsDrawing = true;
        // These conditions guard the start alone; a stroke already under way carries on when the
        // finger passes over a control.
        if (!IsPointerOverControl() && !m_CurrentLine && !m_PressIsTap) {
            // No stroke starts on a solid object; the test repeats while the finger is held, so
            // the stroke starts as soon as the finger slides off it.
            int n = eng::Physics2D::Raycast(p.xy(), {0.0f, 0.0f}, 0.0f, RayFilter(1u << eng::Layers::Default),
                                            drawRaycastHit.data(), MAX_RAYCAST_HITS);
            // The zero-length ray above works as a point test under the finger. RayFilter lets
            // triggers through, so a trigger on the Default layer also keeps a stroke from
            // starting.
            bool onObject = false;
            for (int i = 0; i < n; ++i) onObject = onObject || drawRaycastHit[size_t(i)].collider != nullptr;
            if (!onObject) BeginStroke(p);
        }
        eng::SpriteRenderer* pencil = m_Pencil.Get();
        if (eng::Input::GetMouseButtonDown(0) && pencil) {
            // UpdateTutorial may have started a new trace earlier in this same frame; left
            // running, it would pull the pencil away from the finger and fade it.
            StopPencilTweens();
            pencil->SetColor(Color::White());
            if (eng::ParticleSystem* particles = m_PencilPartical.Get()) particles->Play();
        }
        if (pencil) pencil->transform().SetPosition(p.xy());
        // Must come before `lastPosition` is updated below, or the distance would be zero each
        // time.
        if (m_CurrentLine) FollowScratch(Vec2::Distance(p.xy(), lastPosition.xy()));
        // Based on the distance moved in this frame: 0.02 units gives speed 1, and from 0.08 units
        // on it stays at 4.
        if (eng::Animator* animator = m_PencilAnimator.Get())
            animator->SetSpeed(std::min(PENCIL_ANIMATION_SPEED_PER_UNIT * Vec2::Distance(p.xy(), lastPosition.xy()), PENCIL_MAX_ANIMATION_SPEED));
        lastPosition = p;
    } else if (eng::Animator* animator = m_PencilAnimator.Get()) {
        animator->SetSpeed(0.0f);
    }

    // `lastValidPosition` is the last tested point, accepted or not, while AddNewLinePoint starts
    // from the last accepted one. With a point accepted at x = 0 and a test blocked at 0.06, a
    // finger at 0.12 is tested next, over the whole path from 0 to 0.12. The spacing thus limits
    // how often rays are cast, not how long a segment can be.
    if (m_CurrentLine && Vec2::Distance(p.xy(), lastValidPosition.xy()) > LINE_SEGMENT_LENGTH) {
        // The next test still starts at the last accepted point, whatever this one gives.
        AddNewLinePoint(p);
        lastValidPosition = p;
        GrowBounds(p.xy());
    }

    // The point test above also runs on the release frame, so the last movement can still join the
    // stroke before it is finished.
    if (!eng::Input::GetMouseButtonUp(0) && !forceEnd) return;

    if (m_CurrentLine) FinishStroke();
    if (m_Pencil) FadePencil(Color::White().WithAlpha(0.0f), PENCIL_FADE_OUT_DURATION);
}

void DrawController::BeginStroke(Vec3 p)
{
    // If no line can be had, no state has changed yet, and UpdateDrawings tries again on the next
    // frame the finger is held.
    Line* line = SpawnLine();
    if (!line) return;
    linesBoundsMin = linesBoundsMax = p.xy();
    // Keeps the body out of the physics while its shape grows; FinishStroke turns it back on.
    if (eng::Rigidbody2D* body = line->rb.Get()) body->SetSimulated(false);
    if (eng::LineRenderer* r = line->lineRenderer.Get()) {
        // The line's own renderer stays empty during the stroke. The preview shows the points, and
        // FinishStroke copies them over.
        r->SetPositionCount(0);
        r->SetColors(usedPencil.inkColor, usedPencil.inkColor);
    }
    if (eng::LineRenderer* preview = m_LineRenderer.Get()) {
        // AddNewLinePoint reads its start from the preview's last point and does nothing when
        // there is none, so this first point has to be in place.
        preview->SetPositionCount(1);
        preview->SetPosition(0, p);
    }
    // Listed from the start, so that ClearLines also reaches a stroke that was never finished.
    lines.emplace_back(line);
    m_CurrentLine = line;
    lastPosition = lastValidPosition = p;
    m_IsBlockedHeard = false;
    // Silent until the finger moves.
    StopScratch();
    m_Scratch = Sounds::PlaySfxLoop(&Sounds::Sfx_Draw_Loop, 0.0f);

    // Raised once the stroke's state is complete, so listeners can already read currentLine().
    // Both calls here are made for each stroke, not just the level's first.
    m_OnDrawBegin.Invoke();
    if (GameFlow* flow = GameFlow::Current()) flow->StartPreSimulation();
}

// Returns an active, initialised line, or null. The caller has to add it to `lines`, otherwise
// ClearLines will not find it.
Line* DrawController::SpawnLine()
{
    eng::GameObject* o = GPoolManager::Instance()->Spawn(m_Line);
    if (!o) return nullptr;
    Line* line = o->GetComponent<Line>();
    if (!line) {
        eng::Log::Error("DrawController: the line template \"", m_Line.path, "\" has no Line component");
        GPoolManager::Instance()->Despawn(o);
        return nullptr;
    }
    o->SetActive(true);
    line->Init();
    return line;
}

// Ties collider thickness to the drawn width, so changing the preview's width also changes how
// thick new lines are in the physics.
float DrawController::SegmentWidth() const
{
    eng::LineRenderer* preview = m_LineRenderer.Get();
    return preview ? preview->startWidth() : DEFAULT_STROKE_WIDTH;
}

// Points are taken in the line's local space. That fits a stroke, whose line is moved only on
// finishing, and a traced hint, whose points are relative to its own place.
eng::BoxCollider2D* DrawController::SpawnSegment(Line& line, Vec2 a, Vec2 b)
{
    eng::GameObject* o = GPoolManager::Instance()->Spawn(m_Collider);
    if (!o) return nullptr;
    auto* box = o->GetComponent<eng::BoxCollider2D>();
    if (!box) {
        eng::Log::Error("DrawController: the segment template \"", m_Collider.path, "\" has no BoxCollider2D");
        GPoolManager::Instance()->Despawn(o);
        return nullptr;
    }
    // Set explicitly, as a box reused from the pool may still be enabled. Callers enable it once
    // its line is complete.
    box->SetEnabled(false);
    const Vec2 d = b - a;
    // With a width of 0.15, a segment of 0.05 gets a 0.15 by 0.15 box, and one of 0.4 gets 0.4 by
    // 0.15.
    const float w = SegmentWidth();
    // A segment shorter than the line is wide gets a square; longer ones span point to point.
    box->SetSize({std::max(w, d.Length()), w});
    o->transform().SetParent(&line.transform(), false);
    o->transform().SetLocalPosition((a + b) * 0.5f);
    o->transform().SetRotation(DirectionDegrees(d));
    line.colliders.emplace_back(box);
    return box;
}

// Keeps hints unique and in the order they were touched. One hint can be hit by many successive
// segments, and each entry here becomes a line on release.
void DrawController::AddTouchedHint(::Hint* hint)
{
    for (const eng::Ref<::Hint>& h : hintsToBeSpawned)
        if (h.Get() == hint) return;
    hintsToBeSpawned.emplace_back(hint);
}

void DrawController::AddNewLinePoint(Vec3 v)
{
    eng::LineRenderer* preview = m_LineRenderer.Get();
    Line* line = m_CurrentLine.Get();
    if (!preview || !line || preview->positionCount() == 0) return;

    const Vec3 q = preview->GetPosition(preview->positionCount() - 1);
    const Vec2 d = v.xy() - q.xy();
    const float length = d.Length();

    // The direction need not be a unit vector, since the reach is passed separately as `length`.
    int n = eng::Physics2D::Raycast(q.xy(), d, length, RayFilter(addLineMask), drawRaycastHit.data(), MAX_RAYCAST_HITS);
    bool blocked = false;
    for (int i = 0; i < n; ++i) {
        eng::Collider2D* c = drawRaycastHit[size_t(i)].collider;
        if (!c) continue;
        if (c->gameObject().CompareTag("Hint")) {
            // Hints are not solid: crossing one marks it to be traced when the finger lifts.
            if (::Hint* hint = c->gameObject().GetComponentInParent<::Hint>()) AddTouchedHint(hint);
            continue;
        }
        // The loop does not stop here, so hints listed after a solid hit are still marked even
        // though the point is refused.
        blocked = true;
    }

    eng::LineRenderer* invalid = m_InvalidLineRenderer.Get();
    if (m_DrawMode != DrawMode::Enabled || blocked) {
        if (invalid) {
            // Two points, overwritten at each blocked test: one straight piece from the last
            // accepted point to the finger. The stroke and the ink stay as they were.
            invalid->SetPositionCount(2);
            invalid->SetPosition(0, q);
            invalid->SetPosition(1, v);
        }
        // One buzz a stroke: the finger often rubs along an obstacle for a while.
        if (!m_IsBlockedHeard) {
            m_IsBlockedHeard = true;
            Sounds::PlaySfx(&Sounds::Sfx_Line_Blocked);
        }
        return;
    }

    if (invalid) invalid->SetPositionCount(0);
    preview->AddPosition(v);
    // Disabled until release: a stroke never blocks itself while it is drawn.
    SpawnSegment(*line, q.xy(), v.xy());
    // Two totals with different lives: after strokes of 2 and 3 units `inkUsed` has grown by 5,
    // while `currentLength` was 3 at the second release.
    inkUsed += length;
    currentLength += length;
}

// Keeps the box around the tested points up to date step by step, so FinishStroke finds the centre
// without another pass over them.
void DrawController::GrowBounds(Vec2 p)
{
    linesBoundsMin = {std::min(linesBoundsMin.x, p.x), std::min(linesBoundsMin.y, p.y)};
    linesBoundsMax = {std::max(linesBoundsMax.x, p.x), std::max(linesBoundsMax.y, p.y)};
}

void DrawController::FinishStroke()
{
    Line* line = m_CurrentLine.Get();
    eng::LineRenderer* preview = m_LineRenderer.Get();

    if (hintsToBeSpawned.empty()) {
        // The line's origin moves to the middle of the stroke (so it turns about its middle);
        // its points and colliders stay where they were drawn.
        const Vec2 c = (linesBoundsMin + linesBoundsMax) * 0.5f;
        int count = preview ? preview->GetPositions(std::span<Vec3>(linePoints)) : 0;
        // The points become relative to the new origin: a stroke from (1, 1) to (3, 1) has its
        // centre at (2, 1) and is stored as (-1, 0) to (1, 0).
        for (int i = 0; i < count; ++i) linePoints[size_t(i)] = linePoints[size_t(i)] - Vec3(c, 0.0f);
        line->transform().SetPosition(c);
        if (eng::LineRenderer* r = line->lineRenderer.Get()) r->SetPositions(std::span<const Vec3>(linePoints.data(), size_t(count)));
        for (const eng::Ref<eng::BoxCollider2D>& ref : line->colliders) {
            eng::BoxCollider2D* box = ref.Get();
            if (!box) continue;
            // Moving the line carried its child boxes along by `c`, and this takes the shift back.
            // With the line at the origin and `c` = (2, 1), a box drawn at (3, 1) was carried to
            // (5, 2) and returns to (3, 1).
            box->transform().SetPosition(box->transform().position() - c);
            box->SetEnabled(true);
        }
        if (eng::Rigidbody2D* body = line->rb.Get()) {
            // Half a unit of mass per unit of length: 2 units weigh 1, and from 8 units on the
            // mass stays at 4. A press without movement has length 0 and gets the minimum, so the
            // mass stays above zero.
            body->SetMass(std::clamp(currentLength * MASS_PER_LENGTH, MIN_LINE_MASS, MAX_LINE_MASS));
            // Comes last, when the boxes are placed and enabled and the mass is set, so the body
            // does not enter the physics half built.
            body->SetSimulated(true);
        }
    } else {
        // The common steps below treat the last traced line as the stroke's line.
        line = SpawnTouchedHints();
    }

    // The finished lines were moved into place this frame; queries made before the next physics
    // step (a frog checking its mouth) must find their colliders where they are drawn, not
    // around the spot the line's body stood at while the stroke grew.
    eng::Physics2D::SyncTransforms();

    // The preview can be emptied now, since its points have been copied to the line or thrown away
    // with the stroke.
    if (preview) preview->SetPositionCount(0);
    if (eng::LineRenderer* invalid = m_InvalidLineRenderer.Get()) invalid->SetPositionCount(0);
    // `line` is null when none of the touched hints could be traced.
    if (eng::LineRenderer* r = line ? line->lineRenderer.Get() : nullptr) r->SetColors(Color::Black(), Color::Black());
    // BeginStroke does not reset the length, so it has to be zeroed here; otherwise this stroke
    // would add to the next line's mass.
    currentLength = 0.0f;
    m_CurrentLine.Reset();
    StopScratch();

    // By now the stroke is closed, so listeners see no current line. They run before the
    // simulation is started.
    m_OnDrawEnded.Invoke();
    Sounds::PlaySfx(&Sounds::Sfx_Line_Release);
    if (GameFlow* flow = GameFlow::Current()) flow->StartSimulation();
    // The first finished stroke ends the tutorial, whatever shape was drawn.
    if (m_IsTutorial) {
        ClearHints();
        m_IsTutorial = false;
    }
}

Line* DrawController::SpawnTouchedHints()
{
    GPoolManager* pool = GPoolManager::Instance();
    // The stroke itself is thrown away; the ink it used stays spent.
    if (Line* stroke = m_CurrentLine.Get()) {
        stroke->ClearColliders();
        // Unlisted before it goes back, because SpawnLine below may receive this very copy and it
        // would then be listed twice.
        std::erase_if(lines, [stroke](const eng::Ref<Line>& l) { return l.Get() == stroke; });
        pool->Despawn(&stroke->gameObject());
    }

    Line* last = nullptr;
    while (!hintsToBeSpawned.empty()) {
        ::Hint* hint = hintsToBeSpawned.front().Get();
        // Removed before any `continue`, so the loop moves on even when a hint is gone or cannot
        // be traced.
        hintsToBeSpawned.erase(hintsToBeSpawned.begin());
        // A touched hint can be gone by now: ClearTapHintsOn destroys hints without taking them
        // out of this list.
        if (!hint) continue;
        std::erase_if(hints, [hint](const eng::Ref<::Hint>& h) { return h.Get() == hint; });

        int count = 0;
        if (eng::LineRenderer* r = hint->lineRenderer.Get()) count = r->GetPositions(std::span<Vec3>(linePoints));

        // Counts the hint's own length, which sets the traced line's mass. It is not added to
        // `inkUsed`.
        currentLength = 0.0f;
        Line* line = SpawnLine();
        if (!line) {
            // The hint has already left both lists, so nothing else would remove it.
            eng::Destroy(&hint->gameObject());
            continue;
        }
        // The traced line takes the hint's shape unturned, at the hint's place.
        if (eng::LineRenderer* r = line->lineRenderer.Get()) r->SetPositions(std::span<const Vec3>(linePoints.data(), size_t(count)));
        line->transform().SetPosition(hint->transform().position());
        // `count` points make `count` - 1 boxes; with none or one there are no boxes and the mass
        // falls to the minimum. The boxes can be enabled at once, since the line already stands in
        // its final place.
        for (int i = 0; i + 1 < count; ++i) {
            Vec2 a = linePoints[size_t(i)].xy(), b = linePoints[size_t(i + 1)].xy();
            if (eng::BoxCollider2D* box = SpawnSegment(*line, a, b)) box->SetEnabled(true);
            currentLength += Vec2::Distance(a, b);
        }
        if (eng::Rigidbody2D* body = line->rb.Get()) {
            body->SetMass(std::clamp(currentLength * MASS_PER_LENGTH, MIN_LINE_MASS, MAX_LINE_MASS));
            body->SetSimulated(true);
        }
        if (eng::LineRenderer* r = line->lineRenderer.Get()) r->SetColors(usedPencil.inkColor, usedPencil.inkColor);
        lines.emplace_back(line);
        eng::Destroy(&hint->gameObject());
        last = line;
    }
    return last;
}

// ---- Hints and the tutorial hand -----------------------------------------------------------------

Metadata* DrawController::LevelMetadata() const
{
    LevelController* level = LevelController::Instance();
    return level ? level->metadata() : nullptr;
}

void DrawController::Hint()
{
    // Set even when no hint can be shown, and cleared by TearDown, not by ClearHints.
    m_IsHintShown = true;
    Metadata* metadata = LevelMetadata();
    if (!metadata) {
        eng::Log::Error("DrawController: the level has no metadata, so there is no hint to show");
        return;
    }
    for (const Metadata::Hint& data : metadata->data.hints) {
        // Hints are instantiated rather than taken from the pool, so they are removed with Destroy
        // and not Despawn.
        eng::GameObject* o = m_Hint.Instantiate(nullptr);
        if (!o) return;
        ::Hint* hint = o->GetComponent<::Hint>();
        if (!hint) {
            eng::Log::Error("DrawController: the hint template \"", m_Hint.path, "\" has no Hint component");
            // Not yet in `hints`, so ClearHints could not reach this object later.
            eng::Destroy(o);
            return;
        }
        o->SetActive(true);
        o->transform().SetPositionAndRotation(data.position.xy(), data.rotation);
        hint->SetData(data.points);
        hints.emplace_back(hint);
    }
}

void DrawController::ClearHints()
{
    while (!hints.empty()) {
        ::Hint* hint = hints.front().Get();
        hints.erase(hints.begin());
        if (hint && !hint->gameObject().isDestroyed()) eng::Destroy(&hint->gameObject());
    }
    // These entries may refer to hints just destroyed. A stroke in progress that had touched some
    // will now finish as an ordinary line.
    hintsToBeSpawned.clear();
}

void DrawController::ClearTapHintsOn(const RemoveOnTouch& piece)
{
    std::erase_if(hints, [&piece](const eng::Ref<::Hint>& ref) {
        ::Hint* hint = ref.Get();
        std::optional<Vec2> tap = hint ? hint->TapPoint() : std::nullopt;
        // Matches by looking up what lies under the hint's tap point, so it works while the piece
        // is still in place. Hints without a tap point stay.
        if (!tap || RemoveOnTouch::Under(*tap) != &piece) return false;
        if (!hint->gameObject().isDestroyed()) eng::Destroy(&hint->gameObject());
        return true;
    });
}

void DrawController::ShowTutorial()
{
    Metadata* metadata = LevelMetadata();
    if (!metadata || metadata->data.hints.empty()) return;
    m_IsTutorial = true;
    if (eng::SpriteRenderer* p = m_Pencil.Get()) p->SetColor(Color::White());

    // The hand traces the first hint's points at its place; the hint's turn is not applied.
    const Metadata::Hint& first = metadata->data.hints.front();
    tutorialPath.clear();
    // Kept in step with `tutorialPath`, one entry per point: the points (0, 0), (3, 0) and (3, 1)
    // give 0, 3 and 4.
    m_TutorialLengths.clear();
    float total = 0.0f;
    for (Vec2 point : first.points) {
        Vec3 p = Vec3(point, 0.0f) + first.position;
        if (!tutorialPath.empty()) total += Vec2::Distance(tutorialPath.back().xy(), p.xy());
        tutorialPath.push_back(p);
        m_TutorialLengths.push_back(total);
    }
}

Vec2 DrawController::TutorialPoint(float t) const
{
    if (tutorialPath.empty()) return {};
    const float total = m_TutorialLengths.back();
    // One point, or several on the same spot, leaves nothing to interpolate along.
    if (tutorialPath.size() == 1 || total <= 0.0f) return tutorialPath.front().xy();
    const float at = std::clamp(t, 0.0f, 1.0f) * total;
    // Finds the segment that ends at point i and holds the distance `at`. With lengths 0, 3 and 4,
    // t = 0.9 gives 3.6, so i is 2 and the result lies 0.6 along the last segment. The bound keeps
    // i on the last point.
    size_t i = 1;
    while (i + 1 < tutorialPath.size() && m_TutorialLengths[i] < at) ++i;
    const float segment = m_TutorialLengths[i] - m_TutorialLengths[i - 1];
    // Repeated points give a segment of zero length; using 1 avoids dividing by zero.
    const float u = segment > 0.0f ? (at - m_TutorialLengths[i - 1]) / segment : 1.0f;
    return Vec2(tutorialPath[i - 1].xy()) + (tutorialPath[i].xy() - tutorialPath[i - 1].xy()) * u;
}

void DrawController::UpdateTutorial()
{
    eng::SpriteRenderer* pencil = m_Pencil.Get();
    if (!m_IsTutorial || tutorialPath.empty() || m_IsDrawing || m_CurrentLine || !pencil) return;
    // Any tween keyed on the controller counts, the closing fade included, so a new round waits
    // until the whole previous one is over.
    if (eng::Tweens::IsTweening(this)) return;

    // Fade in, trace the whole path eased in and out, fade out; then the next frame starts over.
    FadePencil(Color::White(), TUTORIAL_FADE_DURATION);
    pencil->transform().SetPosition(tutorialPath.front().xy());
    m_TutorialProgress = 0.0f;
    eng::Ref<eng::SpriteRenderer> ref = pencil;
    eng::Tweens::To([this] { return m_TutorialProgress; },
                    [this, ref](float t) {
                        m_TutorialProgress = t;
                        if (eng::SpriteRenderer* p = ref.Get()) p->transform().SetPosition(TutorialPoint(t));
                    },
                    1.0f, TUTORIAL_TRACE_DURATION)
        .SetEase(eng::Ease::InOutQuad)
        .SetTarget(this)
        .OnComplete([this] { FadePencil(Color::White().WithAlpha(0.0f), TUTORIAL_FADE_DURATION); });
}

// ---- The pencil ----------------------------------------------------------------------------------

// Every pencil tween (colour and movement) is keyed on the controller.
void DrawController::StopPencilTweens() { eng::Tweens::KillTarget(this); }

void DrawController::FollowScratch(float moved)
{
    // Louder the faster the pencil goes, eased so that single frames do not click.
    const float dt = std::max(eng::Time::unscaledDeltaTime, 1e-4f);
    // With dt = 0.02 and 0.06 units moved, the speed is 3 and the target 0.5. The level then
    // covers 0.02 / 0.08, a quarter of the gap, so from silence it reaches 0.125. The floor on dt
    // prevents a division by zero, and the cap of 1 keeps a long frame from overshooting.
    const float target = std::clamp(moved / (dt * SCRATCH_FULL_SPEED), 0.0f, 1.0f);
    m_ScratchLevel += (target - m_ScratchLevel) * std::min(1.0f, dt / SCRATCH_RESPONSE);
    eng::Audio::SetVoiceVolume(m_Scratch, m_ScratchLevel * SCRATCH_VOLUME);
}

// Also called when no loop is playing, as BeginStroke does before starting one. Resetting the
// level lets the next stroke rise from silence.
void DrawController::StopScratch()
{
    eng::Audio::Stop(m_Scratch);
    m_Scratch = {};
    m_ScratchLevel = 0.0f;
}

void DrawController::FadePencil(Color to, float duration)
{
    eng::SpriteRenderer* pencil = m_Pencil.Get();
    if (!pencil) return;
    // Stops a running tutorial trace too, not just an earlier fade.
    StopPencilTweens();
    eng::Ref<eng::SpriteRenderer> ref = pencil;
    // Starts from the colour the pencil has now, so a fade that interrupts another goes on without
    // a jump.
    eng::Tweens::To([ref] { return ref ? ref->color() : Color::Clear(); },
                    [ref](Color c) {
                        if (eng::SpriteRenderer* p = ref.Get()) p->SetColor(c);
                    },
                    to, duration)
        .SetTarget(this);
}
