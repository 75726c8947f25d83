// The coordinate-systems dialog's logic on a recording view: what it shows
// for each system, what it copies and saves, what it remembers, and how it
// says what is wrong.

#include "CrsDialogLogic.h"
#include "FakeToolkit.h"

#include "FileBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Keeps the last value the logic passed for each part of the dialog, so a test can read it
// afterwards, and answers the file question from a queue the test fills.
class TRecordingView : public TCrsDialogView {
public:
    void ShowTable(const TCrsTable& table) override { Table = table; }
    void ShowProblem(const std::string& text) override { Problem = text; }
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    std::optional<std::string> AskCsvFileName() override {
        // With nothing queued no name is given, so a test that wants a file has to push its answer
        // before calling SaveCsv.
        if (Answers.empty())
            return std::nullopt;
        // Copied before the pop, which destroys the element.
        auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void StoreSettings(const TCrsSettings& settings) override {
        Stored = settings;
        // The count tells settings that were never stored from stored ones that happen to equal
        // the defaults.
        ++Stores;
    }

    TCrsTable Table;
    std::string Problem;
    std::string Clipboard;
    std::deque<std::optional<std::string>> Answers;
    TCrsSettings Stored;
    int Stores = 0;
};

// A request ready for computing, with a 200 by 200 area. The decimal separator goes into the
// request here and is also given to the dialog logic, so tests pass the same one to both.
TCrsRequest Moscow(char decimal = ',') {
    TCrsRequest request;
    request.Valid = true;
    request.Centre = {55.75, 37.62};
    request.H = 200;
    request.V = 200;
    request.DecimalSeparator = decimal;
    return request;
}

std::size_t ChoiceOf(std::string_view name) {
    for (std::size_t i = 0; i < CrsChoices.size(); ++i)
        if (CrsChoices[i].Name == name)
            return i;
    // A name that is not in CrsChoices is not reported but turns into the choice of an own
    // definition, so a misspelt name shows up only in a later expectation.
    return OwnChoice;
}

struct TShownCase {
    const char* Name;
    const char* X; // the centre, as cs2cs gives it for 55.75 N 37.62 E
    const char* Y;
    const char* System;
    const char* Operation;
};

// Longitude 37.62 lies in the 6° Gauss-Kruger zone 7 (37.62 / 6 = 6.27, rounded up), and the first
// digit of the eastings 7413462,200 is that zone number. UTM counts from 180° W, which gives zone
// 37, and puts no zone number in front. Its scale of 0.9996 makes its northing about 2.5 km
// smaller.
const TShownCase ShownCases[] = {
    {"sk42", "6181691,999", "7413462,200",
     "EPSG:28407 — Pulkovo 1942 / Gauss-Kruger zone 7, зона 7",
     "Пулково-1942 → WGS 84 (20), точность 3 м"},
    {"sk95", "6181690,129", "7413460,820",
     "EPSG:20007 — Pulkovo 1995 / Gauss-Kruger zone 7, зона 7",
     "Пулково-1995 → WGS 84 (2), точность 1 м"},
    {"gsk2011", "6181590,282", "7413346,066", "EPSG:20907 — GSK-2011 / Gauss-Kruger zone 7, зона 7",
     "ГСК-2011 → WGS 84 (1), точность 1 м"},
    {"utm", "6179118,147", "413380,720", "EPSG:32637 — WGS 84 / UTM zone 37N, зона 37",
     "без смены датума"},
};

} // namespace

