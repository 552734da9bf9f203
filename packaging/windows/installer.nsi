; SPDX-License-Identifier: MIT
; The Windows installer: installs for the current user only (no administrator
; rights, as on a technician's managed laptop) into
; %LOCALAPPDATA%\Programs\Kelvaron Config, adds a Start-menu entry with the
; icon and registers an uninstaller that removes exactly what was installed.
; settings.db and the passphrase key are the technician's data, never removed.
; Over an earlier installation it first runs that one's uninstaller, so every
; file is the new version's. Neither the installer nor the uninstaller touches
; a file while either program runs from the folder: it asks to close it, and
; a silent one exits with status 2 having changed nothing.
;   makensis -DVERSION=0.1.0 -DSTAGE=<folder> -DICON=<.ico> -DSIZE_KB=<n> -DOUTFILE=<.exe> installer.nsi
; tools/package-windows passes these.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Kelvaron Config"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\com.kelvaron.Config"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

; What Explorer shows of setup.exe.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "Kelvaron"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT licence; the libraries' licences are in the licences folder"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licences\kelvaron-config.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Whether kelvaron.exe or kelvaron-provision.exe of $INSTDIR runs: Windows
; refuses to open a running program's file for writing.
!macro FileInUse file
  ${If} ${FileExists} "$INSTDIR\${file}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${file}" a
    ${If} ${Errors}
      StrCpy $1 "running"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
!macroend
!macro ProgramRunningFunction prefix
Function ${prefix}ProgramRunning
  Push $0
  Push $1
  StrCpy $1 ""
  !insertmacro FileInUse "kelvaron.exe"
  !insertmacro FileInUse "kelvaron-provision.exe"
  Exch
  Pop $0
  Exch $1
FunctionEnd

; Asks to close the program until it is closed; cancelled, or silent, the
; run ends with status 2 before any file is changed.
Function ${prefix}WaitForProgramClosed
  Push $0
  ${Do}
    Call ${prefix}ProgramRunning
    Pop $0
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} is running (kelvaron.exe or kelvaron-provision.exe in $INSTDIR).$\r$\n$\r$\nClose it, then choose Retry." \
      /SD IDCANCEL IDRETRY retry
    DetailPrint "${PRODUCT} is running: nothing was changed."
    SetErrorLevel 2
    Quit
    retry:
  ${Loop}
  Pop $0
FunctionEnd
!macroend
!insertmacro ProgramRunningFunction ""
!insertmacro ProgramRunningFunction "un."

; Started from the finish page in the profile folder, as the shortcut starts
; it: settings.db is kept in the folder it is started from.
Function StartProgram
  SetOutPath "$PROFILE"
  Exec '"$INSTDIR\kelvaron.exe"'
FunctionEnd

Section "Install"
  SetShellVarContext current
  Call WaitForProgramClosed
  ; An earlier installation's own uninstaller removes its files (settings.db
  ; and the key stay), run in place (_?=) so that it ends before the copy.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    DetailPrint "Removing the installed version"
    ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR' $0
    ${If} $0 != 0
      DetailPrint "The installed version could not be removed (status $0): nothing was installed."
      SetErrorLevel 2
      Abort
    ${EndIf}
  ${EndIf}
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the program in the profile folder, where settings.db
  ; is then kept, as the Linux menu entry starts it in the home directory.
  SetOutPath "$PROFILE"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kelvaron.exe" "" "$INSTDIR\kelvaron.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelvaron"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvaron.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.WaitForProgramClosed
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; Only the files the installer wrote: the list comes from the staged folder.
  !include "${STAGE}.files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
