#pragma once
// The user's decimal and thousands separators, as the window logic needs them.

#include "FormToolkit.h"

#include <QLocale>

// Read once at start-up from QLocale(); tests pass a pinned locale.
// ru_RU gives ',' and the no-break space 0xA0; C gives '.' and ','.
TLocaleSeparators ReadLocaleSeparators(const QLocale& locale);
