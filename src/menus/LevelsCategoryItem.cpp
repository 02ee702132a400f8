/*
 * Fills a chapter tile from values its owner has already worked out and reports clicks with the
 * chapter number. SetContent stores the chapter for OnClick and the start level for OnDestroy, so
 * it has to run before either can do anything useful.
 */
#include "menus/LevelsCategoryItem.h"

#include <cassert>

#include "level/LevelController.h"
#include "menus/LevelPreviewRelease.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

INKFROG_REGISTER_COMPONENT(LevelsCategoryItem)

void LevelsCategoryItem::Reflect(eng::TypeBuilder<LevelsCategoryItem>& t)
{
    t.Field("m_PreviewImage", &LevelsCategoryItem::m_PreviewImage);
    t.Field("m_Card", &LevelsCategoryItem::m_Card);
    t.Field("m_LevelText", &LevelsCategoryItem::m_LevelText);
    t.Field("m_StarText", &LevelsCategoryItem::m_StarText);
    t.Field("m_PanelLocked", &LevelsCategoryItem::m_PanelLocked);
    t.Field("m_StarNeededText", &LevelsCategoryItem::m_StarNeededText);
    t.Method("OnClick", &LevelsCategoryItem::OnClick);
}

void LevelsCategoryItem::SetContent(int chapter, std::shared_ptr<eng::Texture> preview, const std::string& title,
                                    const std::string& star, int startLevel, bool isUnlocked)
{
    m_Chapter = chapter;
    // Kept so that OnDestroy can tell which level the picture belongs to; while it is still 0, the
    // release does nothing.
    m_StartLevel = startLevel;
    if (auto* image = m_PreviewImage.Get()) image->SetTexture(std::move(preview));
    if (auto* text = m_LevelText.Get()) text->SetText(title);
    if (auto* text = m_StarText.Get()) text->SetText(star);
    // The panel is the lock itself, hence the negation: it is active while the chapter is locked.
    if (auto* panel = m_PanelLocked.Get()) panel->SetActive(!isUnlocked);
    if (auto* text = m_StarNeededText.Get()) text->SetText(std::to_string(LevelController::GetStarsNeededInChapter(chapter)));
}

void LevelsCategoryItem::SetCardColour(eng::Color colour)
{
    eng::ui::Image* card = m_Card.Get();
    assert(card && "the chapter tile template names its card image");
    card->SetColor(colour);
}

void LevelsCategoryItem::OnClick()
{
    // Calling an empty std::function throws, so a tile without a listener ignores the click.
    if (m_Onclick) m_Onclick(m_Chapter);
}

void LevelsCategoryItem::OnDestroy() { ReleaseLevelPreview(m_PreviewImage.Get(), m_StartLevel); }
