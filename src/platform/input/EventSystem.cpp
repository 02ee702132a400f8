/*
 * Turns the pointer state that Input publishes for the frame into calls on handler interfaces.
 * Each enabled frame raycasts once at the pointer, refreshes the shared event data, then handles
 * press, drag, release and scroll in that order. A press picks the owners of the gesture; they are
 * kept in references across frames until the release, or a world clear, drops them.
 */
#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace eng {

EventSystem& EventSystem::Get()
{
    static EventSystem system;
    return system;
}

void EventSystem::AddRaycaster(IPointerRaycaster* r)
{
    // A raycaster added twice is kept once, otherwise its hits would be collected twice. The list
    // holds bare pointers, so a raycaster must be removed before it is destroyed.
    if (std::find(m_Raycasters.begin(), m_Raycasters.end(), r) == m_Raycasters.end()) m_Raycasters.push_back(r);
}

void EventSystem::RemoveRaycaster(IPointerRaycaster* r)
{
    m_Raycasters.erase(std::remove(m_Raycasters.begin(), m_Raycasters.end(), r), m_Raycasters.end());
}

void EventSystem::OnWorldCleared()
{
    m_Press.Reset();
    m_Drag.Reset();
    m_ClickTarget.Reset();
    // With this false, a button still held from before the clear is ignored: dragging and release
    // both test it, so nothing is sent until a new press.
    m_Pressed = false;
    m_DragCandidate = false;
}

GameObject* EventSystem::RaycastTop(Vec2 screenPosition, RaycastResult* hit)
{
    // The member vector serves as scratch space, so its capacity is reused from frame to frame.
    m_Results.clear();
    for (size_t i = 0; i < m_Raycasters.size(); ++i) m_Raycasters[i]->Raycast(screenPosition, m_Results);
    if (m_Results.empty()) return nullptr;
    // Priority decides first, then sort order, then depth: priority 1 with sort order 0 beats
    // priority 0 with sort order 50. On a full tie the earliest hit wins, so raycasters added
    // first have precedence.
    auto best = std::max_element(m_Results.begin(), m_Results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return a.depth < b.depth;
    });
    if (hit) *hit = *best;
    return best->gameObject;
}

void EventSystem::BeginFrame()
{
    if (enabled) Process();
}

void EventSystem::Process()
{
    Vec2 pos = Input::mousePosition();
    RaycastResult hit;
    GameObject* top = RaycastTop(pos, &hit);
    m_OverUI = top && hit.isUI;

    m_Data.delta = pos - m_LastPosition;
    m_LastPosition = pos;
    m_Data.position = pos;
    m_Data.pointerCurrentRaycast = top;
    m_Data.worldPosition = hit.worldPosition;
    m_Data.used = false;

    if (Input::GetMouseButtonDown(0)) {
        m_Pressed = true;
        m_Data.pressPosition = pos;
        m_Data.dragging = false;
        GameObject* pressOwner = nullptr;
        if (auto* h = FindHandler<IPointerDownHandler>(top, &pressOwner)) h->OnPointerDown(m_Data);
        GameObject* clickOwner = nullptr;
        // Only the owner is wanted here; the click itself is decided on release.
        FindHandler<IPointerClickHandler>(top, &clickOwner);
        m_ClickTarget = clickOwner;
        // An object that handles clicks but not presses still counts as pressed.
        m_Press = pressOwner ? pressOwner : clickOwner;
        m_Data.pointerPress = m_Press.Get();
        GameObject* dragOwner = nullptr;
        FindHandler<IDragHandler>(top, &dragOwner);
        m_Drag = dragOwner;
        m_Data.pointerDrag = dragOwner;
        m_DragCandidate = dragOwner != nullptr;
    }

    if (m_Pressed && Input::GetMouseButton(0) && m_DragCandidate) {
        GameObject* drag = m_Drag.Get();
        if (!drag) {
            m_DragCandidate = false;
        } else if (!m_Data.dragging && (pos - m_Data.pressPosition).Length() >= dragThreshold) {
            // Distance is measured from the press point, not the last frame, so slow movement adds
            // up: at a threshold of 10, two steps of 6 pixels in one direction start the drag on
            // the second.
            m_Data.dragging = true;
            if (auto* h = FindHandler<IBeginDragHandler>(drag)) h->OnBeginDrag(m_Data);
            // A drag takes the gesture: the press will not become a click.
            if (m_ClickTarget.Get() != drag) m_ClickTarget.Reset();
        }
        // m_Drag is read again because OnBeginDrag has run since and may have led to its reset.
        if (m_Data.dragging && (drag = m_Drag.Get()) && m_Data.delta.SqrLength() > 0.0f) {
            if (auto* h = FindHandler<IDragHandler>(drag)) h->OnDrag(m_Data);
        }
    }

    if (m_Pressed && Input::GetMouseButtonUp(0)) {
        m_Pressed = false;
        if (GameObject* press = m_Press.Get())
            if (auto* h = FindHandler<IPointerUpHandler>(press)) h->OnPointerUp(m_Data);
        GameObject* clickOwner = nullptr;
        auto* click = FindHandler<IPointerClickHandler>(top, &clickOwner);
        // Saved before OnPointerClick, which gets m_Data by reference and could change the flag.
        bool wasDragging = m_Data.dragging;
        // The same owner must be found at press and release. After a drag that holds only if it
        // also owns the drag, and it then gets the click before the drag's end.
        if (click && clickOwner && clickOwner == m_ClickTarget.Get())
            click->OnPointerClick(m_Data);
        if (wasDragging) {
            if (GameObject* drag = m_Drag.Get())
                if (auto* h = FindHandler<IEndDragHandler>(drag)) h->OnEndDrag(m_Data);
        }
        // Cleared last, so the handlers above still see the whole gesture.
        m_Data.dragging = false;
        m_Press.Reset();
        m_Drag.Reset();
        m_ClickTarget.Reset();
        m_DragCandidate = false;
        m_Data.pointerPress = nullptr;
        m_Data.pointerDrag = nullptr;
    }

    if (Input::mouseWheelDelta() != 0.0f) {
        m_Data.scrollDelta = Input::mouseWheelDelta();
        if (auto* h = FindHandler<IScrollHandler>(top)) h->OnScroll(m_Data);
        m_Data.scrollDelta = 0.0f;
    }
}

} // namespace eng
