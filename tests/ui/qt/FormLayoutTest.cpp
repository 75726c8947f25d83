// The window's fixed layout, as built on real widgets.

#include "OffscreenLimits.h"
#include "CommandButton.h"
#include "FieldEdit.h"
#include "QtWindowDriver.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

// One expected control. The geometry is left, top, width and height in the coordinates of the
// parent, not of the window, so a field inside a group box moves with its box.
struct TPlacedControl {
    const char* Name;
    const char* Parent;
    QRect Geometry;
    Qt::Alignment Alignment; // fields only
};

// Short names that keep each table row on one line; they are compared with the horizontal part of
// a field's alignment only.
constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Right = Qt::AlignRight;

// Numbers to be typed are right-aligned, free texts and results left-aligned. The save and
// coordinate-system buttons belong to Form1 although they lie within the area of GroupBox3 (y 405
// to 433 against 230 to 441). They are its siblings, so they must stay above it in the stacking
// order to be seen and clicked.
const TPlacedControl PlacedControls[] = {
    {"GroupBox1", "Form1", {5, 10, 453, 91}, {}},
    {"GroupBox2", "Form1", {5, 106, 453, 74}, {}},
    {"Button2", "Form1", {123, 191, 217, 33}, {}},
    {"GroupBox3", "Form1", {5, 230, 453, 211}, {}},
    {"RzBitBtn_SaveKML", "Form1", {183, 405, 97, 28}, {}},
    {"RzBitBtn_OtherCRS", "Form1", {288, 405, 165, 28}, {}},
    {"RzNumericEdit_LatGrad", "GroupBox1", {75, 27, 31, 21}, Right},
    {"RzNumericEdit_LatMin", "GroupBox1", {117, 27, 28, 21}, Right},
    {"RzNumericEdit_LatSec", "GroupBox1", {153, 28, 49, 21}, Right},
    {"RzEdit_CPLat_", "GroupBox1", {229, 28, 99, 21}, Left},
    {"RzEdit_DecLat", "GroupBox1", {355, 29, 90, 21}, Left},
    {"RzNumericEdit_LongGrad", "GroupBox1", {75, 60, 31, 21}, Right},
    {"RzNumericEdit_LongMin", "GroupBox1", {117, 60, 27, 21}, Right},
    {"RzNumericEdit_LongSec", "GroupBox1", {154, 61, 49, 21}, Right},
    {"RzEdit_CPLon_", "GroupBox1", {229, 61, 99, 21}, Left},
    {"RzEdit_DecLon", "GroupBox1", {355, 61, 90, 21}, Left},
    {"RzNumericEdit_Vert", "GroupBox2", {241, 20, 44, 21}, Right},
    {"RzNumericEdit_Horiz", "GroupBox2", {241, 45, 44, 21}, Right},
    {"LTLat", "GroupBox3", {68, 48, 121, 21}, Left},
    {"LTLon", "GroupBox3", {68, 71, 121, 21}, Left},
    {"LDLat", "GroupBox3", {68, 120, 121, 21}, Left},
    {"LDLon", "GroupBox3", {68, 143, 121, 21}, Left},
    {"RTLat", "GroupBox3", {318, 48, 121, 21}, Left},
    {"RTLon", "GroupBox3", {318, 71, 121, 21}, Left},
    {"RDLat", "GroupBox3", {318, 120, 121, 21}, Left},
    {"RDLon", "GroupBox3", {318, 143, 121, 21}, Left},
};

// One expected label. It has a position but no size, because labels size themselves to their text
// and the result depends on the font.
struct TPlacedLabel {
    const char* Name;
    const char* Parent;
    const char* Text;
    QPoint Position;
    int FontPixels;
};

