// The window's behaviour on the plain test double; the same scenarios run on
// real widgets in the Qt tests.

#include "FakeToolkit.h"
#include "KeyboardScenarios.h"
#include "WindowScenarios.h"

namespace {
struct TFakeFactory {
    static std::unique_ptr<TWindowDriver> Make(TLocaleSeparators separators) {
        return std::make_unique<TFakeWindowDriver>(separators);
    }
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, WindowTest, TFakeFactory);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, KeyboardWindowTest, TFakeFactory);

TEST(FakeWindow, ChangeEventsOfWritesInsideAnUpdateStopAtTheirGuards) {
    TFakeWindowDriver w;
    const auto logged = w.Toolkit().ChangeLog().size();
    w.Type("7");
    const std::vector<TControlId> changes(w.Toolkit().ChangeLog().begin() + logged,
                                          w.Toolkit().ChangeLog().end());
    EXPECT_EQ(changes,
              (std::vector<TControlId>{TControlId::RzNumericEdit_LatGrad, TControlId::RzEdit_DecLat,
                                       TControlId::RzEdit_CPLat_}));
}

TEST(FakeWindow, ErrorBoxCarriesProgramTitle) {
    TFakeWindowDriver w({',', ' '}, "Selrect");
    w.Click(TControlId::RzEdit_DecLat);
    w.SelectAll();
    w.Paste("abc");
    w.Click(TControlId::Button2);
    EXPECT_EQ(w.LastErrorTitle(), "Selrect");
}

// Without an end, each decimal update of this chain pushes the degrees one
// further and nests one level deeper; it must stop after a few writes.
TEST(FakeWindow, PastedFractionalMinutesChainEndsAfterFewWrites) {
    TFakeWindowDriver w;
    auto typeOver = [&](TControlId id, const char* keys) {
        w.Click(id);
        w.SelectAll();
        w.Type(keys);
    };
    typeOver(TControlId::RzNumericEdit_LatGrad, "55");
    typeOver(TControlId::RzNumericEdit_LatSec, "0");
    w.Click(TControlId::RzNumericEdit_LatMin);
    w.SelectAll();
    w.Paste("59.6");
    const auto logged = w.Toolkit().ChangeLog().size();
    w.Click(TControlId::RzEdit_CPLon_);
    EXPECT_LT(w.Toolkit().ChangeLog().size() - logged, 20u);
    EXPECT_EQ(w.Text(TControlId::RzNumericEdit_LatGrad), "56");
    EXPECT_EQ(w.Text(TControlId::RzEdit_DecLat), "56.00000000");
    EXPECT_TRUE(w.TakeErrors().empty());
}

// A pasted text may hold a NUL byte; the box quotes the whole text, not the
// part before it.
TEST(FakeWindow, ErrorBoxQuotesTextWithNulByteWhole) {
    TFakeWindowDriver w;
    w.Click(TControlId::RzEdit_DecLat);
    w.SelectAll();
    w.Paste(std::string("5\0x", 3));
    EXPECT_EQ(w.TakeErrors(), std::vector<std::string>{std::string("'5\0x", 4) +
                                                       "' is not a valid floating point value."});
}
