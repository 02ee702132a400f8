/*
 * Keeps level states on two stacks; an undo or redo takes the newest state from one and puts the
 * caller's current state on the other, through Step.
 */
#include "level/design/DesignHistory.h"

namespace {

// One step from `from` to `to`: the state to restore, with `current` kept to step back.
std::optional<DesignHistory::State> Step(std::vector<DesignHistory::State>& from, std::vector<DesignHistory::State>& to,
                                         DesignHistory::State current)
{
    if (from.empty()) return std::nullopt;
    DesignHistory::State state = std::move(from.back());
    from.pop_back();
    to.push_back(std::move(current));
    return state;
}

} // namespace

void DesignHistory::Record(State before)
{
    // The oldest step sits at the front: with 500 held it is erased, so the push below ends at 500
    // again.
    if (m_Undo.size() == MAX_STEPS) m_Undo.erase(m_Undo.begin());
    m_Undo.push_back(std::move(before));
    m_Redo.clear();
}

std::optional<DesignHistory::State> DesignHistory::Undo(State current) { return Step(m_Undo, m_Redo, std::move(current)); }

std::optional<DesignHistory::State> DesignHistory::Redo(State current) { return Step(m_Redo, m_Undo, std::move(current)); }

void DesignHistory::Clear()
{
    m_Undo.clear();
    m_Redo.clear();
}
