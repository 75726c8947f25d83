#pragma once
// The logic of the coordinate-systems dialog: which systems it offers, the
// table for the chosen one, copying and saving it, and what it remembers
// between runs. It sees its widgets only through TCrsDialogView, so it runs
// on the Qt dialog and on a test double. Texts are UTF-8 (see CrsTable.h).

#include "CrsRequest.h"
#include "CrsTable.h"
#include "PlaneCorners.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TCrsChoice {
    std::string_view Label; // as the list shows it
    std::string_view Name;  // as ParseSystemName takes it; empty: the user's own
};

// The systems offered, in the list's order; the last is the user's own.
extern const std::array<TCrsChoice, 6> CrsChoices;
constexpr std::size_t OwnChoice = 5;

// What the dialog keeps between runs: the last system (a choice's name or
// the user's own definition) and the user's own definitions, newest first.
struct TCrsSettings {
    std::string LastSystem;
    std::vector<std::string> OwnDefinitions;
};

// At most this many of the user's own definitions are kept.
constexpr std::size_t KeptDefinitions = 10;

class TCrsDialogView {
public:
    virtual ~TCrsDialogView() = default;
    // A table to show; an empty one (no rows) clears it.
    virtual void ShowTable(const TCrsTable& table) = 0;
    // Why there is no table, in the dialog itself; empty clears it.
    virtual void ShowProblem(const std::string& text) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // The CSV file's name in the platform's file-name bytes, or nothing when
    // cancelled.
    virtual std::optional<std::string> AskCsvFileName() = 0;
    virtual void StoreSettings(const TCrsSettings& settings) = 0;
};

class TCrsDialogLogic {
public:
    TCrsDialogLogic(TCrsDialogView& view, TCrsRequest request, char decimalSeparator,
                    TCrsSettings settings);

    // Where the dialog opens: the last system used, or СК-42.
    std::size_t InitialChoice() const;
    std::string InitialOwnDefinition() const;
    const TCrsSettings& Settings() const { return m_settings; }

    // The user picked a system (for OwnChoice, with the definition typed).
    void Choose(std::size_t choice, const std::string& ownDefinition);
    void Copy();
    void SaveCsv();

    const TCrsTable& Table() const { return m_table; }

private:
    void Remember(std::size_t choice, const std::string& ownDefinition);

    TCrsDialogView& m_view;
    TCrsRequest m_request;
    char m_decimalSeparator;
    TCrsSettings m_settings;
    std::optional<TPlaneProjector> m_projector;
    TCrsTable m_table;
};

// The settings as a small UTF-8 text ("system=..." then "own=..." lines), so
// that they survive a definition holding any character but a line break.
std::string CrsSettingsText(const TCrsSettings& settings);
TCrsSettings ParseCrsSettings(std::string_view text);
