#pragma once
// The window's logic: its start texts, event handlers and commands. It sees
// its controls only through TFormToolkit, so it runs on real widgets and on a test double.

#include "Extended.h"
#include "FormToolkit.h"

#include <string>

class TForm1 : public TFormEvents {
public:
    TForm1(TFormToolkit& toolkit, TLocaleSeparators separators, std::string applicationTitle);

    // The text each control starts with, numbers written with the locale's
    // decimal separator; buttons give their captions.
    static std::string InitialText(TControlId id, char decimalSeparator);

    void Change(TControlId id) override;
    char KeyPress(TControlId id, char key, const TEditState& state) override;
    void Click(TControlId id) override;
    void FocusChanged(TControlId id, bool gained) override;

    // Numeric edit value: reading an empty field first writes "0" into it.
    Extended Value(TControlId id);
    // Rewrites the text in display form only when the value differs.
    void SetValue(TControlId id, Extended value);

    // Commands.
    void Button2Click();
    void RzBitBtn_SaveKMLClick();
    void RzBitBtn_OtherCRSClick();

    // Center point entry.
    char RzNumericEdit_LatGradKeyPress(char key) const;
    char RzNumericEdit_LatMinKeyPress(char key) const;
    char RzNumericEdit_LatSecKeyPress(char key) const;
    char RzNumericEdit_LongGradKeyPress(char key) const;
    char RzNumericEdit_LongMinKeyPress(char key) const;
    char RzNumericEdit_LongSecKeyPress(char key) const;
    char RzEdit_DecLatKeyPress(char key) const;
    char RzEdit_DecLonKeyPress(char key) const;
    char FilterDecimalKey(char key) const;

    void RzNumericEdit_LatGradChange();
    void RzNumericEdit_LatMinChange();
    void RzNumericEdit_LatSecChange();
    void RzNumericEdit_LongGradChange();
    void RzNumericEdit_LongMinChange();
    void RzNumericEdit_LongSecChange();
    void RzEdit_CPLat_Change();
    void RzEdit_CPLon_Change();
    void RzEdit_DecLatChange();
    void RzEdit_DecLonChange();

    void UpdateLatFromFields();
    void UpdateLonFromFields();
    void UpdateLatFromDecimal();
    void UpdateLonFromDecimal();

private:
    struct TAxis;
    static const TAxis LatAxis;
    static const TAxis LonAxis;

    template <class Handler> void Guarded(Handler&& handler);
    void ShowFailure(const std::string& message);
    char DegreeKey(char key) const;
    char SecondsKey(char key) const;
    void FieldsChange(const TAxis& axis);
    void DecimalChange(const TAxis& axis);
    void DMSTextChange(const TAxis& axis);
    void UpdateFromFields(const TAxis& axis);
    void UpdateFromDecimal(const TAxis& axis);
    void ReadDMSText(const TAxis& axis);
    void Reformat(TControlId id);

    TFormToolkit& m_toolkit;
    TLocaleSeparators m_separators;
    std::string m_title;
    std::string m_lastSavePath;
    // Ends the update chains that a pasted non-whole degree or minute value
    // can start when its field loses the focus (see CenterEntry.cpp).
    bool m_decimalUpdateRunning[2] = {false, false};
    int m_updateDepth = 0;
};
