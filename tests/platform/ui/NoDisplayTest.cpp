#include "platform/core/WindowHandles.h"
#include "platform/ui/SApplication.h"
#include "platform/ui/SHostWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace SOUI;

// Without a reachable display the application reports it instead of the
// process being aborted, so start-up can fail with its own exit code.
TEST(NoDisplay, ApplicationIsInvalidAndHostsAreNotCreated)
{
    unsetenv("QT_QPA_PLATFORM");
    setenv("DISPLAY", ":4711", 1);
    SApplication app("jt6-test-host");
    EXPECT_FALSE(app.IsValid());
    SHostWnd host("LAYOUT:ANY");
    EXPECT_EQ(host.Create(), 0u);
    EXPECT_FALSE(PostMessage(1, WM_USER, 0, 0));
    EXPECT_EQ(app.WatchFd(0, [] {}), 0);
}
