#pragma once

#include <array>
#include <vector>

#include "drawing/DrawMode.h"
#include "economy/CosmeticDatabase.h"
#include "frame/Singletons.h"
#include "platform/audio/Audio.h"
#include "platform/core/Event.h"
#include "platform/math/Vec.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Animator.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Template.h"

class Hint;
class Line;
class Metadata;
class RemoveOnTouch;

// Turns the player's finger strokes into solid lines under the level's ink budget.
//
// While the finger is held, a point is added once the finger has moved more than
// LINE_SEGMENT_LENGTH from the last tested point and the straight path from the last accepted
// point is free; a blocked path shows as the short "invalid" segment instead. Each accepted
// segment gets a box collider that stays disabled until the finger lifts, so a stroke never
// blocks itself. On release the line becomes a dynamic body whose mass grows with its length.
// The first stroke begins the pre-simulation and its release starts the simulation.
//
// It also shows a level's hints (solution strokes) and, in the first level, the tutorial hand
// that traces the first of them. Nothing is allocated per added point: the point and hit
// buffers are made once, and lines and segment colliders come from the pool.
class DrawController : public MonoSingleton<DrawController> {
    INKFROG_COMPONENT(DrawController, eng::Component)
public:
    static constexpr float LINE_SEGMENT_LENGTH = 0.05f;
    // The finger's world point is kept on this grid (world units; a power of two, so every grid
    // point is an exact float). A screen point turned back through the camera carries a last-bit
    // error that depends on the window's pixel scale, and the candy piles grow any such speck
    // into a different pour: on the grid, the same hand movement gives the same line at every
    // window size. It is far finer than a pixel at any window a player uses.
    static constexpr float POINT_GRID = 1.0f / 1024.0f;
    static eng::Vec2 OnPointGrid(eng::Vec2 world);
    // The piece of a stroke that cannot be drawn is shown in one warning red whatever the pencil,
    // so a blocked stroke is obvious on every ink and every chapter's ground.
    static constexpr eng::Color BLOCKED_SEGMENT_COLOR = eng::Color::FromHex(0xE5484D).WithAlpha(0.85f);
    static constexpr int MAX_LINE_POINTS = 1000;
    static constexpr int MAX_RAYCAST_HITS = 10;
    static constexpr int HINTS_TO_BE_SPAWNED_CAPACITY = 5;
    static constexpr float MASS_PER_LENGTH = 0.5f;
    static constexpr float MIN_LINE_MASS = 0.001f;
    static constexpr float MAX_LINE_MASS = 4.0f;
    static constexpr float PENCIL_FADE_OUT_DURATION = 0.25f;
    static constexpr float PENCIL_MAX_ANIMATION_SPEED = 4.0f;
    static constexpr float PENCIL_ANIMATION_SPEED_PER_UNIT = 50.0f;
    static constexpr float TUTORIAL_FADE_DURATION = 0.2f;
    // The pencil's scratch is loudest at this finger speed (world units a second) and follows
    // changes of speed over about this many seconds.
    static constexpr float SCRATCH_FULL_SPEED = 6.0f;
    static constexpr float SCRATCH_RESPONSE = 0.08f;
    static constexpr float SCRATCH_VOLUME = 0.6f;
    static constexpr float TUTORIAL_TRACE_DURATION = 1.25f;

    // The parts a template may leave out are made with these.
    static constexpr const char* DEFAULT_LINE_TEMPLATE = "Items/Line";
    static constexpr const char* DEFAULT_SEGMENT_TEMPLATE = "Items/LineSegment";
    static constexpr const char* DEFAULT_HINT_TEMPLATE = "Items/Hint";

    static void Reflect(eng::TypeBuilder<DrawController>& t);

    DrawController();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnDisable() override;

    // Prepares a level: the player's pencil and ink colour, no ink used, drawing enabled.
    void Initialize();
    // Ends a level: drawing off, hints and tutorial off, every line given back.
    void TearDown();
    void SetDrawMode(DrawMode mode) { m_DrawMode = mode; }
    // Gives every line of the level back to the pool, then removes the hints.
    void ClearLines();

    // One frame of drawing; `forceEnd` finishes a stroke still under the finger (the level was won).
    void UpdateDrawings(bool forceEnd);
    // Tests the straight path from the last accepted point to `point`; accepts the point, or
    // shows the blocked segment.
    void AddNewLinePoint(eng::Vec3 point);
    bool IsPointerOverControl() const;
    // The shown taps on this piece are done once it is tapped.
    void ClearTapHintsOn(const RemoveOnTouch& piece);
    void RefillInk() { inkUsed = 0.0f; }
    void UpdatePencilVolume() {}

