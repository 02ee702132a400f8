#pragma once

#include <string>

#include "level/props/BoardSizing.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

// What every board sized from the level file does, whichever kind of item it is (a plain item,
// one that reports touches): its record is a size, and its picture and collider take that size
// when it starts and whenever the editor changes the record.
template <class Base>
class SizedBoard : public Base {
public:
    using Data = BoardSizeData;

    void Start() override { ApplySize(); }
    void OnDataUpdatedInEditor() override { ApplySize(); }
    void Deserialize(const std::string& text) override { BoardSizing::Parse(text, data); }
    std::string Serialize() override { return LevelData::Write(data.ToJson()); }
    // Editor reset: takes the picture and the collider of this object and sizes them.
    void Reset()
    {
        spriteRenderer = this->gameObject().template GetComponent<eng::SpriteRenderer>();
        boxCollider = this->gameObject().template GetComponent<eng::BoxCollider2D>();
        ApplySize();
    }
    void ApplySize() { BoardSizing::Apply(spriteRenderer.Get(), boxCollider.Get(), data.size); }

    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::BoxCollider2D> boxCollider;
    Data data;

protected:
    // The fields a layout sets, for the Reflect of each kind.
    template <class T>
    static void ReflectSizing(eng::TypeBuilder<T>& t)
    {
        t.Field("spriteRenderer", static_cast<eng::Ref<eng::SpriteRenderer> T::*>(&SizedBoard::spriteRenderer));
        t.Field("boxCollider", static_cast<eng::Ref<eng::BoxCollider2D> T::*>(&SizedBoard::boxCollider));
        t.Field("data", static_cast<Data T::*>(&SizedBoard::data));
    }
};