// The degree, minute and second marks are drawn at 19 pixels and the other labels at 11, which is
// why the marks start a few pixels higher than the words on the same row.
const TPlacedLabel PlacedLabels[] = {
    {"Label1", "GroupBox1", "Широта", {11, 30}, 11},
    {"Label31", "GroupBox1", "N", {62, 30}, 11},
    {"Label11", "GroupBox1", "°", {107, 24}, 19},
    {"Label12", "GroupBox1", "'", {146, 25}, 19},
    {"Label13", "GroupBox1", "\"", {203, 24}, 19},
    {"Label29", "GroupBox1", "N", {343, 32}, 11},
    {"Label2", "GroupBox1", "Долгота", {11, 63}, 11},
    {"Label32", "GroupBox1", "E", {62, 62}, 11},
    {"Label14", "GroupBox1", "°", {107, 57}, 19},
    {"Label15", "GroupBox1", "'", {146, 58}, 19},
    {"Label16", "GroupBox1", "\"", {203, 58}, 19},
    {"Label30", "GroupBox1", "E", {343, 64}, 11},
    {"Label5", "GroupBox2", "Вертикальный:", {142, 22}, 11},
    {"Label7", "GroupBox2", "м.", {289, 23}, 11},
    {"Label6", "GroupBox2", "Горизонтальный:", {141, 48}, 11},
    {"Label8", "GroupBox2", "м.", {288, 49}, 11},
    {"Label17", "GroupBox3", "Левый верхний угол", {11, 22}, 11},
    {"Label19", "GroupBox3", "Широта", {18, 49}, 11},
    {"Label20", "GroupBox3", "Долгота", {17, 75}, 11},
    {"Label23", "GroupBox3", "Левый нижний угол", {11, 100}, 11},
    {"Label21", "GroupBox3", "Широта", {18, 121}, 11},
    {"Label22", "GroupBox3", "Долгота", {17, 147}, 11},
    {"Label24", "GroupBox3", "Правый верхний угол", {244, 22}, 11},
    {"Label25", "GroupBox3", "Широта", {263, 49}, 11},
    {"Label26", "GroupBox3", "Долгота", {262, 75}, 11},
    {"Label18", "GroupBox3", "Правый нижний угол", {244, 100}, 11},
    {"Label10", "GroupBox3", "Широта", {263, 121}, 11},
    {"Label35", "GroupBox3", "Долгота", {262, 147}, 11},
};

// Gives each test a fresh window on real widgets, looked up by object name as the tables spell it.
class FormLayout : public ::testing::Test {
protected:
    TQtWindowDriver m_driver;
    // Bound from m_driver, so it must stay declared after it: members are initialised in the order
    // of declaration.
    TMainWindow& m_window = m_driver.Window();

    // Searches all descendants and gives null if the name is missing or belongs to a widget of
    // another type. Callers that loop over a table assert on this before they use the pointer.
    template <class T> T* Find(const char* name) {
        return m_window.findChild<T*>(QString::fromUtf8(name));
    }
};

TEST_F(FormLayout, WindowHasItsCaptionFixedClientSizeAndPosition) {
    EXPECT_EQ(m_window.objectName(), "Form1");
    EXPECT_EQ(m_window.windowTitle(), "Расчет координат прямоугольной области");
    // Qt counts size() without the title bar and frame, so this is the client area. Equal minimum
    // and maximum sizes are what keep the user from resizing it.
    EXPECT_EQ(m_window.size(), QSize(464, 444));
    EXPECT_EQ(m_window.minimumSize(), QSize(464, 444));
    EXPECT_EQ(m_window.maximumSize(), QSize(464, 444));
    // Unlike size(), pos() refers to the outer corner, frame included.
    EXPECT_EQ(m_window.pos(), QPoint(446, 154));
    EXPECT_FALSE(m_window.windowIcon().isNull());
}

