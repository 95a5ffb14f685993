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
    // A class the program registered first under one of these names stays.
    (void)factories.RegisterClasses<SSliderBar, SRadioBox, SListBox, SComboBox, STabCtrl, STabPage, SScrollView,
                                    SScrollBar, SHotKeyCtrl>();
}

} // namespace SOUI
