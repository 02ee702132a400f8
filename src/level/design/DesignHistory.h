#pragma once

#include <optional>
#include <string>
#include <vector>

// The designer's undo and redo: every edit records the level as it stood before (its whole text
// and which item was selected), so undoing any edit, whatever it touched, gives back exactly
// the level it changed.
class DesignHistory {
public:
    struct State {
        std::string level;
        int selected = -1; // index among the level's items; -1 when none
    };
    // More than this and the oldest edits are forgotten.
    static constexpr size_t MAX_STEPS = 500;

    // Before an edit: `before` becomes undoable and whatever was undone can no longer be redone.
    void Record(State before);
    // The state to go back to, with `current` kept for Redo; nothing when there is nothing to undo.
    std::optional<State> Undo(State current);
    std::optional<State> Redo(State current);

    // Forgets the last recorded step (an edit that failed after recording it).
    void DropLast()
    {
        if (!m_Undo.empty()) m_Undo.pop_back();
    }

    bool canUndo() const { return !m_Undo.empty(); }
    bool canRedo() const { return !m_Redo.empty(); }
    void Clear();

private:
    std::vector<State> m_Undo;
    std::vector<State> m_Redo;
};
