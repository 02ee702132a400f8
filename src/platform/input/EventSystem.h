#pragma once

#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Object.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Vec.h"

namespace eng {

class GameObject;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    int priority = 0;   // higher is in front (UI canvases above the world)
    int sortOrder = 0;  // within one raycaster: higher is in front
    float depth = 0.0f; // within the same sort order: higher is in front
    Vec2 worldPosition;
    bool isUI = false;
};

// Finds objects under a screen point. The UI toolkit and the 2D physics pointer raycaster are two.
class IPointerRaycaster {
public:
    virtual ~IPointerRaycaster() = default;
    virtual void Raycast(Vec2 screenPosition, std::vector<RaycastResult>& results) = 0;
};

// Sends pointer events (down, up, click, drag begin/move/end, scroll) to the topmost object under the
// primary pointer. Runs right after input is read, at the start of the frame.
class EventSystem : public FrameSystem {
public:
    static EventSystem& Get();

    int Order() const override { return -90; }
    void BeginFrame() override;
    void OnWorldCleared() override;

    void AddRaycaster(IPointerRaycaster* r);
    void RemoveRaycaster(IPointerRaycaster* r);

    // The topmost hit under the pointer is a UI control (a drawn stroke must not start there).
    bool IsPointerOverGameObject() const { return m_OverUI; }
    // Topmost object under a screen point, through every raycaster.
    GameObject* RaycastTop(Vec2 screenPosition, RaycastResult* hit = nullptr);
    bool enabled = true;
    float dragThreshold = 10.0f; // pixels

private:
    void Process();
    std::vector<IPointerRaycaster*> m_Raycasters;
    std::vector<RaycastResult> m_Results;
    PointerEventData m_Data;
    Ref<GameObject> m_Press, m_Drag, m_ClickTarget;
    bool m_Pressed = false;
    bool m_DragCandidate = false;
    bool m_OverUI = false;
    Vec2 m_LastPosition;
};

// Finds the nearest handler of interface I on the object or its parents; null when none.
template <class I>
I* FindHandler(GameObject* start, GameObject** owner = nullptr);

} // namespace eng

#include "platform/input/EventSystem.inl"
