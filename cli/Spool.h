#pragma once
// Output held back for the end of the document, in an unnamed temporary file
// so that memory stays flat however many lines come before the end; in
// memory where the system has no place for that file.

#include <cstdio>
#include <string>
#include <string_view>

class TSpool {
public:
    TSpool();
    ~TSpool();
    TSpool(const TSpool&) = delete;
    TSpool& operator=(const TSpool&) = delete;

    void Append(std::string_view text);

    // Appends the next part of what was kept, in order: true while more
    // remains. Call only after the last Append.
    bool ReadPart(std::string& output);

    // errno of the first failure to keep or read back, 0 if none.
    int Error() const { return m_error; }

private:
    void Store();

    std::FILE* m_file = nullptr;
    std::string m_pending;
    bool m_reading = false;
    bool m_inMemory = false;
    int m_error = 0;
};
