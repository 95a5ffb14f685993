#pragma once

namespace SOUI {

class SObjectFactoryMgr;

// Registers the stock controls beyond the basic ones: slider, radio box,
// list box, combo box, tab control and pages, scroll view, scroll bar and
// the hotkey control (SObjectFactoryMgr::RegisterStockClasses calls it).
void RegisterStockControls(SObjectFactoryMgr& factories);

} // namespace SOUI
