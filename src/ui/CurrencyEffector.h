#pragma once

#include <string>

#include "frame/Singletons.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/resources/Template.h"

class PanelCurrency;

// Animates every coin and hint gain: a burst of icons flies from where the reward was earned into
// the counter panel, which counts up one step per icon landing, and a "+N" label pops up at the
// same spot. The caller has already added the amount to the player record; only the display is
// animated (a skipped effect loses nothing).
//
// Positions are screen positions in output pixels as the rest of the engine reports them: from
// the top-left corner, y down (Input's pointer position, Camera::WorldToScreenPoint).
//
// It lives on its own overlay canvas above the screens and pop-ups. The scene may place one
// (template "Prefabs/CurrencyEffector"); otherwise Instance() makes one with its canvas and the
// default templates below. Everything it starts runs on scaled game time: while the game is
// paused the icons stand still and the panel keeps the pending amount.
//
// Template fields: "m_Coin", "m_Hint" (one flying icon: an image), "m_PanelCoins",
// "m_PanelHints" (the amount label: a canvas group with a text below it).
class CurrencyEffector : public MonoSingleton<CurrencyEffector> {
    INKFROG_COMPONENT(CurrencyEffector, eng::Component)
public:
    static constexpr const char* DEFAULT_COIN_ICON = "Prefabs/Currency/CoinIcon";
    static constexpr const char* DEFAULT_HINT_ICON = "Prefabs/Currency/HintIcon";
    static constexpr const char* DEFAULT_COIN_LABEL = "Prefabs/Currency/CoinLabel";
    static constexpr const char* DEFAULT_HINT_LABEL = "Prefabs/Currency/HintLabel";
    // Above the pop-ups and toasts, below the fading overlay.
    static constexpr int CANVAS_SORTING_ORDER = 80;
    // The screen width the burst's spread was designed for.
    static constexpr float REFERENCE_WIDTH = 1242.0f;
    // Radius of the burst around the spot, in reference pixels.
    static constexpr float SPREAD_RADIUS = 180.0f;

    static void Reflect(eng::TypeBuilder<CurrencyEffector>& t);

    void SpawnCoins(int count, eng::Vec2 position, PanelCurrency* target) { SpawnCoins(count, position, target, eng::Color::Black()); }
    void SpawnCoins(int count, eng::Vec2 position, PanelCurrency* target, eng::Color color);
    void SpawnHints(int count, eng::Vec2 position, PanelCurrency* target) { SpawnHints(count, position, target, eng::Color::Black()); }
    void SpawnHints(int count, eng::Vec2 position, PanelCurrency* target, eng::Color color);
    // The burst with `image` as the icon template, then the label `panel`.
    void SpawnCurrency(const eng::TemplateRef& image, const eng::TemplateRef& panel, int count, eng::Vec2 position,
                       PanelCurrency* target, eng::Color color);

    // The icon burst alone. Nothing without a target or for an amount of 0 or less.
    void Spawn(const eng::TemplateRef& icon, int count, eng::Vec2 position, PanelCurrency* target);
    // The "+N" label alone; returns it (null when the template cannot be made).
    eng::GameObject* SpawnPanel(const eng::TemplateRef& panel, int count, eng::Vec2 position, eng::Color color);

    // Icons for an amount: the amount itself up to 10, then 5, 9, 15, 20 and 25 in steps.
    static int GetSpawnCount(int amount);

    float scaleFactor() const { return m_ScaleFactor; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UpdateScaleFactor();

    eng::TemplateRef m_Coin{DEFAULT_COIN_ICON};
    eng::TemplateRef m_Hint{DEFAULT_HINT_ICON};
    eng::TemplateRef m_PanelCoins{DEFAULT_COIN_LABEL};
    eng::TemplateRef m_PanelHints{DEFAULT_HINT_LABEL};
    float m_ScaleFactor = 1.0f;
};
