// ExtractToken on any text, separator and index. The text lies in a heap
// block of exactly its size, so a read past its end is a sanitizer report.
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "TGeoMath.h"

#include <memory>
#include <vector>

namespace {

std::vector<std::string> CutAtEverySeparator(std::string_view text, char separator) {
    std::vector<std::string> tokens(1);
    for (const char c : text) {
        if (c == separator)
            tokens.emplace_back();
        else
            tokens.back() += c;
    }
    return tokens;
}

} // namespace

int FuzzExtractToken(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const char separator = static_cast<char>(input.TakeByte());
    const std::uint8_t index = input.TakeByte();
    const std::string rest = input.TakeRest();

    const std::size_t length = rest.size();
    const std::unique_ptr<char[]> block(new char[length == 0 ? 1 : length]);
    rest.copy(block.get(), length);
    const std::string_view text(block.get(), length);

    std::string token;
    if (const auto failure = Attempt([&] { token = ExtractToken(text, separator, index); }))
        FailProperty("ExtractToken failed", failure->Message);

    std::string expected;
    if (index != 0 && !text.empty()) {
        const std::vector<std::string> tokens = CutAtEverySeparator(text, separator);
        if (index <= tokens.size())
            expected = tokens[index - 1];
    }
    if (token != expected)
        FailProperty("another token than cutting at every separator gives",
                     token + " | expected " + expected);
    return 0;
}
