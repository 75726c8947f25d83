/*
 * Builds the coordinate system dialog and connects its widgets to m_logic, which calls back
 * through the TCrsDialogView overrides. A new choice, or a definition entered or picked, goes
 * through SystemChosen to the logic, and ShowTable, ShowProblem and StoreSettings carry out what
 * it asks for. Text passed between the two is UTF-8, while file names go through FileNameToBytes.
 * Calls into the logic after construction of the widgets run inside Guarded, which turns an
 * EAppError into text on the problem line.
 */
#include "CrsDialog.h"

#include "CodePage.h"
#include "Compatibility.h"
#include "Errors.h"
#include "FileNameText.h"
#include "Files.h"
#include "SaveDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The grid has a fixed size, so ShowTable only replaces cell contents and never adds or removes
// rows.
constexpr int TableRows = static_cast<int>(RectanglePoints);
constexpr int TableColumns = static_cast<int>(CrsColumns);
constexpr int DialogWidth = 560;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The same dialog as the KML's, with its checks of the typed name.
std::optional<QString> AskCsvWithQtDialog(QWidget& parent) {
    return RunSaveDialog(parent, QString(), QStringLiteral("CSV (*.csv)"));
}

} // namespace

// An empty path, a missing file and a folder at that path all give default settings without an
// attempt to read. It needs no dialog object, so the constructor can call it in its initializer
// list.
TCrsSettings LoadCrsSettings(const QString& settingsPath) {
    if (settingsPath.isEmpty() || !QFileInfo(settingsPath).isFile()) {
        return {};
    }
    try {
        return ParseCrsSettings(ReadFileToString(FileNameToBytes(settingsPath)));
    } catch (const EAppError&) {
        // Unreadable settings are as none: the dialog still works, and the
        // next table shown writes them anew.
        return {};
    }
}

QString TCrsDialog::DefaultSettingsPath() {
    // The generic location carries no application name, so the program's own folder is part of the
    // suffix.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/selrect/crs.conf");
}