TEST_F(FormLayout, TitleBarHasSystemMenuMinimiseAndMaximise) {
    const Qt::WindowFlags flags = m_window.windowFlags();
    for (const Qt::WindowType hint :
         {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags.testFlag(hint)) << hint;
}

// A screen reader tells the fields apart by these names; the labels beside
// the fields are shared ("Широта" stands before five of them).
TEST_F(FormLayout, EveryFieldHasAnAccessibleNameOfItsOwn) {
    // A name joins the group and the part, as the visible label alone would be ambiguous. Add a
    // row here for each new field; the counts at the end fail otherwise.
    const std::pair<const char*, const char*> rows[] = {
        {"RzNumericEdit_LatGrad", "Широта, градусы"},
        {"RzNumericEdit_LatMin", "Широта, минуты"},
        {"RzNumericEdit_LatSec", "Широта, секунды"},
        {"RzEdit_CPLat_", "Широта, текст"},
        {"RzEdit_DecLat", "Широта, десятичные градусы"},
        {"RzNumericEdit_LongGrad", "Долгота, градусы"},
        {"RzNumericEdit_LongMin", "Долгота, минуты"},
        {"RzNumericEdit_LongSec", "Долгота, секунды"},
        {"RzEdit_CPLon_", "Долгота, текст"},
        {"RzEdit_DecLon", "Долгота, десятичные градусы"},
        {"RzNumericEdit_Vert", "Вертикальный размер, м"},
        {"RzNumericEdit_Horiz", "Горизонтальный размер, м"},
        {"LTLat", "Левый верхний угол, широта"},
        {"LTLon", "Левый верхний угол, долгота"},
        {"LDLat", "Левый нижний угол, широта"},
        {"LDLon", "Левый нижний угол, долгота"},
        {"RTLat", "Правый верхний угол, широта"},
        {"RTLon", "Правый верхний угол, долгота"},
        {"RDLat", "Правый нижний угол, широта"},
        {"RDLon", "Правый нижний угол, долгота"},
    };
    QStringList names;
    for (const auto& [name, accessible] : rows) {
        SCOPED_TRACE(name);
        auto* field = Find<TFieldEdit>(name);
        // An assertion, not an expectation: the next line would go through a null pointer.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->accessibleName(), QString::fromUtf8(accessible));
        names.append(field->accessibleName());
    }
    // Twenty names left after removing duplicates proves that none repeats. The count of
    // TFieldEdit children then proves that the table covers every field in the window.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 20);
    EXPECT_EQ(m_window.findChildren<TFieldEdit*>().size(), 20);
}

TEST_F(FormLayout, WindowFontIsACondensedSansSerifOfElevenPixels) {
    SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS();
    // QFontInfo describes the font actually found, while QFont only repeats the request. A missing
    // family would be replaced silently, and a check on the QFont itself would still pass.
    const QFontInfo font(m_window.font());
    EXPECT_EQ(font.pixelSize(), 11);
#ifdef _WIN32
    // The same face, which some of Windows' font databases file under its
    // typographic family.
    EXPECT_TRUE(font.family() == "DejaVu Sans Condensed" ||
                (font.family() == "DejaVu Sans" && font.styleName() == "Condensed"))
        << font.family().toStdString() << " " << font.styleName().toStdString();
#else
    EXPECT_EQ(font.family(), "DejaVu Sans Condensed");
#endif
}

// Looks each row up as a plain QWidget first, so that a control of the wrong kind is still found
// and the casts below tell the kinds apart. Whatever is neither a field nor a command button must
// be a group box.
TEST_F(FormLayout, EveryGroupBoxFieldAndButtonHasItsNameKindPlaceAndAlignment) {
    for (const TPlacedControl& row : PlacedControls) {
        SCOPED_TRACE(row.Name);
        QWidget* widget = Find<QWidget>(row.Name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), row.Parent);
        EXPECT_EQ(widget->geometry(), row.Geometry);
        if (auto* field = qobject_cast<TFieldEdit*>(widget)) {
            // The id and the object name are separate data. This ties them together, so that a
            // field built under the right name but with another field's id is caught.
            EXPECT_EQ(ControlName(field->Id()), row.Name);
            // The mask drops the vertical bits, which the table does not state and which would
            // make a plain comparison fail.
            EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, row.Alignment);
            EXPECT_FALSE(field->isReadOnly());
            EXPECT_TRUE(field->isEnabled());
        } else if (auto* button = qobject_cast<TCommandButton*>(widget)) {
            EXPECT_EQ(ControlName(button->Id()), row.Name);
            // In a dialog, a default or auto-default button would be pressed by Return typed in a
            // field.
            EXPECT_FALSE(button->autoDefault());
            EXPECT_FALSE(button->isDefault());
        } else {
            EXPECT_NE(qobject_cast<QGroupBox*>(widget), nullptr) << "a group box";
        }
    }
}

