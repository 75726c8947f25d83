// Every committed corpus input, replayed through its target's property checks
// in the ordinary build: the seeds keep the checks honest, and the inputs
// that once broke a property stay fixed.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

namespace {

// Name serves as the corpus folder, as the label in test output and as the source of the test's
// name.
struct TTarget {
    const char* Name;
    int (*Entry)(const std::uint8_t*, std::size_t);
};

const TTarget Targets[] = {
    {"parse_number", FuzzParseNumber},   {"parse_dms_text", FuzzParseDMSText},
    {"extract_token", FuzzExtractToken}, {"numeric_value", FuzzNumericValue},
    {"format_dms", FuzzFormatDMS},       {"format_number", FuzzFormatNumber},
    {"dms_field", FuzzDMSField},         {"decode_text", FuzzDecodeText},
    {"corner_paths", FuzzCornerPaths},
#ifdef SELRECT_FUZZ_KML
    {"kml_lines", FuzzKmlLines},
#endif
#ifdef SELRECT_FUZZ_CORNER_LINE
    {"corner_line", FuzzCornerLine},
#endif
};

// Names the target in test output instead of dumping its bytes.
void PrintTo(const TTarget& target, std::ostream* out) {
    *out << target.Name;
}

// Binary mode keeps the bytes as stored; text mode on Windows would alter line ends and so change
// the input.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The flag is shared by the whole process, so it is set before each target's test and put back
// afterwards, which leaves aborting as the behavior for other tests.
class CorpusReplay : public testing::TestWithParam<TTarget> {
protected:
    void SetUp() override { SetPropertyFailureThrows(true); }
    void TearDown() override { SetPropertyFailureThrows(false); }
};

TEST_P(CorpusReplay, EveryInputKeepsItsProperties) {
    const std::filesystem::path folder =
        std::filesystem::path(SELRECT_FUZZ_CORPUS) / GetParam().Name;
    // The assertion leaves the test here, before directory_iterator would throw on a missing
    // folder.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = ReadBytes(entry.path());
        // Catching inside the loop lets the remaining inputs of the folder run after one has
        // failed; the trace above names the file.
        try {
            GetParam().Entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const TPropertyBroken& broken) {
            ADD_FAILURE() << broken.what();
        }
        ++replayed;
    }
    // An empty folder fails instead of passing without having checked anything.
    EXPECT_GT(replayed, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, testing::ValuesIn(Targets),
                         [](const testing::TestParamInfo<TTarget>& info) {
                             // GoogleTest wants parameter names that are unique and made of plain
                             // letters and digits, so "parse_dms_text" becomes "ParseDmsText".
                             std::string name;
                             bool upper = true;
                             for (const char* c = info.param.Name; *c; ++c) {
                                 if (*c == '_') {
                                     upper = true;
                                 } else {
                                     // The shift works for lower-case letters only ('p' - 'a' +
                                     // 'A' is 'P'), so a target's name must have one at its start
                                     // and after each underscore.
                                     name += upper ? static_cast<char>(*c - 'a' + 'A') : *c;
                                     upper = false;
                                 }
                             }
                             return name;
                         });

} // namespace