// Members are initialized in the order the class declares them: m_settingsPath must stay ahead of
// m_logic, because the settings are loaded from the member after the parameter has been moved
// from. The logic receives this view before any widget exists, so it must not call back until the
// widgets below are created.
TCrsDialog::TCrsDialog(QWidget* parent, const TCrsRequest& request, char decimalSeparator,
                       QString settingsPath)
    : QDialog(parent), m_settingsPath(std::move(settingsPath)),
      m_logic(*this, request, decimalSeparator, LoadCrsSettings(m_settingsPath)),
      m_askFileName(AskCsvWithQtDialog) {
    setWindowTitle(QStringLiteral("Другие системы координат"));
    setObjectName(QStringLiteral("CrsDialog"));
    m_systems = new QComboBox(this);
    m_systems->setObjectName(QStringLiteral("SystemList"));
    // Items are added in the order of CrsChoices, so a list index is also the choice number that
    // InitialChoice, OwnChoice and Choose work with.
    for (const TCrsChoice& choice : CrsChoices) {
        m_systems->addItem(
            QString::fromUtf8(choice.Label.data(), static_cast<qsizetype>(choice.Label.size())));
    }
    m_own = new QComboBox(this);
    m_own->setObjectName(QStringLiteral("OwnDefinition"));
    m_own->setEditable(true);
    // Return in an editable combo box would otherwise add the typed text to the list; here the
    // list holds just the definitions from the settings.
    m_own->setInsertPolicy(QComboBox::NoInsert);
    m_own->lineEdit()->setPlaceholderText(
        QStringLiteral("EPSG:28407 или +proj=tmerc … +towgs84=…"));
    for (const std::string& own : m_logic.Settings().OwnDefinitions) {
        m_own->addItem(FromUtf8(own));
    }
    m_systemLine = new QLabel(this);
    m_operationLine = new QLabel(this);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("ProblemLine"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* line : {m_systemLine, m_operationLine}) {
        line->setWordWrap(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    m_table = new QTableWidget(TableRows, TableColumns, this);
    m_table->setObjectName(QStringLiteral("CornerTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the buttons, as in the rest of the dialog, not from cell to cell.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_copy = new QPushButton(QStringLiteral("Копировать"), this);
    m_save = new QPushButton(QStringLiteral("Сохранить CSV…"), this);
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    // Return in the definition field shows its table; it must not also press a button.
    for (QPushButton* button : {m_copy, m_save, m_close}) {
        button->setAutoDefault(false);
    }

    auto* systemRow = new QHBoxLayout;
    systemRow->addWidget(new QLabel(QStringLiteral("Система координат:"), this));
    systemRow->addWidget(m_systems, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(systemRow);
    layout->addWidget(m_own);
    layout->addWidget(m_systemLine);
    layout->addWidget(m_operationLine);
    layout->addWidget(m_problem);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    // The height comes from the finished layout, so this has to follow the adding of the rows.
    resize(DialogWidth, sizeHint().height());

    m_systems->setCurrentIndex(static_cast<int>(m_logic.InitialChoice()));
    m_own->setEditText(FromUtf8(m_logic.InitialOwnDefinition()));
    m_own->setEnabled(m_systems->currentIndex() == static_cast<int>(OwnChoice));
    // The starting choice is set before the signals are connected, so the first table is requested
    // once, here, and not also by currentIndexChanged. It needs all the widgets in place, since
    // ShowTable and ShowProblem use the labels, the table and both buttons.
    SystemChosen();

    connect(m_systems, &QComboBox::currentIndexChanged, this, [this] {
        // The definition field accepts input only while the own-definition entry is chosen; it
        // then takes the focus so that the user can type at once.
        m_own->setEnabled(m_systems->currentIndex() == static_cast<int>(OwnChoice));
        if (m_own->isEnabled()) {
            m_own->setFocus(Qt::OtherFocusReason);
        }
        SystemChosen();
    });
    // Typing alone requests no table: a half-written definition is left until Return is pressed or
    // a list entry is picked.
    connect(m_own->lineEdit(), &QLineEdit::returnPressed, this, [this] { SystemChosen(); });
    connect(m_own, &QComboBox::activated, this, [this] { SystemChosen(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { Guarded([this] { m_logic.Copy(); }); });
    connect(m_save, &QPushButton::clicked, this,
            [this] { Guarded([this] { m_logic.SaveCsv(); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

// The message is shown as UTF-8, so an action whose errors use another encoding must convert them
// before they get here, as AskCsvFileName does.
template <class Action> void TCrsDialog::Guarded(Action&& action) {
    try {
        action();
    } catch (const EAppError& error) {
        ShowProblem(error.Message());
    }
}

void TCrsDialog::SystemChosen() {
    Guarded([this] {
        // The definition text is passed with every choice, even while its field is disabled; the
        // index tells the logic which system is meant.
        m_logic.Choose(static_cast<std::size_t>(m_systems->currentIndex()),
                       m_own->currentText().toStdString());
    });
}

// A table without rows blanks every cell and disables copying and saving. Any other table must
// have at least TableRows rows of TableColumns cells, because the loops index it by the grid's
// size and not by its own.
void TCrsDialog::ShowTable(const TCrsTable& table) {
    const bool shown = !table.Rows.empty();
    QStringList header;
    for (const std::string& title : table.Header) {
        header << FromUtf8(title);
    }
    m_table->setHorizontalHeaderLabels(shown ? header : QStringList());
    for (int row = 0; row < TableRows; ++row) {
        for (int column = 0; column < TableColumns; ++column) {
            const QString text = shown ? FromUtf8(table.Rows[static_cast<std::size_t>(row)]
                                                            [static_cast<std::size_t>(column)])
                                       : QString();
            auto* item = new QTableWidgetItem(text);
            if (column > 0) {
                // Columns after the first are aligned right, so that values with equally many
                // decimals line up digit under digit.
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The table widget takes ownership of the item and deletes the one it replaces, so
            // repeated calls don't pile up items.
            m_table->setItem(row, column, item);
        }
    }
    m_systemLine->setText(FromUtf8(table.System));
    m_operationLine->setText(FromUtf8(table.Operation));
    m_copy->setEnabled(shown);
    m_save->setEnabled(shown);
}

void TCrsDialog::ShowProblem(const std::string& text) {
    m_problem->setText(FromUtf8(text));
    // An empty text hides the line, which is how an earlier message is cleared.
    m_problem->setVisible(!text.empty());
}

void TCrsDialog::SetClipboardText(const std::string& text) {
    QApplication::clipboard()->setText(FromUtf8(text));
}

std::optional<std::string> TCrsDialog::AskCsvFileName() {
    std::optional<QString> chosen;
    try {
        // The function is replaceable through SetAskFileName. Its failure is handled here and
        // reported to the logic as no name, the same result as when the user cancels.
        chosen = m_askFileName(*this);
    } catch (const EAppError& error) {
        // The save dialog speaks the window's 8-bit code page; this dialog, UTF-8.
        ShowProblem(AnsiToUtf8(error.Message()));
        return std::nullopt;
    }
    if (!chosen) {
        return std::nullopt;
    }
    return FileNameToBytes(*chosen);
}

void TCrsDialog::StoreSettings(const TCrsSettings& settings) {
    // An empty path turns storing off, matching LoadCrsSettings, which reads nothing for it.
    if (m_settingsPath.isEmpty()) {
        return;
    }
    // The folder may not exist before the first save; mkpath creates it with any missing parents
    // and leaves an existing one alone.
    QDir().mkpath(QFileInfo(m_settingsPath).absolutePath());
    ReplaceFile(FileNameToBytes(m_settingsPath), CrsSettingsText(settings));
}
