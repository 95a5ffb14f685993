/*
 * Registers a fixed list of control classes with the factory manager it is given, one template
 * call per class.
 */
#include "platform/ui/SStockControls.h"

#include "platform/ui/SComboBox.h"
#include "platform/ui/SHotKeyCtrl.h"
#include "platform/ui/SListBox.h"
#include "platform/ui/SObjectFactory.h"
#include "platform/ui/SRadioBox.h"
#include "platform/ui/SScrollBar.h"
#include "platform/ui/SScrollView.h"
#include "platform/ui/SSliderBar.h"
#include "platform/ui/STabCtrl.h"

namespace SOUI {

void RegisterStockControls(SObjectFactoryMgr& factories)
{
    factories.RegisterClass<SSliderBar>();
    factories.RegisterClass<SRadioBox>();
    factories.RegisterClass<SListBox>();
    factories.RegisterClass<SComboBox>();
    factories.RegisterClass<STabCtrl>();
    // Pages have their own entry beside the tab control. STabCtrl::InsertItem does not depend on
    // it, since it constructs its pages directly.
    factories.RegisterClass<STabPage>();
    factories.RegisterClass<SScrollView>();
    factories.RegisterClass<SScrollBar>();
    factories.RegisterClass<SHotKeyCtrl>();
}

} // namespace SOUI
