// The message box answered from the keyboard of the real X server: Return
// presses the default button, Escape cancels.
#include "tests/e2e/support/UserSession.h"
#include "tests/support/x11/XProbe.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using jt6test::runCommand;

namespace {

TEST(MessageBoxE2ETest, ReturnClosesWithTheDefaultButtonAndEscapeWithCancel)
{
    jt6test::XProbe x;
    ASSERT_TRUE(x.Connected()) << "needs the test stack's X server";
    const struct {
        const char* key;
        int exitCode;
    } cases[] = {{"Return", 1}, {"KP_Enter", 1}, {"Escape", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        jt6test::UserSession session;
        jt6test::ChildProcess probe = session.start(JT6_PROBE);
        // The box's window is named after its caption.
        const std::uint32_t box = jt6test::WaitForShownWindow(probe.pid());
        ASSERT_NE(box, 0u) << "no message box";
        runCommand({"xdotool", "windowactivate", "--sync", std::to_string(box)});
        ASSERT_TRUE(x.WaitActive(box, 5s));
        runCommand({"xdotool", "key", c.key});
        EXPECT_EQ(probe.wait(10s), c.exitCode);
    }
}

} // namespace
