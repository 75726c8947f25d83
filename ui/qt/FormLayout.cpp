#include "FormLayout.h"

#include "CommandButton.h"
#include "FieldEdit.h"

#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <map>
#include <string_view>

namespace {

constexpr int WindowFontPixels = 11;
constexpr int MarkFontPixels = 19;

enum class TKind { GroupBox, Label, MarkLabel, Edit, Button };

struct TLayoutItem {
    const char* Name;
    TKind Kind;
    const char* Parent; // nullptr: the window's client area
    // Group boxes and labels: the caption. Fields: the name a screen reader
    // announces, since the labels beside them are shared by several fields.
    // Buttons: none; their texts are the logic's.
    const char* Caption;
    int Left;
    int Top;
    int Width;
    int Height;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

constexpr Qt::Alignment Right = Qt::AlignRight;

// Group boxes come before their contents; the save button comes after the
// corners' group box, over which it is drawn.
const TLayoutItem Form1Layout[] = {
    {"GroupBox1", TKind::GroupBox, nullptr, " Координаты центральной точки: ", 5, 10, 453, 91},
    {"Label1", TKind::Label, "GroupBox1", "Широта", 11, 30, 38, 13},
    {"Label31", TKind::Label, "GroupBox1", "N", 62, 30, 8, 13},
    {"RzNumericEdit_LatGrad", TKind::Edit, "GroupBox1", "Широта, градусы", 75, 27, 31, 21, Right},
    {"Label11", TKind::MarkLabel, "GroupBox1", "°", 107, 24, 6, 24},
    {"RzNumericEdit_LatMin", TKind::Edit, "GroupBox1", "Широта, минуты", 117, 27, 28, 21, Right},
    {"Label12", TKind::MarkLabel, "GroupBox1", "'", 146, 25, 4, 24},
    {"RzNumericEdit_LatSec", TKind::Edit, "GroupBox1", "Широта, секунды", 153, 28, 49, 21, Right},
    {"Label13", TKind::MarkLabel, "GroupBox1", "\"", 203, 24, 7, 24},
    {"RzEdit_CPLat_", TKind::Edit, "GroupBox1", "Широта, текст", 229, 28, 99, 21},
    {"Label29", TKind::Label, "GroupBox1", "N", 343, 32, 8, 13},
    {"RzEdit_DecLat", TKind::Edit, "GroupBox1", "Широта, десятичные градусы", 355, 29, 90, 21},
    {"Label2", TKind::Label, "GroupBox1", "Долгота", 11, 63, 43, 13},
    {"Label32", TKind::Label, "GroupBox1", "E", 62, 62, 7, 13},
    {"RzNumericEdit_LongGrad", TKind::Edit, "GroupBox1", "Долгота, градусы", 75, 60, 31, 21, Right},
    {"Label14", TKind::MarkLabel, "GroupBox1", "°", 107, 57, 6, 24},
    {"RzNumericEdit_LongMin", TKind::Edit, "GroupBox1", "Долгота, минуты", 117, 60, 27, 21, Right},
    {"Label15", TKind::MarkLabel, "GroupBox1", "'", 146, 58, 4, 24},
    {"RzNumericEdit_LongSec", TKind::Edit, "GroupBox1", "Долгота, секунды", 154, 61, 49, 21, Right},
    {"Label16", TKind::MarkLabel, "GroupBox1", "\"", 203, 58, 7, 24},
    {"RzEdit_CPLon_", TKind::Edit, "GroupBox1", "Долгота, текст", 229, 61, 99, 21},
    {"Label30", TKind::Label, "GroupBox1", "E", 343, 64, 7, 13},
    {"RzEdit_DecLon", TKind::Edit, "GroupBox1", "Долгота, десятичные градусы", 355, 61, 90, 21},

    {"GroupBox2", TKind::GroupBox, nullptr, " Размеры прямоугольной области: ", 5, 106, 453, 74},
    {"Label5", TKind::Label, "GroupBox2", "Вертикальный:", 142, 22, 77, 13},
    {"RzNumericEdit_Vert", TKind::Edit, "GroupBox2", "Вертикальный размер, м", 241, 20, 44, 21,
     Right},
    {"Label7", TKind::Label, "GroupBox2", "м.", 289, 23, 11, 13},
    {"Label6", TKind::Label, "GroupBox2", "Горизонтальный:", 141, 48, 88, 13},
    {"RzNumericEdit_Horiz", TKind::Edit, "GroupBox2", "Горизонтальный размер, м", 241, 45, 44, 21,
     Right},
    {"Label8", TKind::Label, "GroupBox2", "м.", 288, 49, 11, 13},

    {"Button2", TKind::Button, nullptr, nullptr, 123, 191, 217, 33},

    {"GroupBox3", TKind::GroupBox, nullptr, " Координаты прямоугольной области: ", 5, 230, 453,
     211},
    {"Label17", TKind::Label, "GroupBox3", "Левый верхний угол", 11, 22, 103, 13},
    {"Label19", TKind::Label, "GroupBox3", "Широта", 18, 49, 38, 13},
    {"LTLat", TKind::Edit, "GroupBox3", "Левый верхний угол, широта", 68, 48, 121, 21},
    {"Label20", TKind::Label, "GroupBox3", "Долгота", 17, 75, 43, 13},
    {"LTLon", TKind::Edit, "GroupBox3", "Левый верхний угол, долгота", 68, 71, 121, 21},
    {"Label23", TKind::Label, "GroupBox3", "Левый нижний угол", 11, 100, 100, 13},
    {"Label21", TKind::Label, "GroupBox3", "Широта", 18, 121, 38, 13},
    {"LDLat", TKind::Edit, "GroupBox3", "Левый нижний угол, широта", 68, 120, 121, 21},
    {"Label22", TKind::Label, "GroupBox3", "Долгота", 17, 147, 43, 13},
    {"LDLon", TKind::Edit, "GroupBox3", "Левый нижний угол, долгота", 68, 143, 121, 21},
    {"Label24", TKind::Label, "GroupBox3", "Правый верхний угол", 244, 22, 109, 13},
    {"Label25", TKind::Label, "GroupBox3", "Широта", 263, 49, 38, 13},
    {"RTLat", TKind::Edit, "GroupBox3", "Правый верхний угол, широта", 318, 48, 121, 21},
    {"Label26", TKind::Label, "GroupBox3", "Долгота", 262, 75, 43, 13},
    {"RTLon", TKind::Edit, "GroupBox3", "Правый верхний угол, долгота", 318, 71, 121, 21},
    {"Label18", TKind::Label, "GroupBox3", "Правый нижний угол", 244, 100, 106, 13},
    {"Label10", TKind::Label, "GroupBox3", "Широта", 263, 121, 38, 13},
    {"RDLat", TKind::Edit, "GroupBox3", "Правый нижний угол, широта", 318, 120, 121, 21},
    {"Label35", TKind::Label, "GroupBox3", "Долгота", 262, 147, 43, 13},
    {"RDLon", TKind::Edit, "GroupBox3", "Правый нижний угол, долгота", 318, 143, 121, 21},

    {"RzBitBtn_SaveKML", TKind::Button, nullptr, nullptr, 183, 405, 97, 28},
    {"RzBitBtn_OtherCRS", TKind::Button, nullptr, nullptr, 288, 405, 165, 28},
};

constexpr char Form1Caption[] = "Расчет координат прямоугольной области";
constexpr QSize Form1ClientSize(464, 444);
constexpr QPoint Form1Position(446, 154);

TControlId ControlIdOfName(std::string_view name) {
    for (std::size_t i = 0; i < ControlCount; ++i)
        if (ControlNames[i] == name)
            return static_cast<TControlId>(i);
    Q_UNREACHABLE();
}

// The window's sans-serif at a pixel height: 11 for every control, 19 for
// the degree, minute and second marks. Narrow enough that every caption fits
// the box designed for it.
QFont Form1Font(int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
#ifdef _WIN32
    // Some of Windows' font databases file the face under its typographic
    // family, "DejaVu Sans"; it is the one face of that family shipped.
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
#endif
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QWidget* CreateItem(const TLayoutItem& item, QWidget& parent) {
    const QString caption = QString::fromUtf8(item.Caption ? item.Caption : "");
    switch (item.Kind) {
    case TKind::GroupBox:
        return new QGroupBox(caption, &parent);
    case TKind::Label:
    case TKind::MarkLabel: {
        auto* label = new QLabel(caption, &parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (item.Kind == TKind::MarkLabel)
            label->setFont(Form1Font(MarkFontPixels));
        return label;
    }
    case TKind::Edit: {
        auto* field = new TFieldEdit(ControlIdOfName(item.Name), &parent);
        field->setAlignment(item.Alignment | Qt::AlignVCenter);
        field->setAccessibleName(caption);
        return field;
    }
    case TKind::Button:
        return new TCommandButton(ControlIdOfName(item.Name), &parent);
    }
    return nullptr;
}

// Any icon will do: a rectangle's outline around its center point.
QIcon Form1Icon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::darkBlue, 2));
    painter.drawRect(5, 8, 22, 16);
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(16, 16), 3, 3);
    return QIcon(pixmap);
}

} // namespace

