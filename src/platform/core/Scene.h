#pragma once

#include <string>
#include <vector>

namespace eng {

class GameObject;

// A loaded scene: a name and its root objects in order. Objects marked to survive scene
// changes live in the world's persistent scene instead.
class Scene {
public:
    explicit Scene(std::string name, bool persistent = false) : m_Name(std::move(name)), m_Persistent(persistent) {}
    const std::string& name() const { return m_Name; }
    bool isPersistent() const { return m_Persistent; }
    const std::vector<GameObject*>& rootObjects() const { return m_Roots; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string m_Name;
    bool m_Persistent;
    std::vector<GameObject*> m_Roots;
};

} // namespace eng