TEST_F(FormLayout, GroupBoxCaptionsKeepTheirSpaces) {
    // The blanks at both ends are part of the caption and keep the frame line off the words, so
    // trimming the texts breaks this test.
    EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), " Координаты центральной точки: ");
    EXPECT_EQ(Find<QGroupBox>("GroupBox2")->title(), " Размеры прямоугольной области: ");
    EXPECT_EQ(Find<QGroupBox>("GroupBox3")->title(), " Координаты прямоугольной области: ");
}

TEST_F(FormLayout, EveryLabelHasItsTextPlaceAndFont) {
    SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS();
    // The loop alone would miss a label that the table does not list; equal counts rule that out,
    // and 28 rows means 28 labels.
    EXPECT_EQ(m_window.findChildren<QLabel*>().size(), std::size(PlacedLabels));
    for (const TPlacedLabel& row : PlacedLabels) {
        SCOPED_TRACE(row.Name);
        auto* label = Find<QLabel>(row.Name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget()->objectName(), row.Parent);
        EXPECT_EQ(label->text(), QString::fromUtf8(row.Text));
        // Only the corner is compared; the width is left to the overlap test that follows.
        EXPECT_EQ(label->pos(), row.Position);
        EXPECT_EQ(QFontInfo(label->font()).pixelSize(), row.FontPixels);
    }
}

// Labels size themselves to their text; in a font wider than designed they
// would run into the field beside them.
TEST_F(FormLayout, NoLabelRunsIntoAnotherControl) {
    SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS();
    for (auto* label : m_window.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        // A label narrower than its text's advance would cut the text, and then the overlap check
        // below would pass for the wrong reason.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        // Geometry is relative to the parent, so rectangles can be compared only between children
        // of the same parent. Room is tight: Label12 starts at 146 and the seconds field at 153,
        // which leaves the minute mark 7 pixels.
        for (auto* other :
             label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != label) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << "overlaps " << other->objectName().toStdString();
            }
        }
    }
}

TEST_F(FormLayout, ButtonCaptionsFitInsideTheirButtons) {
    SELRECT_SKIP_WITHOUT_OFFSCREEN_FONTS();
    for (const TControlId id :
         {TControlId::Button2, TControlId::RzBitBtn_SaveKML, TControlId::RzBitBtn_OtherCRS}) {
        // Control() is asked by id here, not by object name, and the cast to QPushButton gives
        // access to the caption.
        auto* button = qobject_cast<QPushButton*>(m_window.Control(id));
        SCOPED_TRACE(button->text().toStdString());
        QStyleOptionButton option;
        // Copies the button's rectangle, state and font metrics into the option; the style works
        // from these and would otherwise measure an empty rectangle.
        option.initFrom(button);
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The caption is held against the contents area, not the full width, since the style keeps
        // part of the button for its frame and margins.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), contents.width());
    }
}

// Compares the widgets that Tab can reach with ControlNames: the twenty fields and three buttons.
// Group boxes, labels and helper widgets inside the controls must stay out, or Tab would stop
// where nothing can be typed or pressed.
TEST_F(FormLayout, OnlyTheTwentyThreeControlsTakeTheFocus) {
    QStringList focusable;
    for (auto* widget : m_window.findChildren<QWidget*>())
        if (widget->focusPolicy() & Qt::TabFocus)
            focusable.push_back(widget->objectName());
    QStringList expected;
    // A string_view need not end in a NUL, so the size goes along with the pointer.
    for (const std::string_view name : ControlNames)
        expected.push_back(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // Both lists are sorted because findChildren follows the object tree, not the tab order. This
    // test therefore says which controls take the focus, not in what sequence.
    focusable.sort();
    expected.sort();
    EXPECT_EQ(focusable, expected);
}

} // namespace
