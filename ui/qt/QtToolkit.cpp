#include "QtToolkit.h"

#include "AnsiText.h"
#include "CrsDialog.h"
#include "FileNameText.h"
#include "SaveDialog.h"
#include "CommandButton.h"
#include "FieldEdit.h"
#include "LogicCall.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

#include <exception>

TQtToolkit::TQtToolkit(QWidget& window, const TControlMap& controls)
    : m_window(window), m_controls(controls), m_beep([] { QApplication::beep(); }) {}

void TQtToolkit::Attach(TFormEvents& events) {
    Detach();
    for (QWidget* control : m_controls) {
        if (auto* field = qobject_cast<TFieldEdit*>(control)) {
            field->Attach(events);
        } else if (auto* button = qobject_cast<TCommandButton*>(control)) {
            const TControlId id = button->Id();
            m_clickConnections.push_back(
                QObject::connect(button, &QPushButton::clicked, button,
                                 [&events, id] { CallLogic([&] { events.Click(id); }); }));
        }
    }
}

void TQtToolkit::Detach() {
    for (QWidget* control : m_controls)
        if (auto* field = qobject_cast<TFieldEdit*>(control))
            field->Detach();
    for (const QMetaObject::Connection& connection : m_clickConnections)
        QObject::disconnect(connection);
    m_clickConnections.clear();
}

QWidget* TQtToolkit::Control(TControlId id) const {
    return m_controls[static_cast<std::size_t>(id)];
}

TFieldEdit* TQtToolkit::Field(TControlId id) const {
    return qobject_cast<TFieldEdit*>(Control(id));
}

std::string TQtToolkit::Text(TControlId id) const {
    if (const TFieldEdit* field = Field(id))
        return QStringToAnsi(field->text());
    if (const auto* button = qobject_cast<const QPushButton*>(Control(id)))
        return QStringToCaption(button->text());
    return {};
}

void TQtToolkit::SetText(TControlId id, const std::string& text) {
    const QString converted = AnsiToQString(text);
    // QLineEdit::setText emits textChanged, and so runs the change handler to
    // its end, before it returns; for an unchanged text it emits nothing.
    if (TFieldEdit* field = Field(id)) {
        // setText drops the selection and moves the caret even for the text
        // the field holds: a field entered by Tab would then append to its
        // old value instead of replacing it.
        if (field->text() == converted)
            return;
        field->setText(converted);
        // A text wider than its field shows its beginning, unless the user
        // is at work in the field.
        if (!Focused(id))
            field->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QPushButton*>(Control(id)))
        button->setText(CaptionToQString(text));
}

bool TQtToolkit::Focused(TControlId id) const {
    // Not hasFocus(): while a modal box is open the window is inactive and no
    // widget of it has the focus, yet the field keeps it for the logic.
    const QWidget* control = Control(id);
    return control && control->window()->focusWidget() == control;
}

template <class TModal> auto TQtToolkit::RunModal(TModal&& modal) {
    const QPointer<QWidget> focused = m_window.focusWidget();
    auto result = std::forward<TModal>(modal)();
    if (focused && m_window.focusWidget() != focused)
        focused->setFocus(Qt::ActiveWindowFocusReason);
    // Without a window manager nobody gives the activation back.
    m_window.activateWindow();
    return result;
}

void TQtToolkit::ShowError(const std::string& title, const std::string& text) {
    RunModal([&] {
        m_errorBox(m_window, AnsiToQString(title), AnsiToQString(text));
        return true;
    });
}

std::optional<std::string> TQtToolkit::ExecuteSaveDialog(const std::string& initialPath) {
    // A refused name is reported once the window has its focus back.
    std::exception_ptr refused;
    const std::optional<QString> chosen = RunModal([&]() -> std::optional<QString> {
        try {
            return m_saveDialog(m_window, FileNameFromBytes(initialPath));
        } catch (...) {
            refused = std::current_exception();
            return std::nullopt;
        }
    });
    if (refused)
        std::rethrow_exception(refused);
    if (!chosen)
        return std::nullopt;
    return FileNameToBytes(*chosen);
}

void TQtToolkit::Beep() {
    m_beep();
}

void TQtToolkit::ShowCoordinateSystems(const TCrsRequest& request) {
    RunModal([&] {
        m_crsDialog(m_window, request);
        return true;
    });
}

void TQtToolkit::RunCrsDialog(QWidget& window, const TCrsRequest& request) {
    TCrsDialog dialog(&window, request, request.DecimalSeparator,
                      TCrsDialog::DefaultSettingsPath());
    dialog.exec();
}

void TQtToolkit::ShowCriticalBox(QWidget& window, const QString& title, const QString& text) {
    QMessageBox::critical(&window, title, text, QMessageBox::Ok);
}

std::optional<QString> TQtToolkit::GetSaveFileName(QWidget& window, const QString& initialPath) {
    return RunSaveDialog(window, initialPath);
}
