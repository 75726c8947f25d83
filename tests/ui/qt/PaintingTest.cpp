// The window's controls draw exactly as plain Qt widgets do: each is grabbed
// beside a plain twin with the same text, size, font, palette and style, in
// every look a person gives it, under several styles and palettes.

#include "QtWindowDriver.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Light, window.lighter(150));
        dark.setColor(group, QPalette::Midlight, window.lighter(125));
        dark.setColor(group, QPalette::Mid, window.darker(125));
        dark.setColor(group, QPalette::Dark, window.darker(150));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return dark;
}

// The widget's own drawing, without its children, limited to `region`
// (its whole rectangle when empty); where it paints nothing stays magenta.
QImage Drawing(QWidget& widget, const QRegion& region = {}) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QRegion painted = region.isEmpty() ? QRegion(widget.rect()) : region;
    widget.render(&image, painted.boundingRect().topLeft(), painted, QWidget::DrawWindowBackground);
    return image;
}

struct TLookRow {
    const char* Style;
    bool Dark;
};

const TLookRow Looks[] = {
    {"Fusion", false},
    {"Fusion", true},
    {"Windows", false},
    {"Windows", true},
};

// A button in a look a person gives it: `before` is the control Tab goes
// from to reach it. Take ends the look without clicking.
struct TButtonLook {
    const char* Name;
    // Every style draws it unlike the idle button.
    bool Distinct;
    void (*Give)(QPushButton& button, QWidget& before);
    void (*Take)(QPushButton& button);
};

const TButtonLook ButtonLooks[] = {
    {"idle", false, [](QPushButton&, QWidget&) {}, [](QPushButton&) {}},
    {"hovered", false, [](QPushButton& b, QWidget&) { QTest::mouseMove(&b, b.rect().center()); },
     [](QPushButton& b) { QTest::mouseMove(b.window(), QPoint(1, 1)); }},
    {"pressed", true, [](QPushButton& b, QWidget&) { QTest::mousePress(&b, Qt::LeftButton); },
     [](QPushButton& b) {
         // Let go away from the button: no click.
         QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(-5, -5));
         QTest::mouseMove(b.window(), QPoint(1, 1));
         b.window()->setFocus(Qt::MouseFocusReason);
     }},
    {"entered by Tab", true,
     [](QPushButton& b, QWidget& before) {
         before.setFocus(Qt::MouseFocusReason);
         QTest::keyClick(&before, Qt::Key_Tab);
         EXPECT_TRUE(b.hasFocus());
     },
     [](QPushButton& b) { b.window()->setFocus(Qt::MouseFocusReason); }},
};

class Painting : public ::testing::TestWithParam<TLookRow> {
protected:
    void SetUp() override {
        const QStringList styles = QStyleFactory::keys();
        ASSERT_TRUE(styles.contains(GetParam().Style)) << styles.join(' ').toStdString();
        m_previousStyle = QApplication::style()->name();
        QApplication::setStyle(GetParam().Style);
        m_driver = std::make_unique<TQtWindowDriver>();
        if (GetParam().Dark)
            m_driver->Window().setPalette(DarkPalette());
    }

    void TearDown() override {
        m_driver.reset();
        QApplication::setStyle(m_previousStyle);
    }

    TMainWindow& Window() { return m_driver->Window(); }

    std::unique_ptr<TQtWindowDriver> m_driver;
    QString m_previousStyle;
};

TEST_P(Painting, ButtonsDrawAsPlainPushButtonsInEveryLook) {
    for (const TControlId id : {TControlId::Button2, TControlId::RzBitBtn_SaveKML}) {
        auto& ours = *qobject_cast<QPushButton*>(Window().Control(id));
        QWidget& before = *Window().Control(static_cast<TControlId>(static_cast<int>(id) - 1));
        SCOPED_TRACE(ours.objectName().toStdString());
        // Made after ours, so it lies above it and takes the mouse there;
        // Tab reaches it from the same control while it is shown.
        QPushButton twin(ours.text(), ours.parentWidget());
        twin.setGeometry(ours.geometry());
        QWidget::setTabOrder(&before, &twin);
        twin.hide();
        const QImage idle = Drawing(ours);
        for (const TButtonLook& look : ButtonLooks) {
            SCOPED_TRACE(look.Name);
            twin.hide();
            look.Give(ours, before);
            const QImage drawn = Drawing(ours);
            look.Take(ours);
            twin.show();
            look.Give(twin, before);
            const QImage expected = Drawing(twin);
            look.Take(twin);
            EXPECT_EQ(drawn, expected);
            if (look.Distinct) {
                EXPECT_NE(drawn, idle);
            }
        }
    }
}

TEST_P(Painting, GroupBoxesDrawAsPlainGroupBoxesAlsoWhereOnlyTheirInsideIsRepainted) {
    for (const char* name : {"GroupBox1", "GroupBox2", "GroupBox3"}) {
        SCOPED_TRACE(name);
        auto& ours = *Window().findChild<QGroupBox*>(name);
        QGroupBox twin(ours.title(), ours.parentWidget());
        twin.setGeometry(ours.geometry());
        twin.show();
        // A field rewritten inside the box repaints a part well inside its frame.
        const QRegion inside(ours.contentsRect().adjusted(10, 20, -10, -10));
        EXPECT_EQ(Drawing(ours, inside), Drawing(twin, inside));
        EXPECT_EQ(Drawing(ours), Drawing(twin));
    }
}

INSTANTIATE_TEST_SUITE_P(StylesAndPalettes, Painting, ::testing::ValuesIn(Looks),
                         [](const auto& info) {
                             return std::string(info.param.Style) +
                                    (info.param.Dark ? "Dark" : "Normal");
                         });

} // namespace
