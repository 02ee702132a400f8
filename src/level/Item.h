#pragma once

#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

// Base of every object a level places: it reads and writes its placement and its data record.
class Item : public eng::Component {
    INKFROG_COMPONENT(Item, eng::Component)
public:
    // Called by the design view after each change a designer makes.
    virtual void OnDataUpdatedInEditor() {}
    // The kind's JSON data record (may be empty for kinds without data).
    virtual void Deserialize(const std::string& data) { (void)data; }
    virtual std::string Serialize() { return {}; }

    // Placements a level may use: positions within this many units of the centre, scales (either
    // sign, for mirrored pieces) of at least MIN_SCALE and at most MAX_SCALE.
    static constexpr float MAX_COORDINATE = 1000.0f;
    static constexpr float MIN_SCALE = 0.001f;
    static constexpr float MAX_SCALE = 1000.0f;
    // Angles in degrees either way; the writer gives [0, 360), hand-written files may turn further.
    static constexpr float MAX_ANGLE = 36000.0f;

    // "x y angle scaleX scaleY": world position, rotation in degrees, local scale. Throws
    // std::invalid_argument for fewer than five numbers, an unparsable one or a placement out of
    // the ranges above. Pieces after the fifth are not read.
    void DeserializeTransform(const std::string& data);
    std::string SerializeTransform() const;

    // Numbers with "." as the decimal point whatever the locale.
    static float ParseFloat(std::string_view text);
    static std::string FormatFloat(float value);
};

// The free text a level designer attached to an item.
class ICustomData {
public:
    virtual ~ICustomData() = default;
    virtual std::string GetCustomData() = 0;
};
