#include "level/design/DesignHistory.h"

void DesignHistory::Record(State before)
{
    if (m_Undo.size() == MAX_STEPS) m_Undo.erase(m_Undo.begin());
    m_Undo.push_back(std::move(before));
    m_Redo.clear();
}

std::optional<DesignHistory::State> DesignHistory::Undo(State current)
{
    if (m_Undo.empty()) return std::nullopt;
    State back = std::move(m_Undo.back());
    m_Undo.pop_back();
    m_Redo.push_back(std::move(current));
    return back;
}

std::optional<DesignHistory::State> DesignHistory::Redo(State current)
{
    if (m_Redo.empty()) return std::nullopt;
    State forward = std::move(m_Redo.back());
    m_Redo.pop_back();
    m_Undo.push_back(std::move(current));
    return forward;
}

void DesignHistory::Clear()
{
    m_Undo.clear();
    m_Redo.clear();
}
