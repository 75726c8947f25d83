#include "Unit1.h"

#include "KmlFile.h"

#include <optional>
#include <string>

// Failures escape to the window's guard, which shows them: a conversion error
// of a corner field before anything is written, a file error after.
void TForm1::RzBitBtn_SaveKMLClick() {
    const std::optional<std::string> chosen = m_toolkit.ExecuteSaveDialog(m_lastSavePath);
    if (!chosen || chosen->empty()) {
        return;
    }
    m_lastSavePath = *chosen;

    const TCornerTexts corners{
        .LTLat = m_toolkit.Text(TControlId::LTLat),
        .LTLon = m_toolkit.Text(TControlId::LTLon),
        .LDLat = m_toolkit.Text(TControlId::LDLat),
        .LDLon = m_toolkit.Text(TControlId::LDLon),
        .RTLat = m_toolkit.Text(TControlId::RTLat),
        .RTLon = m_toolkit.Text(TControlId::RTLon),
        .RDLat = m_toolkit.Text(TControlId::RDLat),
        .RDLon = m_toolkit.Text(TControlId::RDLon),
    };
    SaveKmlDocument(*chosen, corners, m_toolkit.Text(TControlId::RzEdit_DecLon),
                    m_toolkit.Text(TControlId::RzEdit_DecLat), m_separators.Decimal);
}
