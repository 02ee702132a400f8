#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace eng {
class GameObject;
class Texture;
namespace ui {
class Image;
class RawImage;
class Text;
} // namespace ui
} // namespace eng

// One chapter's tile in the chapter list: the picture of its first level, its level range, the
// stars collected in it and, while the chapter is locked, a lock with the stars it needs.
class LevelsCategoryItem : public eng::Component {
    INKFROG_COMPONENT(LevelsCategoryItem, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<LevelsCategoryItem>& t);

    void SetContent(int chapter, std::shared_ptr<eng::Texture> preview, const std::string& title, const std::string& star,
                    int startLevel, bool isUnlocked);
    void OnClick();
    // The card takes its chapter's colour, so the list shows the chapters as they look in play.
    void SetCardColour(eng::Color colour);

    std::function<void(int)>& onClick() { return m_Onclick; }
    int chapter() const { return m_Chapter; }
    int startLevel() const { return m_StartLevel; }
    eng::ui::RawImage* previewImage() const { return m_PreviewImage.Get(); }
    eng::ui::Text* levelText() const { return m_LevelText.Get(); }
    eng::ui::Text* starText() const { return m_StarText.Get(); }
    eng::ui::Text* starNeededText() const { return m_StarNeededText.Get(); }
    eng::GameObject* panelLocked() const { return m_PanelLocked.Get(); }
    eng::ui::Image* card() const { return m_Card.Get(); }

    void OnDestroy() override;

private:
    int m_Chapter = 0;
    int m_StartLevel = 0;
    eng::Ref<eng::ui::RawImage> m_PreviewImage;
    eng::Ref<eng::ui::Image> m_Card;
    eng::Ref<eng::ui::Text> m_LevelText;
    eng::Ref<eng::ui::Text> m_StarText;
    eng::Ref<eng::GameObject> m_PanelLocked;
    eng::Ref<eng::ui::Text> m_StarNeededText;
    std::function<void(int)> m_Onclick;
};
