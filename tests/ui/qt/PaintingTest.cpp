// What the window's own painting shows: field frames, buttons drawn from the
// looks they keep, group boxes that skip repaints inside their frame. Each is
// compared with what the application style draws by itself, pixel for pixel.

#include "CommandButton.h"
#include "FieldEdit.h"
#include "FrameGroupBox.h"
#include "QtWindowDriver.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The button as the style draws it, over its parent's background.
QImage StyleDrawing(const TCommandButton& button) {
    QPixmap picture(button.size());
    const QWidget* beneath = button.parentWidget();
    picture.fill(beneath->palette().color(beneath->backgroundRole()));
    QPainter painter(&picture);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (button.isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    button.style()->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    painter.end();
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels where two pictures of the same size differ.
int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

class Painting : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    template <class T> T& Find(const char* name) {
        T* widget = m_window.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    TQtWindowDriver m_driver;
    TMainWindow& m_window = m_driver.Window();
};

TEST_F(Painting, FieldFrameRunsRoundEveryEdgeAndLightsUpWithTheFocus) {
    // An empty corner field: nothing but its panel and frame.
    TFieldEdit& field = Find<TFieldEdit>("LTLat");
    ASSERT_TRUE(field.text().isEmpty());
    const QPalette& palette = field.palette();
    const QRgb base = palette.color(QPalette::Base).rgb();

    struct TCase {
        const char* What;
        bool Focused;
        QRgb Frame;
    };
    const TCase cases[] = {
        {"without focus", false, palette.color(QPalette::Window).darker(140).rgb()},
        {"with focus", true, palette.color(QPalette::Highlight).rgb()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Focused)
            field.setFocus(Qt::TabFocusReason);
        else
            Find<TFieldEdit>("RzEdit_DecLat").setFocus(Qt::TabFocusReason);
        ASSERT_EQ(field.hasFocus(), c.Focused);
        const QImage image = Grab(field);
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        int wrongFrame = 0;
        for (int x = 0; x <= right; ++x)
            wrongFrame += (image.pixel(x, 0) != c.Frame) + (image.pixel(x, bottom) != c.Frame);
        for (int y = 0; y <= bottom; ++y)
            wrongFrame += (image.pixel(0, y) != c.Frame) + (image.pixel(right, y) != c.Frame);
        EXPECT_EQ(wrongFrame, 0);
        // Just inside the frame: the panel, on all four sides (the caret of
        // the focused field is drawn further in).
        EXPECT_EQ(image.pixel(1, 1), base);
        EXPECT_EQ(image.pixel(right - 1, 1), base);
        EXPECT_EQ(image.pixel(1, bottom - 1), base);
        EXPECT_EQ(image.pixel(right - 1, bottom - 1), base);
    }
}

TEST_F(Painting, ButtonShowsWhatTheStyleDrawsInEveryLookAndAfterEveryChange) {
    TCommandButton& button = Find<TCommandButton>("Button2");
    ASSERT_FALSE(button.text().isEmpty());
    struct TStep {
        const char* What;
        void (*Change)(TCommandButton&, TMainWindow&);
    };
    const TStep steps[] = {
        {"as started", [](TCommandButton&, TMainWindow&) {}},
        // As a person works: the mouse held on the button, let go (which
        // clicks it), and the button entered by Tab from the field before it.
        {"held down by the mouse",
         [](TCommandButton& b, TMainWindow&) { QTest::mousePress(&b, Qt::LeftButton); }},
        {"let go",
         [](TCommandButton& b, TMainWindow&) { QTest::mouseRelease(&b, Qt::LeftButton); }},
        {"entered by Tab",
         [](TCommandButton& b, TMainWindow& w) {
             QWidget* before = w.findChild<QWidget*>(QStringLiteral("RzNumericEdit_Horiz"));
             before->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(before, Qt::Key_Tab);
             EXPECT_TRUE(b.hasFocus());
         }},
        {"with a new caption",
         [](TCommandButton& b, TMainWindow&) { b.setText(QStringLiteral("Сохранить в .kml")); }},
        {"disabled", [](TCommandButton& b, TMainWindow&) { b.setEnabled(false); }},
        {"on a new background",
         [](TCommandButton&, TMainWindow& w) {
             QPalette palette = w.palette();
             palette.setColor(QPalette::Window, QColor(200, 230, 200));
             w.setPalette(palette);
         }},
        {"in a new font",
         [](TCommandButton& b, TMainWindow&) {
             QFont font = b.font();
             font.setPixelSize(15);
             b.setFont(font);
         }},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        step.Change(button, m_window);
        EXPECT_EQ(DifferingPixels(Grab(button), StyleDrawing(button)), 0);
    }
}

TEST_F(Painting, ButtonDrawsALookOnceAndShowsItAgainWhenItReturns) {
    TCommandButton& button = Find<TCommandButton>("Button2");
    const QImage up = Grab(button);
    const std::size_t looks = button.KeptLooks();
    EXPECT_GE(looks, 1u);

    button.setDown(true);
    const QImage down = Grab(button);
    EXPECT_EQ(button.KeptLooks(), looks + 1);
    EXPECT_GT(DifferingPixels(up, down), 0);

    button.setDown(false);
    EXPECT_EQ(DifferingPixels(Grab(button), up), 0);
    button.setDown(true);
    EXPECT_EQ(DifferingPixels(Grab(button), down), 0);
    EXPECT_EQ(button.KeptLooks(), looks + 1);
}

TEST_F(Painting, GroupBoxDrawsItsFrameWhereverItLiesAfterAResize) {
    // A plain group box beside ours, with the same title, font and size.
    auto& ours = Find<TFrameGroupBox>("GroupBox3");
    QGroupBox plain(ours.title(), &m_window);
    plain.setFont(ours.font());
    plain.setGeometry(ours.geometry());
    plain.show();

    const auto drawnBand = [](QWidget& box, const QRegion& region) {
        QImage image(box.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        // The region's corner lands on the target offset.
        box.render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        return image;
    };
    for (const QSize size : {ours.size(), QSize(ours.width() - 40, ours.height() + 60)}) {
        SCOPED_TRACE(size.height());
        ours.resize(size);
        plain.resize(size);
        // Only the bottom rows: a repaint that reaches nothing but the frame
        // line at the bottom, wherever the last size put it.
        const QRegion bottom(0, size.height() - 6, size.width(), 6);
        const QImage expected = drawnBand(plain, bottom);
        EXPECT_EQ(DifferingPixels(drawnBand(ours, bottom), expected), 0);
        EXPECT_NE(expected.pixel(size.width() / 2, size.height() - 2), QColor(Qt::magenta).rgb());
    }
}

} // namespace
