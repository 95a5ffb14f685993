#include "platform/ui/SObjectFactory.h"

#include "platform/ui/SButton.h"
#include "platform/ui/SCaption.h"
#include "platform/ui/SCheckBox.h"
#include "platform/ui/SIconWnd.h"
#include "platform/ui/SImageButton.h"
#include "platform/ui/SProgress.h"
#include "platform/ui/SSkinImgFrame.h"
#include "platform/ui/SSkinScrollbar.h"
#include "platform/ui/SStatic.h"
#include "platform/ui/SStockControls.h"
#include "platform/ui/SWindow.h"
#include "platform/ui/TextParse.h"

namespace SOUI {

bool SObjectFactoryMgr::RegisterFactory(const SObjectFactory& factory)
{
    auto key = std::make_pair(text::ToLower(factory.ClassName()), factory.ObjectType());
    if (factories_.count(key))
        return false;
    // Storing a clone lets RegisterClass pass a temporary factory, which is gone once the call
    // ends.
    factories_.emplace(std::move(key), factory.Clone());
    return true;
}

bool SObjectFactoryMgr::UnregisterFactory(std::string_view className, SObjectType type)
{
    return factories_.erase(std::make_pair(text::ToLower(className), type)) > 0;
}

// The table owns the returned factory, so the pointer dangles once UnregisterFactory erases that
// entry.
const SObjectFactory* SObjectFactoryMgr::Find(std::string_view className, SObjectType type) const
{
    auto it = factories_.find(std::make_pair(text::ToLower(className), type));
    return it == factories_.end() ? nullptr : it->second.get();
}

std::unique_ptr<SObject> SObjectFactoryMgr::CreateObject(std::string_view className, SObjectType type) const
{
    const SObjectFactory* f = Find(className, type);
    return f ? f->NewObject() : nullptr;
}

std::unique_ptr<SWindow> SObjectFactoryMgr::CreateWindow(std::string_view className) const
{
    std::unique_ptr<SObject> obj = CreateObject(className, SObjectType::Window);
    // The downcast relies on the key: a factory whose ObjectType is Window must create an SWindow.
    // For an unknown name release() gives null, and so does the result.
    return std::unique_ptr<SWindow>(static_cast<SWindow*>(obj.release()));
}

std::unique_ptr<SSkinObjBase> SObjectFactoryMgr::CreateSkin(std::string_view className) const
{
    std::unique_ptr<SObject> obj = CreateObject(className, SObjectType::Skin);
    return std::unique_ptr<SSkinObjBase>(static_cast<SSkinObjBase*>(obj.release()));
}

std::string_view SObjectFactoryMgr::BaseClassName(std::string_view className, SObjectType type) const
{
    const SObjectFactory* f = Find(className, type);
    return f ? f->BaseClassName() : std::string_view{};
}

void SObjectFactoryMgr::RegisterStockClasses()
{
    // A class the program registered first under one of these names stays.
    (void)RegisterClasses<SWindow, SCaption, SStatic, SButton, SImageButton, SCheckBox, SProgress, SIconWnd,
                          SSkinImgList, SSkinImgFrame, SSkinScrollbar>();
    RegisterStockControls(*this);
}

} // namespace SOUI
