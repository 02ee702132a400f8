#pragma once

#include <span>
#include <string_view>

// Every kind of object a level file may name. The kind name is both the class of the item's
// component and the name of its template under "Items/".
struct ItemKind {
    const char* name;
    // The kind carries a JSON data record in level files.
    bool hasData;
    // An empty data text keeps the template's values instead of being an error.
    bool emptyTextAllowed;
    // Level files name it; the others are made by the game itself (labels).
    bool inLevelFiles = true;
};

class ItemKinds {
public:
    static std::span<const ItemKind> All();
    // Null for a name that is no item kind.
    static const ItemKind* Find(std::string_view name);
};