    // Shows the level's solution strokes as hints.
    void Hint();
    // Starts the tutorial hand on the level's first hint (when the level has one).
    void ShowTutorial();
    void UpdateTutorial();
    void ClearHints();

    DrawMode currentDrawMode() const { return m_DrawMode; }
    bool isTutorial() const { return m_IsTutorial; }
    bool isHintShown() const { return m_IsHintShown; }
    bool isDrawing() const { return m_IsDrawing; }
    eng::AudioVoice scratchVoice() const { return m_Scratch; }
    Line* currentLine() const { return m_CurrentLine.Get(); }
    float InkUsed() const { return inkUsed; }
    eng::Event<>& onDrawBegin() { return m_OnDrawBegin; }
    eng::Event<>& onDrawEnded() { return m_OnDrawEnded; }

    // Read by the play screens and tests.
    const std::vector<eng::Ref<Line>>& Lines() const { return lines; }
    const std::vector<eng::Ref<::Hint>>& Hints() const { return hints; }
    const std::vector<eng::Ref<::Hint>>& HintsToBeSpawned() const { return hintsToBeSpawned; }
    const std::vector<eng::Vec3>& TutorialPath() const { return tutorialPath; }
    float CurrentLength() const { return currentLength; }
    const CosmeticPencil& UsedPencil() const { return usedPencil; }
    eng::LineRenderer* strokeRenderer() const { return m_LineRenderer.Get(); }
    eng::LineRenderer* invalidRenderer() const { return m_InvalidLineRenderer.Get(); }
    eng::SpriteRenderer* pencil() const { return m_Pencil.Get(); }
    const eng::TemplateRef& lineTemplate() const { return m_Line; }
    const eng::TemplateRef& segmentTemplate() const { return m_Collider; }

private:
    // The primary pointer in world units (z 0).
    eng::Vec3 FingerPosition() const;
    void BeginStroke(eng::Vec3 p);
    void FinishStroke();
    // Throws the current stroke away and traces every touched hint as a line; returns the last one.
    Line* SpawnTouchedHints();
    void AddTouchedHint(::Hint* hint);
    // A segment collider from the pool, disabled, sized and placed under `line` from a to b.
    eng::BoxCollider2D* SpawnSegment(Line& line, eng::Vec2 a, eng::Vec2 b);
    Line* SpawnLine();
    float SegmentWidth() const;
    // The running level's metadata, or null.
    Metadata* LevelMetadata() const;
    void GrowBounds(eng::Vec2 p);
    void StopPencilTweens();
    void FollowScratch(float moved); // the finger moved this far this frame
    void StopScratch();
    void FadePencil(eng::Color to, float duration);
    // Pencil position along the tutorial path at `t` (0..1 of its length).
    eng::Vec2 TutorialPoint(float t) const;

    // Set on the template.
    eng::TemplateRef m_Line;
    eng::TemplateRef m_Collider;
    eng::TemplateRef m_Hint;
    eng::Ref<eng::LineRenderer> m_LineRenderer;
    eng::Ref<eng::LineRenderer> m_InvalidLineRenderer;
    eng::Ref<eng::SpriteRenderer> m_Pencil;
    eng::Ref<eng::ParticleSystem> m_PencilPartical;
    eng::Ref<eng::Animator> m_PencilAnimator;

    uint32_t addLineMask = 0;
    float currentLength = 0.0f;
    eng::Vec2 linesBoundsMin{}, linesBoundsMax{};
    CosmeticPencil usedPencil;
    eng::Vec3 lastPosition{}, lastValidPosition{};
    std::vector<eng::Vec3> linePoints;
    std::vector<eng::Vec3> tutorialPath;
    std::vector<eng::RaycastHit2D> drawRaycastHit;
    std::vector<eng::Ref<Line>> lines;
    std::vector<eng::Ref<::Hint>> hints;
    std::vector<eng::Ref<::Hint>> hintsToBeSpawned;

    DrawMode m_DrawMode = DrawMode::Enabled;
    bool m_IsTutorial = false;
    bool m_IsHintShown = false;
    bool m_IsDrawing = false;
    bool m_IsBlockedHeard = false; // the stroke under the finger has buzzed once already
    bool m_PressIsTap = false;     // the finger came down on a removable piece: it draws nothing until lifted
    eng::Ref<Line> m_CurrentLine;
    eng::AudioVoice m_Scratch; // the pencil's scratch while a stroke grows
    float m_ScratchLevel = 0.0f;

    float inkUsed = 0.0f;

    eng::Event<> m_OnDrawBegin;
    eng::Event<> m_OnDrawEnded;

    // Running length of the tutorial path at each of its points, for tracing at even speed.
    std::vector<float> m_TutorialLengths;
    float m_TutorialProgress = 0.0f;
};
