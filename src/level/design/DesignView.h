#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/design/DesignHistory.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

class Item;
namespace eng {
class Camera;
class Canvas2D;
struct Color;
}
class LevelController;

// The level designer's view: the level's items stand still under the level controller and are
// edited with the pointer and keys. The palette on the left adds any item kind at the middle of
// the view; the panel on the right lists the selected item's data fields (with nothing selected,
// the level's own: the ink budget). Every edit can be undone.
//
//   pointer       select and drag an item (hold G to snap it to a half-unit grid), pick from the
//                 palette, click a field to type its value (Enter applies, Esc cancels)
//   handles       on the selection: the round one turns it, the square one scales it, the diamond
//                 (pinned items) moves the pin while the body stays; G snaps to 15 degrees, tenths
//                 of scale, the grid
//   wheel         zoom about the pointer; middle button or Space+drag pans; 0 shows the play field
//   Q / E         rotate the selection by 15 degrees      [ / ]   shrink / grow it by a tenth
//   Ctrl+D        duplicate                               Delete  delete
//   Ctrl+Z/Ctrl+Y undo / redo                             Up/Down, Left/Right  pick / change a field
//   Tab           hide / show the palette (to see what lies under it)
//   H             hint mode: a stroke drawn with the pointer becomes a hint; Backspace drops the last
//   S             save (after the automatic player proved the level)   P  play-test / back to editing
class DesignView : public eng::Component {
    INKFROG_COMPONENT(DesignView, eng::Component)
public:
    // A new level's ink budget, in world units of line (a short level's hint uses about a third).
    static constexpr float DEFAULT_INK = 15.0f;
    static constexpr float ROTATE_STEP = 15.0f; // degrees
    static constexpr float SCALE_STEP = 1.1f;
    static constexpr float GRID = 0.5f;          // world units, while the snap key is held
    static constexpr float HINT_POINT_SPACING = 0.25f; // world units between a hint's points
    static constexpr float PANEL_WIDTH = 132.0f; // pixels of each side panel
    static constexpr float ROW_HEIGHT = 17.0f;   // pixels of a palette or field row
    static constexpr float HANDLE_DISTANCE = 56.0f; // pixels from the item's origin to its handles
    static constexpr float HANDLE_RADIUS = 8.0f;    // pixels; a press this close grabs a handle
    static constexpr float SNAP_ANGLE = 15.0f;      // degrees, while the snap key is held
    static constexpr float SNAP_SCALE = 0.1f;       // steps of scale, while the snap key is held
    static constexpr float MIN_HANDLE_SCALE = 0.05f; // a handle shrinks an item no further
    static constexpr float ZOOM_STEP = 1.15f;       // per notch of the wheel
    static constexpr float MIN_VIEW_SIZE = 1.0f;    // world units of half the view's height
    static constexpr float MAX_VIEW_SIZE = 80.0f;
    // What the player sees of a level: the game camera's field, centred on the origin.
    static constexpr eng::Vec2 PLAY_FIELD{10.0f, 17.8f}; // world units

    // The text of a level that does not exist yet: its Metadata record with the default budget.
    static std::string EmptyLevel();
    // The item kinds the palette offers (every kind a level file may name, but the metadata).
    static const std::vector<std::string>& PaletteKinds();

    // `game` and `level` name the level for the automatic player that proves it before a save.
    void Setup(LevelController* controller, std::filesystem::path file, std::string game = {}, int level = 0);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- Edits (each one undoable) -------------------------------------------------------------
    // A new item of `kind` at the middle of the view, selected; null when it cannot be made.
    Item* AddItem(const std::string& kind);
    void MoveSelected(eng::Vec2 to);
    void RotateSelected(float degrees);
    void ScaleSelected(float factor);
    Item* DuplicateSelected();
    void DeleteSelected();
    // Sets field `index` of the selection's data record (see Fields) to `value`.
    bool SetField(size_t index, const std::string& value);
    // A hint stroke in world points becomes the metadata's last hint.
    void AddHint(const std::vector<eng::Vec2>& worldPoints);
    void RemoveLastHint();
    bool Undo();
    bool Redo();

