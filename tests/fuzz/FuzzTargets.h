#pragma once
// One entry per fuzz target. Each checks the properties of its operation on
// one input and returns 0; a broken property ends in FailProperty.

#include <cstddef>
#include <cstdint>

int FuzzParseNumber(const std::uint8_t* data, std::size_t size);
int FuzzParseDMSText(const std::uint8_t* data, std::size_t size);
int FuzzExtractToken(const std::uint8_t* data, std::size_t size);
int FuzzNumericValue(const std::uint8_t* data, std::size_t size);
int FuzzFormatDMS(const std::uint8_t* data, std::size_t size);
int FuzzFormatNumber(const std::uint8_t* data, std::size_t size);
int FuzzDMSField(const std::uint8_t* data, std::size_t size);
int FuzzKmlLines(const std::uint8_t* data, std::size_t size);
int FuzzDecodeText(const std::uint8_t* data, std::size_t size);
int FuzzCornerPaths(const std::uint8_t* data, std::size_t size);
int FuzzCornerLine(const std::uint8_t* data, std::size_t size);
