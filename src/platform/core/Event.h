#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A list of listeners, called in the order they were added. Listeners may be added or removed
// while the event is being invoked; removed ones are skipped, added ones run from the next call.
// Templates connect listeners to named component methods (see Reflection.h).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener)
    {
        int id = m_NextId++;
        m_Listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id)
    {
        for (auto& l : m_Listeners)
            if (l.id == id) l.fn = nullptr;
        m_Dirty = true;
    }
    void RemoveAllListeners()
    {
        for (auto& l : m_Listeners) l.fn = nullptr;
        m_Dirty = true;
    }
    void Invoke(Args... args)
    {
        size_t n = m_Listeners.size();
        ++m_Depth;
        for (size_t i = 0; i < n && i < m_Listeners.size(); ++i) {
            if (m_Listeners[i].fn) {
                auto fn = m_Listeners[i].fn; // the listener may remove itself
                fn(args...);
            }
        }
        --m_Depth;
        if (m_Depth == 0 && m_Dirty) {
            std::erase_if(m_Listeners, [](auto& l) { return !l.fn; });
            m_Dirty = false;
        }
    }
    size_t listenerCount() const
    {
        size_t c = 0;
        for (auto& l : m_Listeners)
            if (l.fn) ++c;
        return c;
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_Listeners;
    int m_NextId = 1;
    int m_Depth = 0;
    bool m_Dirty = false;
};

} // namespace eng
