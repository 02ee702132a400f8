#pragma once

#include "level/Item.h"
#include "platform/core/Object.h"

namespace eng {
class TextMesh;
}

// A caption placed over a level object to show the text its designer attached to it.
class Label : public Item {
    INKFROG_COMPONENT(Label, Item)
public:
    static constexpr const char* TEMPLATE_PATH = "Items/Label";

    static void Reflect(eng::TypeBuilder<Label>& t);

    void Awake() override;

    eng::Ref<eng::TextMesh> text;
};
