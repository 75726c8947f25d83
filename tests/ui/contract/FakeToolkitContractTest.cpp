// The toolkit contract on the plain test double.

#include "FakeToolkit.h"
#include "ToolkitContract.h"

namespace {

// Forwards each step of the contract to the double's own call, so the shared tests need not know
// which toolkit they drive.
class TFakeToolkitUnderTest : public TToolkitUnderTest {
public:
    TFormToolkit& Toolkit() override { return m_toolkit; }
    void Load(TControlId id, const std::string& text) override { m_toolkit.Load(id, text); }
    void Attach(TFormEvents& events) override { m_toolkit.Attach(&events); }
    void MoveFocus(TControlId id) override { m_toolkit.MoveFocus(id, false); }
    void Tab(int step) override { m_toolkit.Tab(step); }
    void PressKey(const TKeyStroke& stroke) override { m_toolkit.PressKey(stroke); }
    void SelectAll() override { m_toolkit.SelectAll(); }
    void TypeKey(char key) override { m_toolkit.TypeKey(key); }
    void ClickButton(TControlId id) override { m_toolkit.ClickButton(id); }

private:
    TFakeToolkit m_toolkit;
};

} // namespace

// Runs the contract's typed tests on this adapter under the prefix Fake. The Qt adapter
// instantiates the same suite, so a changed expectation there applies to both.
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, ToolkitContract, TFakeToolkitUnderTest);
