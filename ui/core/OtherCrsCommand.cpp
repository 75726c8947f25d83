#include "Unit1.h"

#include "CodePage.h"
#include "Corners.h"
#include "CrsRequest.h"
#include "Errors.h"

// The dialog reads the rectangle as the Calculate command does, at the
// moment it opens. A rectangle that cannot be read still opens the dialog,
// which says why in itself rather than in a box over the window.
void TForm1::RzBitBtn_OtherCRSClick() {
    TCrsRequest request;
    request.DecimalSeparator = m_separators.Decimal;
    try {
        const TCenterDegrees centre =
            ConvertCenterDegrees(m_toolkit.Text(TControlId::RzEdit_DecLat),
                                 m_toolkit.Text(TControlId::RzEdit_DecLon), m_separators.Decimal);
        request.Centre = {RoundToDouble(centre.Lat), RoundToDouble(centre.Lon)};
        request.H = RoundToDouble(Value(TControlId::RzNumericEdit_Horiz));
        request.V = RoundToDouble(Value(TControlId::RzNumericEdit_Vert));
        request.Valid = true;
    } catch (const EAppError& error) {
        request.Problem = AnsiToUtf8(error.Message());
    }
    m_toolkit.ShowCoordinateSystems(request);
}