TControlMap BuildForm1Layout(QWidget& window) {
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowTitle(QString::fromUtf8(Form1Caption));
    window.setWindowIcon(Form1Icon());
    // On the window, not the application: the save dialog and the error box
    // keep the desktop's font and size.
    window.setFont(Form1Font(WindowFontPixels));
    // Every place in the layout is measured from the left, whatever the
    // direction of the language Qt's own texts are translated to.
    window.setLayoutDirection(Qt::LeftToRight);
    // The border row of a fixed single border: system menu, minimise and
    // maximise. Window managers may still withhold maximise from a window
    // whose size is fixed.
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint);
    window.setFixedSize(Form1ClientSize);
    window.move(Form1Position);

    std::map<std::string_view, QWidget*> containers;
    TControlMap controls{};
    for (const TLayoutItem& item : Form1Layout) {
        QWidget& parent = item.Parent ? *containers.at(item.Parent) : window;
        QWidget* widget = CreateItem(item, parent);
        widget->setObjectName(QString::fromUtf8(item.Name));
        widget->setGeometry(item.Left, item.Top, item.Width, item.Height);
        if (item.Kind == TKind::GroupBox)
            containers[item.Name] = widget;
        else if (item.Kind == TKind::Label || item.Kind == TKind::MarkLabel)
            widget->adjustSize(); // labels size themselves to their text
        else
            controls[static_cast<std::size_t>(ControlIdOfName(item.Name))] = widget;
    }
    for (std::size_t i = 0; i + 1 < ControlCount; ++i)
        QWidget::setTabOrder(controls[i], controls[i + 1]);
    return controls;
}
