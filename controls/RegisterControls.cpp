/*
 * Offers a factory for each of the program's control and skin classes to the application's
 * registry. A new class needs its own line here before markup can create it by name.
 */
#include "controls/RegisterControls.h"

#include "controls/Jt6Button.h"
#include "controls/QvCheckButton.h"
#include "controls/QvComboBox.h"
#include "controls/QvProgress.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSlider.h"
#include "controls/QvVuGroup.h"
#include "controls/QvVumeter.h"
#include "controls/SGifPlayer.h"
#include "controls/SSkinGif.h"
#include "controls/SSkinNewScrollbar.h"
#include "controls/SSkinVScrollbar.h"

#include "platform/ui/SApplication.h"

namespace SOUI {

int RegisterProgramControls(SApplication& app)
{
    SObjectFactoryMgr& factories = app.Factories();
    int added = 0;
    auto add = [&](const SObjectFactory& factory) {
        // Refused entries are not counted, so the result is 12 when all names are free and 0 when
        // the call is repeated on the same application.
        if (factories.RegisterFactory(factory))
            ++added;
    };
    add(TplSObjectFactory<SGifPlayer>());
    add(TplSObjectFactory<QvProgress>());
    add(TplSObjectFactory<QvVumeter>());
    add(TplSObjectFactory<QvVuGroup>());
    add(TplSObjectFactory<QvSlider>());
    add(TplSObjectFactory<QvComboBox>());
    add(TplSObjectFactory<QvCheckButton>());
    add(TplSObjectFactory<QvRadioButton>());
    add(TplSObjectFactory<CJt6Button>());
    add(TplSObjectFactory<SSkinGif>());
    add(TplSObjectFactory<SSkinVScrollbar>());
    add(TplSObjectFactory<SSkinNewScrollbar>());
    return added;
}

} // namespace SOUI
