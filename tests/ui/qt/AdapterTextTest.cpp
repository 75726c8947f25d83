// The crossings between Qt and the logic's code page: texts and the locale's separators.

#include "AnsiText.h"
#include "LocaleSeparators.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(AnsiText, CodePageBytesBecomeTheirCharacters) {
    // The literal is split after \xB0 because the hex escape would otherwise take in the digits 4
    // and 5 too.
    EXPECT_EQ(AnsiToQString("N55\xB0"
                            "45'"),
              "N55°45'");
    EXPECT_EQ(AnsiToQString("\xD0\xE0\xF1\xF7\xE5\xF2"), "Расчет");
    // The length is passed because a string built from the bare literal would end at the NUL.
    EXPECT_EQ(AnsiToQString(std::string("a\0b", 3)), QString("a") + QChar(0) + "b");
}

TEST(AnsiText, CharactersBecomeCodePageBytesOrQuestionMarks) {
    EXPECT_EQ(QStringToAnsi("Сохранить в .kml"), "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xE2 .kml");
    EXPECT_EQ(QStringToAnsi("€ №"), "\x88 \xB9");
    // A character the code page lacks costs one question mark and is not dropped, so the loss
    // stays visible.
    EXPECT_EQ(QStringToAnsi("中"), "?");
    EXPECT_EQ(QStringToAnsi(""), "");
}

struct TLocaleRow {
    const char* Locale;
    char Decimal;
    char Thousands;
};

// gtest finds this overload by argument-dependent lookup and prints the locale with a failure;
// without it the row would appear as raw bytes.
void PrintTo(const TLocaleRow& row, std::ostream* os) {
    *os << row.Locale;
}

// Each separator must fit one char, so a locale's Unicode character has to be brought into the
// code page first; the fr_FR row shows a near equivalent standing in.
class ReadLocaleSeparatorsTest : public ::testing::TestWithParam<TLocaleRow> {};

TEST_P(ReadLocaleSeparatorsTest, GivesCodePageBytes) {
    const TLocaleRow& row = GetParam();
    const TLocaleSeparators separators = ReadLocaleSeparators(QLocale(row.Locale));
    EXPECT_EQ(separators.Decimal, row.Decimal);
    EXPECT_EQ(separators.Thousands, row.Thousands);
}

INSTANTIATE_TEST_SUITE_P(Locales, ReadLocaleSeparatorsTest,
                         ::testing::Values(TLocaleRow{"C", '.', ','}, TLocaleRow{"en_US", '.', ','},
                                           TLocaleRow{"ru_RU", ',', '\xA0'},
                                           TLocaleRow{"de_DE", ',', '.'},
                                           // a narrow no-break space the code page lacks
                                           TLocaleRow{"fr_FR", ',', '\xA0'},
                                           // a right single quotation mark the code page has
                                           TLocaleRow{"de_CH", '.', '\x92'}),
                         [](const auto& info) {
                             // gtest advises against underscores in parameter names, so ru_RU
                             // becomes ruRU.
                             std::string name = info.param.Locale;
                             std::erase(name, '_');
                             return name;
                         });

} // namespace
