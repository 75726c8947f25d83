#pragma once
// «Другие системы координат»: the rectangle's corners and centre in the
// systems surveyors work in, to copy into a spreadsheet or save as CSV. A
// thin Qt shell over TCrsDialogLogic.

#include "CrsDialogLogic.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TCrsDialog : public QDialog, private TCrsDialogView {
    Q_OBJECT

public:
    using TAskFileName = std::function<std::optional<QString>(QWidget& parent)>;

    // The settings file is read here and written after every table shown.
    TCrsDialog(QWidget* parent, const TCrsRequest& request, char decimalSeparator,
               QString settingsPath);

    // Replaces the file dialog «Сохранить CSV…» opens (tests).
    void SetAskFileName(TAskFileName ask) { m_askFileName = std::move(ask); }

    QComboBox* SystemList() const { return m_systems; }
    QComboBox* OwnDefinition() const { return m_own; }
    QTableWidget* TableWidget() const { return m_table; }
    QLabel* SystemLine() const { return m_systemLine; }
    QLabel* OperationLine() const { return m_operationLine; }
    QLabel* ProblemLine() const { return m_problem; }
    QPushButton* CopyButton() const { return m_copy; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* CloseButton() const { return m_close; }

    // Where the program keeps what the dialog remembers between runs.
    static QString DefaultSettingsPath();

private:
    void ShowTable(const TCrsTable& table) override;
    void ShowProblem(const std::string& text) override;
    void SetClipboardText(const std::string& text) override;
    std::optional<std::string> AskCsvFileName() override;
    void StoreSettings(const TCrsSettings& settings) override;

    void SystemChosen();
    // No exception crosses into Qt: a failure is said in the dialog.
    template <class Action> void Guarded(Action&& action);

    QString m_settingsPath;
    TCrsDialogLogic m_logic;
    TAskFileName m_askFileName;
    QComboBox* m_systems;
    QComboBox* m_own;
    QTableWidget* m_table;
    QLabel* m_systemLine;
    QLabel* m_operationLine;
    QLabel* m_problem;
    QPushButton* m_copy;
    QPushButton* m_save;
    QPushButton* m_close;
};

// The settings the dialog starts with, from the file (none if it is absent
// or unreadable).
TCrsSettings LoadCrsSettings(const QString& settingsPath);