TEST(CrsDialog, ShowsTheCornersAndCentreOfEachSystemWithTheLocalesSeparator) {
    for (const TShownCase& c : ShownCases) {
        SCOPED_TRACE(c.Name);
        TRecordingView view;
        TCrsDialogLogic logic(view, Moscow(), ',', {});
        logic.Choose(ChoiceOf(c.Name), "");
        EXPECT_EQ(view.Problem, "");
        // ASSERT ends the test here, because the row indexes below would otherwise reach outside a
        // short table.
        ASSERT_EQ(view.Table.Rows.size(), 5u);
        EXPECT_EQ(view.Table.Header, (TCrsRow{"Точка", "X (север, м)", "Y (восток, м)"}));
        // The centre is the fifth row, after the four corners.
        EXPECT_EQ(view.Table.Rows[4], (TCrsRow{"Центр", c.X, c.Y}));
        EXPECT_EQ(view.Table.Rows[0][0], "Левый верхний угол");
        EXPECT_EQ(view.Table.System, c.System);
        EXPECT_EQ(view.Table.Operation, c.Operation);
    }
}

TEST(CrsDialog, SaysTheAccuracyAsPROJStatesIt) {
    struct TWordsCase {
        double Accuracy;
        const char* Words;
    };
    // A negative accuracy stands for one that is not stated. Whole numbers get no decimals, and
    // others use the separator passed in, so 0.1 is shown as "0,1".
    const TWordsCase cases[] = {
        {3, "Пулково-1942 → WGS 84 (20), точность 3 м"},
        {0.1, "Пулково-1942 → WGS 84 (20), точность 0,1 м"},
        {4.5, "Пулково-1942 → WGS 84 (20), точность 4,5 м"},
        {-1, "Пулково-1942 → WGS 84 (20), точность не указана"},
    };
    for (const TWordsCase& c : cases) {
        SCOPED_TRACE(c.Accuracy);
        TSystemReport system;
        system.DatumShift = true;
        // The English name goes in, and the expected words carry its Russian form with the number
        // in brackets kept.
        system.Operation = "Pulkovo 1942 to WGS 84 (20)";
        system.AccuracyMetres = c.Accuracy;
        EXPECT_EQ(OperationInWords(system, ','), c.Words);
    }
}

TEST(CrsDialog, GivesDegreesForWgs84) {
    TRecordingView view;
    TCrsDialogLogic logic(view, Moscow('.'), '.', {});
    logic.Choose(ChoiceOf("EPSG:4326"), "");
    ASSERT_EQ(view.Table.Rows.size(), 5u);
    EXPECT_EQ(view.Table.Header, (TCrsRow{"Точка", "Широта, °", "Долгота, °"}));
    // The centre comes back as it was entered, with eight decimals; the last one is worth about a
    // millimetre on the ground.
    EXPECT_EQ(view.Table.Rows[4], (TCrsRow{"Центр", "55.75000000", "37.62000000"}));
}

