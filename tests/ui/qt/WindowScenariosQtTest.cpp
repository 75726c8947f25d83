// The window's behaviour as a user sees it, on real widgets.

#include "QtWindowDriver.h"
#include "KeyboardScenarios.h"
#include "WindowScenarios.h"

namespace {

struct TQtWindowFactory {
    static std::unique_ptr<TWindowDriver> Make(TLocaleSeparators separators) {
        return std::make_unique<TQtWindowDriver>(separators);
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, WindowTest, TQtWindowFactory);
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, KeyboardWindowTest, TQtWindowFactory);
