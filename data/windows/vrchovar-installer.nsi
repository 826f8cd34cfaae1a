; The Windows installer (NSIS, makensis): installs Vrchovar for the current user without
; administrator rights under %LOCALAPPDATA%\Programs\Vrchovar, with a Start menu entry, .rds files
; registered with the program and its icon (Explorer's double-click and "Open with"), and an entry
; in "Installed apps" whose uninstaller removes every file and registry key the installer made.
; Both run silently with /S. Built by scripts/package-windows, which defines:
;   VERSION       the version of VERSION        VERSION4   the same as four numbers (1.4.0.0)
;   FILES         an include file of File lines for the files of the Windows zip's folder
;   REMOVALS      an include file of Delete and RMDir lines for the same files
;   ICON          the program's .ico             OUTFILE    the installer to write

; A 64-bit installer for the 64-bit program (and for wine without its 32-bit part).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vrchovar"
!define PROGID "Vrchovar.Relief"

Name "Vrchovar"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vrchovar"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "Vrchovar"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Vrchovar ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "The Vrchovar authors"
VIAddVersionKey /LANG=0 "LegalCopyright" "The Vrchovar authors; no licence has been chosen"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; "Run Vrchovar" on the last page starts it where the Start menu entry does.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartInDocuments
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"

Function StartInDocuments
  SetOutPath "$DOCUMENTS\Vrchovar"
  Exec '"$INSTDIR\vrchovar.exe"'
FunctionEnd

; Tells Explorer that file associations changed, so icons and "Open with" follow at once.
!macro NotifyAssociations
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section "Vrchovar"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The Start menu entry starts the program in the user's Vrchovar folder of Documents, where it
  ; lists, saves and loads reliefs, as the desktop entry on Linux does with ~/Vrchovar.
  CreateDirectory "$DOCUMENTS\Vrchovar"
  SetOutPath "$DOCUMENTS\Vrchovar"
  CreateShortCut "$SMPROGRAMS\Vrchovar.lnk" "$INSTDIR\vrchovar.exe" "" "$INSTDIR\vrchovar.exe" 0
  SetOutPath "$INSTDIR"

  ; .rds: our type unless the user's registry already gives .rds to another program, and in every
  ; case one of the programs of "Open with".
  ReadRegStr $0 HKCU "Software\Classes\.rds" ""
  ${If} $0 == ""
  ${OrIf} $0 == "${PROGID}"
    WriteRegStr HKCU "Software\Classes\.rds" "" "${PROGID}"
  ${EndIf}
  WriteRegStr HKCU "Software\Classes\.rds\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Vrchovar relief"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\vrchovar.exe",0'
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\vrchovar.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\Applications\vrchovar.exe\SupportedTypes" ".rds" ""
  WriteRegStr HKCU "Software\Classes\Applications\vrchovar.exe\shell\open\command" "" \
    '"$INSTDIR\vrchovar.exe" "%1"'

  ; The entry of "Installed apps".
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vrchovar"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Vrchovar authors"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vrchovar.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  !insertmacro NotifyAssociations
SectionEnd

Section "Uninstall"
  !include "${REMOVALS}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folder of per-user programs, when the installer made it and nothing else is in it.
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\Vrchovar.lnk"
  ; The reliefs the user saved stay: the folder goes only when it is empty.
  RMDir "$DOCUMENTS\Vrchovar"

  ReadRegStr $0 HKCU "Software\Classes\.rds" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "Software\Classes\.rds" ""
  ${EndIf}
  DeleteRegValue HKCU "Software\Classes\.rds\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.rds\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.rds"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "Software\Classes\Applications\vrchovar.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !insertmacro NotifyAssociations
SectionEnd
