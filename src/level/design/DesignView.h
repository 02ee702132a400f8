#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level/design/DesignHistory.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

class Item;
class LevelController;

// The level designer's view: the level's items stand still under the level controller and are
// edited with the pointer and keys. The palette on the left adds any item kind at the middle of
// the view; the panel on the right lists the selected item's data fields. Every edit can be undone.
//
//   pointer       select and drag an item (hold G to snap it to a half-unit grid), pick from the
//                 palette, pick a field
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
    // The selection's data record as a flat list of numeric and text fields.
    std::vector<Field> Fields() const;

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
