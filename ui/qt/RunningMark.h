#pragma once
// Tells the installer and the uninstaller that the window program runs, so
// that they ask for it to be closed instead of replacing or removing files
// in use: on Windows a named mutex, held until the process ends, whatever
// way it ends. Nothing elsewhere, where a package replaces the files of a
// running program safely.

// The name the installer looks for (packaging/windows/selrect.nsi).
constexpr const wchar_t* RunningMarkName = L"selrect-running";

void MarkRunning();
