// The last of the things that end an echo of change events: the nesting cap.
// The focus guards, the per-axis decimal-update flag and the silence of an
// unchanged text end every chain a real toolkit can start; a toolkit that
// broke the last rule would echo without end, and only the cap stops it.

#include "Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// A toolkit that raises a change event for every write, the same text too,
// and on which no field ever has the focus, so that no guard holds.
class TEchoingToolkit : public TFormToolkit {
public:
    static constexpr int MaxEchoedWrites = 20000;

    void Attach(TFormEvents& events) { m_events = &events; }
    std::string Text(TControlId id) const override { return m_texts[static_cast<std::size_t>(id)]; }
    void SetText(TControlId id, const std::string& text) override {
        m_texts[static_cast<std::size_t>(id)] = text;
        ++m_writes;
        ++m_depth;
        m_deepest = std::max(m_deepest, m_depth);
        // The echo branches at every level: past this many writes no event
        // is raised, so that the test ends either way and measures the depth.
        if (m_events && m_writes < MaxEchoedWrites)
            m_events->Change(id);
        --m_depth;
    }
    bool Focused(TControlId) const override { return false; }
    void ShowError(const std::string&, const std::string&) override { ++m_errors; }
    std::optional<std::string> ExecuteSaveDialog(const std::string&) override { return {}; }
    void Beep() override {}
    void ShowCoordinateSystems(const TCrsRequest&) override {}

    int m_writes = 0;
    int m_depth = 0;
    int m_deepest = 0;
    int m_errors = 0;

private:
    TFormEvents* m_events = nullptr;
    std::array<std::string, ControlCount> m_texts{};
};

TEST(EchoStop, NestingCapEndsAChainThatNoOtherRuleEnds) {
    TEchoingToolkit toolkit;
    TForm1 form(toolkit, {'.', ','}, "selrect");
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const auto id = static_cast<TControlId>(i);
        toolkit.SetText(id, TForm1::InitialText(id, '.'));
    }
    toolkit.Attach(form);
    toolkit.SetText(TControlId::RzEdit_DecLat, "55.5");
    // Each update nests at most one write and one change handler per level:
    // without the cap the echo would go as deep as it is let.
    EXPECT_LE(toolkit.m_deepest, 2 * 64 + 2);
    EXPECT_EQ(toolkit.m_depth, 0);
    EXPECT_EQ(toolkit.m_errors, 0);
}

} // namespace
