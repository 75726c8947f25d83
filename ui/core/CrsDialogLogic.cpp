/*
 * Runs the dialog that shows a rectangle's points in a coordinate system the user picks. Choose
 * checks the request, projects the points and keeps the resulting table, which Copy and SaveCsv
 * then use; while it has no rows, they do nothing. A choice that worked is recorded in the
 * settings, which the view is asked to store. Two free functions turn these settings into lines of
 * text and back.
 */
#include "CrsDialogLogic.h"

#include "CrsError.h"
#include "Errors.h"
#include "Files.h"
#include "GeodesicRectangle.h"
#include "SystemName.h"

#include <algorithm>
#include <cmath>

// The position is the choice number given to Choose, and OwnChoice must be the index of the last
// entry, whose name is replaced by the user's text. The second text of the others is both parsed
// as the system and stored in the settings, so after a change to it a stored choice comes back as
// an own definition.
const std::array<TCrsChoice, 6> CrsChoices = {{
    {"СК-42 — зона Гаусса–Крюгера по центру", "sk42"},
    {"СК-95 — зона Гаусса–Крюгера по центру", "sk95"},
    {"ГСК-2011 — зона Гаусса–Крюгера по центру", "gsk2011"},
    {"UTM (WGS 84) — зона по центру", "utm"},
    {"WGS 84 в градусах", "EPSG:4326"},
    {"Другая: EPSG или строка PROJ…", ""},
}};

namespace {

// Half a great circle: a longer extent would wrap the rectangle onto itself.
constexpr double LongestExtent = 20000000;
constexpr std::string_view CsvExtension = ".csv";
constexpr std::string_view SystemKey = "system=";
constexpr std::string_view OwnKey = "own=";

// The settings hold one value per line, so a line break inside a definition would cut it in two.
// Each break character becomes one space.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

TCrsDialogLogic::TCrsDialogLogic(TCrsDialogView& view, TCrsRequest request, char decimalSeparator,
                                 TCrsSettings settings)
    : m_view(view), m_request(std::move(request)), m_decimalSeparator(decimalSeparator),
      m_settings(std::move(settings)) {}

// A stored name found among the listed systems selects its entry; one that is not found must be
// the user's own definition. With nothing stored, the first entry is selected.
std::size_t TCrsDialogLogic::InitialChoice() const {
    if (m_settings.LastSystem.empty()) {
        return 0;
    }
    for (std::size_t i = 0; i < OwnChoice; ++i) {
        if (CrsChoices[i].Name == m_settings.LastSystem) {
            return i;
        }
    }
    return OwnChoice;
}

std::string TCrsDialogLogic::InitialOwnDefinition() const {
    return InitialChoice() == OwnChoice ? m_settings.LastSystem : std::string();
}

// A choice that fails at any step leaves the table empty and the settings as they were, since both
// are set only after the projection has succeeded.
void TCrsDialogLogic::Choose(std::size_t choice, const std::string& ownDefinition) {
    // Cleared before any check, so that after a refused choice Copy and SaveCsv cannot hand out
    // the table of the previous system.
    m_table = {};
    m_view.ShowTable(m_table);
    if (choice >= CrsChoices.size()) {
        return;
    }
    if (!m_request.Valid) {
        m_view.ShowProblem(m_request.Problem);
        return;
    }
    const double h = m_request.H;
    const double v = m_request.V;
    // Stated as a negated range so that NaN, which fails every comparison, is refused too. Both
    // limits are themselves accepted.
    if (!(h >= 0 && h <= LongestExtent && v >= 0 && v <= LongestExtent)) {
        m_view.ShowProblem("Размеры области должны быть от 0 до 20 000 000 м.");
        return;
    }
    const std::string name =
        choice == OwnChoice ? OneLine(ownDefinition) : std::string(CrsChoices[choice].Name);
    // Line breaks have become spaces by now, so a text of nothing but breaks is caught as well.
    if (choice == OwnChoice && name.find_first_not_of(" \t") == std::string::npos) {
        m_view.ShowProblem("Введите код EPSG (например, EPSG:28407) или строку PROJ.");
        return;
    }
    try {
        // Created at the first valid choice and kept for later ones. It stands inside the try
        // block so that an ECrsError from its creation is shown like one from the projection.
        if (!m_projector) {
            m_projector.emplace();
        }
        const TSystemName system = ParseSystemName(name);
        const auto points = GeodesicRectangle(m_request.Centre, h, v);
        m_table = BuildCrsTable(m_projector->Project(system, points), m_decimalSeparator);
    } catch (const ECrsError& error) {
        m_view.ShowProblem(error.Message());
        return;
    }
    // The empty text takes the place of a message from an earlier attempt.
    m_view.ShowProblem({});
    m_view.ShowTable(m_table);
    Remember(choice, name);
}

void TCrsDialogLogic::Remember(std::size_t choice, const std::string& ownDefinition) {
    if (choice == OwnChoice) {
        auto& own = m_settings.OwnDefinitions;
        // Removing the definition before inserting it moves a known one to the front without a
        // duplicate: A, B, C becomes C, A, B when C is used again. `ownDefinition` must not refer
        // into this list, whose elements move here.
        own.erase(std::remove(own.begin(), own.end(), ownDefinition), own.end());
        own.insert(own.begin(), ownDefinition);
        // The list runs from the latest to the oldest, so the cut drops the one unused for
        // longest.
        if (own.size() > KeptDefinitions) {
            own.resize(KeptDefinitions);
        }
        m_settings.LastSystem = ownDefinition;
    } else {
        m_settings.LastSystem = std::string(CrsChoices[choice].Name);
    }
    m_view.StoreSettings(m_settings);
}

void TCrsDialogLogic::Copy() {
    if (!m_table.Rows.empty()) {
        m_view.SetClipboardText(CrsTableText(m_table));
    }
}

void TCrsDialogLogic::SaveCsv() {
    if (m_table.Rows.empty()) {
        return;
    }
    const std::optional<std::string> chosen = m_view.AskCsvFileName();
    if (!chosen || chosen->empty()) {
        return;
    }
    std::string path = *chosen;
    // The ending is compared exactly: "points" becomes "points.csv", and "points.CSV" becomes
    // "points.CSV.csv".
    if (!path.ends_with(CsvExtension)) {
        path += CsvExtension;
    }
    try {
        ReplaceFile(path, CrsTableCsv(m_table, m_decimalSeparator));
    } catch (const EAppError& error) {
        // The table is kept, so the user can save again under another name.
        m_view.ShowProblem(error.Message());
    }
}

// Writes the form ParseCrsSettings reads: "system=utm" on the first line, then one line such as
// "own=EPSG:28407" per definition, in list order.
std::string CrsSettingsText(const TCrsSettings& settings) {
    std::string text = std::string(SystemKey) + OneLine(settings.LastSystem) + "\n";
    for (const std::string& own : settings.OwnDefinitions) {
        text += std::string(OwnKey) + OneLine(own) + "\n";
    }
    return text;
}

// Lines with neither key are skipped, and a repeated system line replaces the earlier one. Own
// definitions keep their order, and those beyond KeptDefinitions are dropped, which keeps the
// latest.
TCrsSettings ParseCrsSettings(std::string_view text) {
    TCrsSettings settings;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline the rest was the last line, and emptying the text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with(SystemKey)) {
            settings.LastSystem = line.substr(SystemKey.size());
        } else if (line.starts_with(OwnKey) && settings.OwnDefinitions.size() < KeptDefinitions) {
            settings.OwnDefinitions.emplace_back(line.substr(OwnKey.size()));
        }
    }
    return settings;
}