    // ---- Selection and fields ----------------------------------------------------------------
    Item* selected() const;
    void Select(Item* item);
    // The item under a world point, or null.
    Item* ItemAt(eng::Vec2 world) const;
    struct Field {
        std::string path;  // "size.x", "direction", "ink"
        std::string value; // as JSON ("1.6", "2", "\"Hi\"")
        bool number = false;
    };
    // The data record of the item being edited (the selection, else the level's Metadata) as a
    // flat list of numeric and text fields.
    std::vector<Field> Fields() const;
    // The item whose fields the panel shows: the selection, else the Metadata; null when neither.
    Item* edited() const;
    // Typing into field `index`: what was typed so far, applied by Enter (ApplyTyped) or dropped.
    void StartTyping(size_t index);
    bool ApplyTyped();
    void CancelTyping() { m_Typing = false; }
    bool typing() const { return m_Typing; }
    const std::string& typed() const { return m_Typed; }

    // ---- Handles on the selection --------------------------------------------------------------
    enum class Handle { None, Rotate, Scale, Pivot };
    // Where a handle of the selection is on screen (pixels); nothing when the selection has none.
    std::optional<eng::Vec2> HandlePosition(Handle handle) const;

    // ---- The view --------------------------------------------------------------------------------
    // Zooms by `factor` (above 1 closer) keeping the world point under `screen` where it is.
    void ZoomAt(eng::Vec2 screen, float factor);
    // Back to the view the editor opened with (the play field).
    void ResetView();

    // Checks the level (see LevelProver) and writes it to its file through a temporary file, so
    // a failed or interrupted write never leaves half a level. False, with the reason in
    // status(), when it is refused or fails.
    bool Save();
    // Play-test: time runs, sleepers wake, every spout opens. Stopping puts back exactly the
    // level as it was when play began, unsaved edits included.
    void Play();
    void StopPlaying();
    bool isPlaying() const { return m_Playing; }
    bool hintMode() const { return m_HintMode; }
    void SetHintMode(bool on) { m_HintMode = on; m_Stroke.clear(); }
    // The last thing said to the designer ("Saved", or why a save was refused).
    const std::string& status() const { return m_Status; }

private:
    DesignHistory::State Snapshot() const;
    void Restore(const DesignHistory::State& state);
    void BeforeEdit();
    std::vector<Item*> Items() const;
    void Changed(Item* item);
    bool HandlePanelClick(eng::Vec2 screen);
    Handle HandleUnder(eng::Vec2 screen) const;
    void StartHandleDrag(Handle handle, eng::Vec2 world);
    void UpdateHandleDrag(eng::Vec2 world);
    void MovePin(Item& item, eng::Vec2 to);
    void UpdateTyping();
    void UpdateView(eng::Vec2 screen);
    void UpdateFieldKeys();
    void DrawHandles(eng::Canvas2D& canvas, const eng::Camera& camera, eng::Color accent) const;
    void DrawPlayField(eng::Canvas2D& canvas, const eng::Camera& camera) const;
    void UpdateHintStroke(eng::Vec2 world);
    void DrawOverlay();
    std::string Refusal(const std::string& text) const;

    eng::Ref<LevelController> m_Controller;
    std::filesystem::path m_File;
    std::string m_Game;
    int m_Level = 0;
    eng::Ref<Item> m_Selected;
    eng::Vec2 m_GrabOffset{};
    eng::Vec2 m_GrabPoint{};
    bool m_Dragging = false;
    bool m_DragRecorded = false;
    // A handle drag: what the item was when the handle was grabbed.
    Handle m_Handle = Handle::None;
    float m_GrabRotation = 0.0f; // degrees
    eng::Vec2 m_GrabScale{1.0f, 1.0f};
    eng::Vec2 m_GrabPosition{};
    bool m_Typing = false;
    std::string m_Typed;
    // Panning: the pointer where it was last frame, while the view is being dragged.
    std::optional<eng::Vec2> m_PanFrom;
    std::optional<eng::Vec3> m_HomeView; // x, y and half the height of the opening view
    size_t m_Field = 0;
    bool m_Playing = false;
    std::string m_BeforePlay;
    bool m_HintMode = false;
    bool m_PaletteShown = true;
    std::vector<eng::Vec2> m_Stroke;
    DesignHistory m_History;
    std::string m_Status;
    int m_Pass = 0;
};
