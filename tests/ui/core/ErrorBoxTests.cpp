/*
 * Tables of inputs and expected results for two text functions, one that completes an error
 * message and one that turns a program path into a title.
 */
#include "ErrorBox.h"

#include <gtest/gtest.h>

TEST(ErrorBoxText, AppendsFullStopOnlyAfterCharactersSortingAfterIt) {
    // The last byte decides: '/' (0x2F) comes right after '.' (0x2E) and gets a full stop, while
    // ')', ',' and space come before it and do not. Cyrillic bytes from 0x80 up must count as
    // large, not as negative char values. An empty message stays empty.
    const std::pair<std::string, std::string> rows[] = {
        {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"Already ended.", "Already ended."},
        {"Cannot create file (x)", "Cannot create file (x)"},
        {"trailing space ", "trailing space "},
        {"ends with slash/", "ends with slash/."},
        {"ends with digit 5", "ends with digit 5."},
        {"ends with comma,", "ends with comma,"},
        {"\xEE\xF8\xE8\xE1\xEA\xE0", "\xEE\xF8\xE8\xE1\xEA\xE0."},
        {"", ""},
    };
    for (const auto& [message, shown] : rows) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ErrorBoxText(message), shown);
    }
}

TEST(ApplicationTitleFromPath, DropsFolderAndEverythingFromFirstDotAndLowersLaterLetters) {
    // The folder goes first, so the dot in "/a.b/" cuts nothing. The first letter keeps its case,
    // and later capitals are lowered by code page: 0xC0 becomes 0xE0.
    const std::pair<std::string, std::string> rows[] = {
        {"/usr/bin/selrect", "selrect"},
        {"/opt/SELRECT.EXE", "Selrect"},
        {"/a.b/SelRect.v2.bin", "Selrect"},
        {"selrect", "selrect"},
        {"/x/\xD0\xC0\xD1\xD7\xC5\xD2", "\xD0\xE0\xF1\xF7\xE5\xF2"},
        // Every other capital of the code page: Ё Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Є Ї І Ѕ.
        {"/x/Z\xA8\x80\x81\x8A\x8C\x8D\x8E\x8F\xA1\xA3\xA5\xAA\xAF\xB2\xBD",
         "Z\xB8\x90\x83\x9A\x9C\x9D\x9E\x9F\xA2\xBC\xB4\xBA\xBF\xB3\xBE"},
        // Small letters and signs stay: ё ђ № « ».
        {"/x/A\xB8\x90\xB9\xAB\xBB\x98", "A\xB8\x90\xB9\xAB\xBB\x98"},
    };
    for (const auto& [path, title] : rows) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ApplicationTitleFromPath(path), title);
    }
}
