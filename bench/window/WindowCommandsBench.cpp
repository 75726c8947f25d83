// Time the two commands take inside the program: a click on "Расчет" and a
// click on "Сохранить в .kml" through to the written file, on the real window
// (offscreen), with the save dialog replaced by its test seam. Prints the
// median and the spread of many clicks.
//
//   window_commands_bench [clicks]      default: 2000

#include "MainWindow.h"

#include "LocaleSeparators.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int DefaultClicks = 2000;

// Two centers taken in turn, so that every click writes eight new corner
// texts (writing the text a field already holds raises nothing).
constexpr const char* Centers[][2] = {{"55.7558", "37.6173"}, {"-33.8688", "151.2093"}};

struct TSpread {
    double Median;
    double Low;  // 10th percentile
    double High; // 90th percentile
};

TSpread SpreadOf(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double share) {
        return micros[static_cast<std::size_t>(share * static_cast<double>(micros.size() - 1))];
    };
    return {at(0.5), at(0.1), at(0.9)};
}

void PrintSpread(std::string_view what, const TSpread& spread, int clicks) {
    std::printf("%.*s: median %.1f us, p10 %.1f us, p90 %.1f us (%d clicks)\n",
                static_cast<int>(what.size()), what.data(), spread.Median, spread.Low, spread.High,
                clicks);
}

int ClicksFromArguments(int argc, char* argv[]) {
    if (argc < 2)
        return DefaultClicks;
    const std::string_view text = argv[1];
    int clicks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), clicks);
    if (error != std::errc() || end != text.data() + text.size() || clicks < 1) {
        std::fprintf(stderr, "window_commands_bench: not a click count: %s\n", argv[1]);
        std::exit(EXIT_FAILURE);
    }
    return clicks;
}

// As if typed: the field being written has the focus, so the other notations
// follow it and their own handlers stop at their focus guards.
void SetCenter(TMainWindow& window, int turn) {
    const TControlId fields[] = {TControlId::RzEdit_DecLat, TControlId::RzEdit_DecLon};
    for (int axis = 0; axis < 2; ++axis) {
        window.Control(fields[axis])->setFocus();
        window.Toolkit().SetText(fields[axis], Centers[turn % 2][axis]);
    }
}

enum class TUntil { Painted, Handled };

// From a window with nothing left to do to a window that shows the command's
// result: the click, the command and the painting of what it changed. Or,
// as first measured, to the end of the click's handling, with the painting
// of the changed fields still to come.
double MicrosOfClick(QWidget* button, TUntil until = TUntil::Painted) {
    QApplication::processEvents();
    const TClock::time_point start = TClock::now();
    QTest::mouseClick(button, Qt::LeftButton);
    if (until == TUntil::Painted)
        QApplication::processEvents();
    const TClock::time_point end = TClock::now();
    QApplication::processEvents();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int clicks = ClicksFromArguments(argc, argv);
    // Started as the program starts, so that the figures are the program's.
    const auto app = StartApplication("window_commands_bench", argv[0]);

    // The decimal point of the centers above, whatever the user's locale.
    TMainWindow window(ReadLocaleSeparators(QLocale::c()), "selrect");
    int errors = 0;
    window.Toolkit().SetErrorBox([&](QWidget&, const QString&, const QString& text) {
        if (errors++ == 0)
            std::fprintf(stderr, "error box: %s\n", text.toUtf8().constData());
    });
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("area"));
    window.Toolkit().SetSaveDialog(
        [&](QWidget&, const QString&) -> std::optional<QString> { return target; });
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    QWidget* calculate = window.Control(TControlId::Button2);
    QWidget* save = window.Control(TControlId::RzBitBtn_SaveKML);

    std::vector<double> calculateMicros;
    std::vector<double> handledMicros;
    std::vector<double> saveMicros;
    calculateMicros.reserve(clicks);
    handledMicros.reserve(clicks);
    saveMicros.reserve(clicks);
    for (int turn = 0; turn < clicks; ++turn) {
        SetCenter(window, turn);
        // Every other click is timed the first way.
        if (turn % 2 == 0)
            calculateMicros.push_back(MicrosOfClick(calculate));
        else
            handledMicros.push_back(MicrosOfClick(calculate, TUntil::Handled));
        saveMicros.push_back(MicrosOfClick(save));
    }

    if (errors != 0 || !QFileInfo(target + QStringLiteral(".kml")).isFile()) {
        std::fprintf(stderr, "window_commands_bench: the commands failed (%d error boxes)\n",
                     errors);
        return EXIT_FAILURE;
    }
    PrintSpread("\"Расчет\" click", SpreadOf(calculateMicros),
                static_cast<int>(calculateMicros.size()));
    PrintSpread("\"Расчет\" click, handled but not yet painted", SpreadOf(handledMicros),
                static_cast<int>(handledMicros.size()));
    PrintSpread("\"Сохранить в .kml\" click and save", SpreadOf(saveMicros), clicks);
    return EXIT_SUCCESS;
}
