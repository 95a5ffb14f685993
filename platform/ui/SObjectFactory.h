#pragma once

#include "platform/ui/SObject.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace SOUI {

class SWindow;
class SSkinObjBase;

// Creates objects of one class for the markup.
class SObjectFactory {
public:
    virtual ~SObjectFactory() = default;
    // Markup name of the class, as the class spells it.
    virtual std::string_view ClassName() const = 0;
    virtual SObjectType ObjectType() const = 0;
    // Markup name of the base class whose object defaults this class inherits.
    virtual std::string_view BaseClassName() const = 0;
    // A new object with the class's defaults; the caller owns it.
    virtual std::unique_ptr<SObject> NewObject() const = 0;
    virtual std::unique_ptr<SObjectFactory> Clone() const = 0;
};

// The factory of class T: T needs a default constructor and SOUI_CLASS_NAME.
template <class T>
class TplSObjectFactory final : public SObjectFactory {
public:
    std::string_view ClassName() const override { return T::GetClassNameStatic(); }
    SObjectType ObjectType() const override { return T::kObjectType; }
    std::string_view BaseClassName() const override { return T::BaseClassNameStatic(); }
    std::unique_ptr<SObject> NewObject() const override { return std::make_unique<T>(); }
    std::unique_ptr<SObjectFactory> Clone() const override { return std::make_unique<TplSObjectFactory<T>>(); }
};

// The registry of factories, keyed by lower-case class name and object type,
// so markup names match without regard to case and a window and a skin may
// share a name.
class SObjectFactoryMgr {
public:
    // Adds a copy of `factory`. An entry that exists under the same key stays
    // and the call returns false.
    [[nodiscard]] bool RegisterFactory(const SObjectFactory& factory);
    template <class T>
    [[nodiscard]] bool RegisterClass()
    {
        return RegisterFactory(TplSObjectFactory<T>());
    }
    // Registers each class (all of them, also after one that fails); false
    // when one of them was registered already.
    template <class... T>
    [[nodiscard]] bool RegisterClasses()
    {
        bool all = true;
        ((all = RegisterClass<T>() && all), ...);
        return all;
    }
    [[nodiscard]] bool UnregisterFactory(std::string_view className, SObjectType type);

    [[nodiscard]] const SObjectFactory* Find(std::string_view className, SObjectType type) const;
    // A new object of that class, or nullptr for an unknown name.
    [[nodiscard]] std::unique_ptr<SObject> CreateObject(std::string_view className, SObjectType type) const;
    [[nodiscard]] std::unique_ptr<SWindow> CreateWindow(std::string_view className) const;
    [[nodiscard]] std::unique_ptr<SSkinObjBase> CreateSkin(std::string_view className) const;
    // The base class name of a registered class, or empty.
    std::string_view BaseClassName(std::string_view className, SObjectType type) const;

    // Registers the toolkit's own windows and skins.
    void RegisterStockClasses();

private:
    std::map<std::pair<std::string, SObjectType>, std::unique_ptr<SObjectFactory>> factories_;
};

} // namespace SOUI
