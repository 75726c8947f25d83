#include "TempFolder.h"

#include "PathText.h"

#include <filesystem>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace {

constexpr int NameAttempts = 100;
constexpr int RandomDigits = 12;

std::string RandomName() {
    static constexpr char Digits[] = "0123456789abcdef";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t value = generator();
    std::string name = "selrect-test-";
    for (int digit = 0; digit < RandomDigits; ++digit, value >>= 4)
        name.push_back(Digits[value & 0xF]);
    return name;
}

} // namespace

std::string TTempFolder::CreateFreshFolder() {
    // The system has no mkdtemp: a random name, taken only when
    // create_directory made it, so that suites running at once never share
    // a folder.
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::filesystem::path candidate = parent / RandomName();
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error))
            return NameOf(candidate);
        if (error)
            throw std::runtime_error("cannot create a scratch folder in " + NameOf(parent) + ": " +
                                     error.message());
    }
    throw std::runtime_error("cannot create a scratch folder in " + NameOf(parent));
}
