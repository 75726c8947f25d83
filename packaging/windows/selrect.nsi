; The Windows installer: for the current user only, without administrator
; rights, into the user's own programs folder, with a Start-menu entry and
; an uninstaller, in Russian or English as the system's language is.
; Built by scripts/windows.sh:
;   makensis -DVERSION=x.y.z -DSTAGE=<folder of the zip's files> -DOUTFILE=<exe>
;            -DFILELIST=<Delete and RMDir lines for those files> -DICON=<.ico>
;            -DSIZE_KB=<size of the files in KiB> selrect.nsi

; 64-bit stubs: the programs are 64-bit, and the 32-bit installer would
; install them into the 32-bit view of the registry.
Target amd64-unicode
Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define PRODUCT "selrect"
!define PUBLISHER "selrect developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The named mutex the window program holds while it runs (ui/qt/RunningMark.h).
!define RUNNING_MARK "selrect-running"
; A silent run that finds the program running ends with this code, changing nothing.
!define EXIT_RUNNING 3

Name "${PRODUCT} ${VERSION}"
; No Caption: the default one, "Установка selrect ..." or "selrect ... Setup",
; is in the user's language.
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "Software\${PRODUCT}" "InstallDir"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one for a system whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString RunningText ${LANG_ENGLISH} \
  "selrect is running. Close its window and retry; Cancel changes nothing."
LangString RunningText ${LANG_RUSSIAN} \
  "Программа selrect запущена. Закройте ее окно и повторите; отмена ничего не изменит."

; Files of a running program can be neither replaced nor removed: the
; installer would keep the old program and report success, the uninstaller
; would remove itself and its entry and leave the program behind. So both
; ask for the program to be closed first; run silently, they end at once
; with EXIT_RUNNING.
!macro EndIfRunning
  running_check:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0'
    IntPtrCmp $0 0 running_none
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(RunningText)" /SD IDCANCEL IDRETRY running_check
    SetErrorLevel ${EXIT_RUNNING}
    Quit
  running_none:
!macroend

Function .onInit
  !insertmacro EndIfRunning
FunctionEnd

Function un.onInit
  !insertmacro EndIfRunning
FunctionEnd

Section "selrect"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\selrect.exe" "" "$INSTDIR\selrect.exe" 0
  WriteRegStr HKCU "Software\${PRODUCT}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\selrect.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; Only what the installer put there: a file the user saved into the
  ; folder stays, and so does the folder then.
  !include "${FILELIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\${PRODUCT}"
SectionEnd
