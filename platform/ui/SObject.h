#pragma once

#include "platform/core/ResourcePack.h"

#include <string_view>

namespace pugi {
class xml_node;
}

namespace SOUI {

// What a markup element creates: a window (control) or a skin.
enum class SObjectType { Window = 1, Skin = 2 };

// Base of everything the markup creates. Each class names itself with
// SOUI_CLASS_NAME so that IsClass answers for the class and all its bases.
class SObject {
public:
    virtual ~SObject() = default;

    static constexpr std::string_view GetClassNameStatic() { return "object"; }
    // The markup name of this object's class ("imgbtn", "jt6button").
    virtual std::string_view GetObjectClass() const { return GetClassNameStatic(); }
    // Whether this object is of the class with that markup name or derives
    // from it; names compare without regard to case.
    virtual bool IsClass(std::string_view className) const { return EqualsNoCase(className, GetClassNameStatic()); }
    virtual SObjectType GetObjectType() const = 0;

    // Takes one markup attribute. Returns true when the attribute is known and
    // its value was accepted. Each class looks its own names up in its
    // attribute table (SAttributeTable.h) and passes the rest to its base;
    // what no class takes ends here, false. `loading` is true while the
    // object is built from markup (SMarkupReader; a window then defers layout
    // and repaint).
    [[nodiscard]] virtual bool SetAttribute(std::string_view name, std::string_view value, bool loading = false);
};

// Declares the class-membership chain of `ThisClass`, derived from
// `BaseClass`, with markup name `name`: GetClassNameStatic(),
// BaseClassNameStatic(), GetObjectClass() and IsClass(), which tests this
// class's name first and then its base's chain. Leaves the access public.
#define SOUI_CLASS_NAME(ThisClass, BaseClass, name)                                                                    \
public:                                                                                                                \
    static constexpr std::string_view GetClassNameStatic() { return name; }                                            \
    static constexpr std::string_view BaseClassNameStatic() { return BaseClass::GetClassNameStatic(); }                \
    std::string_view GetObjectClass() const override { return GetClassNameStatic(); }                                  \
    bool IsClass(std::string_view className) const override                                                            \
    {                                                                                                                  \
        return ::SOUI::EqualsNoCase(className, GetClassNameStatic()) || BaseClass::IsClass(className);                 \
    }                                                                                                                  \
    static_assert(true, "")

} // namespace SOUI
