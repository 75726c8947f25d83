#pragma once
// The window logic's toolkit on real Qt widgets. The modal error box and save
// dialog and the beep are replaceable, so that tests never wait on a modal.

#include "FormToolkit.h"

#include <QMetaObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class TFieldEdit;

// The window's focusable controls by id: TFieldEdit or TCommandButton.
using TControlMap = std::array<QWidget*, ControlCount>;

class TQtToolkit : public TFormToolkit {
public:
    using TErrorBox =
        std::function<void(QWidget& window, const QString& title, const QString& text)>;
    // Returns the chosen path, or nothing when the user cancelled.
    using TSaveDialog =
        std::function<std::optional<QString>(QWidget& window, const QString& initialPath)>;
    using TBeep = std::function<void()>;
    using TCrsDialogRunner = std::function<void(QWidget& window, const TCrsRequest& request)>;

    TQtToolkit(QWidget& window, const TControlMap& controls);

    // Starts delivering the controls' events; texts set before this raise none.
    void Attach(TFormEvents& events);
    // Stops it: the logic may go before the widgets do.
    void Detach();

    QWidget* Control(TControlId id) const;

    void SetErrorBox(TErrorBox errorBox) { m_errorBox = std::move(errorBox); }
    void SetSaveDialog(TSaveDialog saveDialog) { m_saveDialog = std::move(saveDialog); }
    void SetBeep(TBeep beep) { m_beep = std::move(beep); }
    void SetCrsDialog(TCrsDialogRunner runner) { m_crsDialog = std::move(runner); }

    std::string Text(TControlId id) const override;
    void SetText(TControlId id, const std::string& text) override;
    bool Focused(TControlId id) const override;
    void ShowError(const std::string& title, const std::string& text) override;
    std::optional<std::string> ExecuteSaveDialog(const std::string& initialPath) override;
    void Beep() override;
    void ShowCoordinateSystems(const TCrsRequest& request) override;

    static void ShowCriticalBox(QWidget& window, const QString& title, const QString& text);
    static std::optional<QString> GetSaveFileName(QWidget& window, const QString& initialPath);
    static void RunCrsDialog(QWidget& window, const TCrsRequest& request);

private:
    TFieldEdit* Field(TControlId id) const;
    // A modal deactivates the window; afterwards the focus goes back where it was.
    template <class TModal> auto RunModal(TModal&& modal);

    QWidget& m_window;
    TControlMap m_controls;
    TErrorBox m_errorBox = ShowCriticalBox;
    TSaveDialog m_saveDialog = GetSaveFileName;
    TBeep m_beep;
    TCrsDialogRunner m_crsDialog = RunCrsDialog;
    std::vector<QMetaObject::Connection> m_clickConnections;
};
