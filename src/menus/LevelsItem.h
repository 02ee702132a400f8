#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class RawImage;
class Text;
} // namespace ui
} // namespace eng

// One level's tile in a chapter's level list: picture, number, a row of stars, a check mark once
// the level has a star, and a lock while it cannot be played. Locked tiles still take touches, so
// the player hears why.
class LevelsItem : public eng::Component {
    INKFROG_COMPONENT(LevelsItem, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<LevelsItem>& t);

    eng::ui::RawImage* previewImage() const { return m_PreviewImage.Get(); }
    int level() const { return m_Level; }
    void SetLevel(int level) { m_Level = level; }
    std::function<void(int)>& onClick() { return m_OnClick; }

    void SetStar(int stars);
    void SetUnlocked(bool unlocked);
    void OnClick();

    const std::vector<eng::Ref<eng::ui::Image>>& starImages() const { return m_StarImages; }
    const eng::Sprite& starActive() const { return m_StarActive; }
    const eng::Sprite& starInactive() const { return m_StarInactive; }
    eng::ui::Image* checkImage() const { return m_CheckImage.Get(); }
    eng::ui::Text* levelText() const { return m_LevelText.Get(); }
    eng::GameObject* panelLocked() const { return m_PanelLocked.Get(); }

    void OnDestroy() override;

private:
    eng::Ref<eng::ui::RawImage> m_PreviewImage;
    int m_Level = 0;
    std::vector<eng::Ref<eng::ui::Image>> m_StarImages;
    eng::Ref<eng::ui::Image> m_CheckImage;
    eng::Ref<eng::ui::Text> m_LevelText;
    eng::Ref<eng::GameObject> m_PanelLocked;
    eng::Sprite m_StarActive;
    eng::Sprite m_StarInactive;
    std::function<void(int)> m_OnClick;
};
