/*
 * Registers a label's text reference for reflection and, when unset, looks it up on Awake.
 */
#include "level/Label.h"

#include "platform/render/TextMesh.h"

INKFROG_REGISTER_COMPONENT(Label)

void Label::Reflect(eng::TypeBuilder<Label>& t) { t.Field("text", &Label::text); }

void Label::Awake()
{
    if (!text) text = gameObject().GetComponentInChildren<eng::TextMesh>(true);
}