TEST(CrsDialog, CopiesTheTableTabSeparatedWithAHeaderRow) {
    TRecordingView view;
    TCrsDialogLogic logic(view, Moscow(), ',', {});
    logic.Choose(ChoiceOf("sk42"), "");
    logic.Copy();
    const std::string& text = view.Clipboard;
    EXPECT_EQ(text.substr(0, text.find('\n')), "Точка\tX (север, м)\tY (восток, м)");
    // The line breaks on both sides make this match a complete row and not part of one.
    EXPECT_NE(text.find("\nЦентр\t6181691,999\t7413462,200\n"), std::string::npos);
    // One header and five rows, each ended by a line break, the last one too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

TEST(CrsDialog, SavesASpreadsheetsCsvThroughTheSafeSave) {
    const TTempFolder folder;
    TRecordingView view;
    TCrsDialogLogic logic(view, Moscow(), ',', {});
    logic.Choose(ChoiceOf("sk42"), "");
    // The name is given without an extension and the file is read back as "углы.csv", so saving
    // has to add it. The "points.csv" given further down must not get a second one.
    view.Answers.push_back(folder.Path("углы"));
    logic.SaveCsv();
    EXPECT_EQ(view.Problem, "");
    const std::string bytes = ReadFileBytes(folder.Path("углы.csv"));
    // The file starts with the UTF-8 byte order mark, by which spreadsheets recognise the encoding
    // of the Cyrillic headings.
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The comma is taken by the decimals, so semicolons separate the fields; lines end with CR LF.
    EXPECT_NE(bytes.find("Точка;X (север, м);Y (восток, м)\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nЦентр;6181691,999;7413462,200\r\n"), std::string::npos);

    // With a point as the decimal separator, commas separate the fields.
    TRecordingView pointView;
    TCrsDialogLogic pointLogic(pointView, Moscow('.'), '.', {});
    pointLogic.Choose(ChoiceOf("sk42"), "");
    pointView.Answers.push_back(folder.Path("points.csv"));
    pointLogic.SaveCsv();
    EXPECT_NE(
        ReadFileBytes(folder.Path("points.csv")).find("\r\nЦентр,6181691.999,7413462.200\r\n"),
        std::string::npos);
}

TEST(CrsDialog, SaysWhatIsWrongInsteadOfATable) {
    struct TProblemCase {
        const char* What;
        TCrsRequest Request;
        const char* Choice;
        const char* Own;
        const char* Problem;
    };
    TCrsRequest unreadable;
    // The request brings its own explanation, which must be shown as it is, without any attempt to
    // compute.
    unreadable.Problem = "'abc' is not a valid floating point value";
    TCrsRequest negative = Moscow();
    negative.H = -5;
    TCrsRequest west = Moscow();
    // Longitude 2.35 E is west of 18° E, where the zones begin; they run eastwards across the 180°
    // meridian to 168° W.
    west.Centre = {48.85, 2.35};
    const TProblemCase cases[] = {
        {"unreadable centre", unreadable, "sk42", "", "'abc' is not a valid floating point value"},
        {"negative extent", negative, "sk42", "",
         "Размеры области должны быть от 0 до 20 000 000 м."},
        {"west of the zones", west, "sk42", "",
         "the centre is outside the zones of СК-42 (18° E – 168° W)"},
        {"empty own", Moscow(), "", "  ",
         "Введите код EPSG (например, EPSG:28407) или строку PROJ."},
        {"unknown code", Moscow(), "", "EPSG:999999",
         "coordinate system 'EPSG:999999' is refused by PROJ: "},
        {"not a system", Moscow(), "", "sk43", "unknown coordinate system 'sk43'"},
    };
    for (const TProblemCase& c : cases) {
        SCOPED_TRACE(c.What);
        TRecordingView view;
        TCrsDialogLogic logic(view, c.Request, ',', {});
        logic.Choose(ChoiceOf(c.Choice), c.Own);
        // Searching backwards from position 0 can match only at the start, so this compares a
        // prefix. The message about a code that PROJ refuses goes on after the colon with text not
        // fixed here.
        EXPECT_EQ(view.Problem.rfind(c.Problem, 0), 0u) << view.Problem;
        EXPECT_TRUE(view.Table.Rows.empty());
        // A choice that failed must not be remembered as the last system.
        EXPECT_EQ(view.Stores, 0);
        // Without a table there is nothing to copy, and the clipboard stays as it was.
        logic.Copy();
        EXPECT_EQ(view.Clipboard, "");
    }
}

TEST(CrsDialog, RemembersTheLastSystemAndTheUsersOwnDefinitions) {
    TRecordingView view;
    TCrsDialogLogic logic(view, Moscow(), ',', {});
    logic.Choose(OwnChoice, "EPSG:28407");
    logic.Choose(OwnChoice, "EPSG:32637");
    logic.Choose(OwnChoice, "EPSG:28407");
    EXPECT_EQ(view.Stored.LastSystem, "EPSG:28407");
    // The code chosen twice is listed once, ahead of the other.
    EXPECT_EQ(view.Stored.OwnDefinitions, (std::vector<std::string>{"EPSG:28407", "EPSG:32637"}));
    logic.Choose(ChoiceOf("utm"), "");
    // A listed system is remembered by its name, an own definition by its full text.
    EXPECT_EQ(view.Stored.LastSystem, "utm");

    // The next run opens where this one ended.
    const TCrsSettings read = ParseCrsSettings(CrsSettingsText(view.Stored));
    EXPECT_EQ(read.LastSystem, "utm");
    EXPECT_EQ(read.OwnDefinitions, view.Stored.OwnDefinitions);
    TRecordingView next;
    EXPECT_EQ(TCrsDialogLogic(next, Moscow(), ',', read).InitialChoice(), ChoiceOf("utm"));
    TCrsSettings own;
    own.LastSystem = "+proj=tmerc +lon_0=38 +ellps=krass";
    TCrsDialogLogic ownLogic(next, Moscow(), ',', own);
    // A last system that is not the name of a listed choice selects the own definition and fills
    // in its text.
    EXPECT_EQ(ownLogic.InitialChoice(), OwnChoice);
    EXPECT_EQ(ownLogic.InitialOwnDefinition(), own.LastSystem);
}

TEST(CrsDialog, KeepsAtMostTenOwnDefinitionsAndNoLineBreaks) {
    TCrsSettings settings;
    // Twelve different codes, EPSG:32601 to EPSG:32612, so the limit is exceeded without any
    // duplicates.
    for (int i = 0; i < 12; ++i)
        settings.OwnDefinitions.push_back("EPSG:" + std::to_string(32601 + i));
    settings.LastSystem = "PROJCRS[\"a\",\nX]";
    const TCrsSettings read = ParseCrsSettings(CrsSettingsText(settings));
    EXPECT_EQ(read.OwnDefinitions.size(), KeptDefinitions);
    // The break inside the definition comes back as a space. Only the round trip through text is
    // checked, not whether writing or reading replaces it.
    EXPECT_EQ(read.LastSystem, "PROJCRS[\"a\", X]");
}

TEST(CrsDialog, OpensFromTheWindowWithTheRectangleCalculateReads) {
    TFakeWindowDriver w({',', ' '});
    // Clicking, selecting all and typing replaces the field's start text instead of adding to it.
    w.Click(TControlId::RzEdit_DecLat);
    w.SelectAll();
    w.Type("55,75");
    w.Click(TControlId::RzEdit_DecLon);
    w.SelectAll();
    w.Type("37,62");
    w.Click(TControlId::RzBitBtn_OtherCRS);
    ASSERT_EQ(w.Toolkit().CrsRequests().size(), 1u);
    // This reference is not used after the second click below, which adds another request and
    // could move the stored ones.
    const TCrsRequest& request = w.Toolkit().CrsRequests()[0];
    EXPECT_TRUE(request.Valid);
    EXPECT_DOUBLE_EQ(request.Centre.Lat, 55.75);
    EXPECT_DOUBLE_EQ(request.Centre.Lon, 37.62);
    // The test types no extents, so these come from the window's own starting texts.
    EXPECT_EQ(request.H, 200);
    EXPECT_EQ(request.V, 200);
    EXPECT_EQ(request.DecimalSeparator, ',');
    EXPECT_TRUE(w.TakeErrors().empty());

    // A centre that does not read still opens the dialog, which says why.
    w.Click(TControlId::RzEdit_DecLat);
    w.SelectAll();
    w.Paste("abc");
    w.TakeErrors(); // the field's own complaint as it changes
    w.Click(TControlId::RzBitBtn_OtherCRS);
    ASSERT_EQ(w.Toolkit().CrsRequests().size(), 2u);
    EXPECT_FALSE(w.Toolkit().CrsRequests()[1].Valid);
    EXPECT_NE(w.Toolkit().CrsRequests()[1].Problem.find("abc"), std::string::npos);
    // The reason travels inside the request; the click must not raise an error box as well.
    EXPECT_TRUE(w.TakeErrors().empty());
}
