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

    // "x y angle scaleX scaleY": world position, rotation in degrees, local scale. Throws
    // std::invalid_argument for fewer than five numbers or an unparsable one.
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
