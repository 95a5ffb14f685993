/*
 * Builds the test application on the first call and returns the same object afterwards; the pack
 * is added before the UI definition that needs it, and a failed load is reported but still yields
 * the application.
 */
#include "UiTestApp.h"

#include "UiFixturesPack.h"

#include <cstdio>
#include <memory>

namespace jt6test {

namespace {
const SOUI::SNamedID kIds[] = {
    {"n1", 4242},
    {"btnOK", 1},
    {"btn_close", 65536},
};
} // namespace

SOUI::SApplication& UiTestApp()
{
    static std::unique_ptr<SOUI::SApplication> app = [] {
        auto a = std::make_unique<SOUI::SApplication>("jt6-test-host");
        a->AddResourcePack(jt6pack_UiFixtures());
        a->SetNamedIds(kIds, false);
        if (!a->LoadUiDef("uidef:xml_init"))
            std::fprintf(stderr, "the test UI definition does not load\n");
        return a;
    }();
    return *app;
}

} // namespace jt6test
