// The window's behaviour as a user sees it, on real widgets.

#include "QtWindowDriver.h"
#include "KeyboardScenarios.h"
#include "OffscreenLimits.h"
#include "WindowScenarios.h"

namespace {

struct TQtWindowFactory {
    static std::unique_ptr<TWindowDriver> Make(TLocaleSeparators separators) {
        return std::make_unique<TQtWindowDriver>(separators);
    }
    // A scenario that clicks a caret into place first skips where the
    // offscreen platform has no fonts (see OffscreenLimits.h).
    static void SkipCaretClicks() { SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS(); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, WindowTest, TQtWindowFactory);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, KeyboardWindowTest, TQtWindowFactory);
