#pragma once
// The window's own font, where it ships with the program rather than with
// the system: a Windows machine has no DejaVu Sans Condensed, and with a
// stand-in every caption would be measured against other letters.

class QString;

// Makes every TrueType or OpenType font file in `folder` available to the
// program's widgets, by its family name as any installed font. Returns how
// many files were loaded; a missing folder loads none, and a file Qt cannot
// read as a font is left out.
int LoadFontsFrom(const QString& folder);

// The fonts in the `fonts` folder beside the executable.
int LoadBundledFonts();
