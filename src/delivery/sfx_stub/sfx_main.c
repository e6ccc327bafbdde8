// SPDX-License-Identifier: GPL-3.0-or-later
/* The self-extractor for Windows: the ZIP archive appended to this program
   is unpacked into a folder. With a window by default; with
   /S /D=FOLDER [/P=PASSWORD] [/O] silently, exiting non-zero on any
   failure. Files that are there already are replaced only after a Yes in
   the window or with /O. */
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdlib.h>
#include <wchar.h>

#include "sfx_archive.h"
#include "sfx_extract.h"

#define CAPTION L"Kardomel Selbstentpacker"
#define ID_FOLDER 101
#define ID_BROWSE 102
#define ID_PASSWORD 103
// Tied to IDOK because IsDialogMessageW turns Enter into a command for the default push button, so
// Enter starts extracting just like a click on the Entpacken button.
#define ID_EXTRACT IDOK
// Capacity in wide characters of the detail buffer that SfxExtractAll fills; the message buffers
// add 256 to it for the status text and the line breaks.
#define DETAIL_SIZE 1024

// State shared by the command-line parsing in wWinMain, the window procedure and Run, which reads
// Folder, Password and Replace on every attempt.
typedef struct {
  SfxArchive Archive;
  BOOL Silent;
  BOOL Replace;      /* files that are there already may be replaced */
  // Points into argv, into wWinMain's own path buffer, or to text read from the folder field; Job
  // never frees it.
  wchar_t* Folder;   /* target folder */
  // NULL when no password was given; Extract treats NULL as "".
  wchar_t* Password; /* as typed */
} Job;

// In window mode a message box; when silent, the text goes as UTF-8 to standard error and ends
// with a newline, or nowhere when the process has no standard error.
static void Report(const Job* job, const wchar_t* text, BOOL failure) {
  if (!job->Silent) {
    MessageBoxW(NULL, text, CAPTION, MB_OK | (failure ? MB_ICONERROR : MB_ICONINFORMATION));
    return;
  }
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == NULL || err == INVALID_HANDLE_VALUE) return;
  char buffer[4 * DETAIL_SIZE];
  // If the text does not fit, WideCharToMultiByte returns 0 and nothing is written at all.
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer - 2, NULL, NULL);
  if (length <= 0) return;
  // With a length of -1 the count includes the terminating NUL, and that byte becomes the newline.
  // For example, "Ok" gives a length of 3 and the bytes O, k, \n.
  buffer[length - 1] = '\n';
  DWORD done;
  WriteFile(err, buffer, (DWORD)length, &done, NULL);
}

/* The password in Code Page; NULL when a character has no place there. */
static char* PasswordBytes(const wchar_t* password, UINT codePage) {
  BOOL lossy = FALSE;
  // A code page such as 1252 reports characters it cannot hold through the flag. For UTF-8 the
  // call fails when that pointer is not NULL, so UTF-8 gets none.
  BOOL* check = codePage == CP_UTF8 ? NULL : &lossy; /* UTF-8 takes no such flag */
  DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  // The first call only measures the size. No best-fit mapping means that a character without an
  // exact place in the code page sets the flag instead of being swapped for a lookalike.
  int length = WideCharToMultiByte(codePage, flags, password, -1, NULL, 0, NULL, check);
  // The length includes the NUL, so an empty password gives a length of 1 and a one-byte "" string
  // rather than NULL.
  if (length <= 0 || lossy) return NULL;
  char* bytes = malloc((size_t)length);
  if (bytes) WideCharToMultiByte(codePage, flags, password, -1, bytes, length, NULL, check);
  return bytes;
}

static void FreePassword(char* bytes) {
  if (!bytes) return;
  // Wipes the password bytes before the memory goes back to the heap. SecureZeroMemory is not
  // removed by the optimizer, and the terminator is zero already.
  SecureZeroMemory(bytes, strlen(bytes));
  free(bytes);
}

/* Extracts with the job's folder and password; Detail gets the entry
   concerned. */
static SfxStatus Extract(Job* job, const wchar_t* folder, wchar_t* detail) {
  const wchar_t* typed = job->Password ? job->Password : L"";
  // Both forms are built because the encryption, and with it the form it takes, is chosen per
  // entry inside SfxExtractAll. Ansi may be NULL.
  SfxPassword password = {PasswordBytes(typed, 1252), PasswordBytes(typed, CP_UTF8)};
  // UTF-8 can hold every character, so a NULL here comes from a failed conversion or allocation,
  // and that is reported as SfxWriteFailed.
  SfxStatus status = password.Utf8 ? SfxExtractAll(&job->Archive, folder, &password, job->Replace,
                                                   detail, DETAIL_SIZE)
                                   : SfxWriteFailed;
  FreePassword((char*)password.Ansi);
  FreePassword((char*)password.Utf8);
  return status;
}

/* In the window, files that are there already are replaced after a Yes. */
static BOOL AskReplace(const Job* job, const wchar_t* detail) {
  // Silent mode never asks, so SfxExists is reported and the exit code is 1. With Replace already
  // set, the second attempt was made already.
  if (job->Silent || job->Replace) return FALSE;
  wchar_t text[DETAIL_SIZE + 256];
  // The count leaves the last slot free because _snwprintf writes no terminator when it truncates;
  // the next line sets one.
  _snwprintf(text, DETAIL_SIZE + 255,
             L"Im Zielordner ist bereits eine Datei des Archivs vorhanden:\r\n%ls\r\n\r\n"
             L"Sollen vorhandene Dateien durch die des Archivs ersetzt werden?",
             detail);
  text[DETAIL_SIZE + 255] = L'\0';
  // MB_DEFBUTTON2 makes No the default, so pressing Enter never replaces files.
  return MessageBoxW(NULL, text, CAPTION, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

/* Extracts with the job's folder and password; reports and returns the status. */
static BOOL Run(Job* job) {
  wchar_t folder[MAX_PATH * 4];
  // A relative /D= folder is resolved against the current directory. An empty field or a NULL from
  // a failed TextOf ends here with a message.
  if (!job->Folder || !*job->Folder || !GetFullPathNameW(job->Folder, MAX_PATH * 4, folder, NULL)) {
    Report(job, L"Kein Zielordner angegeben.", TRUE);
    return FALSE;
  }
  wchar_t detail[DETAIL_SIZE];
  SfxStatus status = Extract(job, folder, detail);
  // SfxExtractAll checks every name before it writes, so SfxExists means nothing was written yet.
  // After a Yes, extraction simply starts again with Replace set.
  if (status == SfxExists && AskReplace(job, detail)) {
    // Replace stays set for later clicks in the same window, so the question is asked at most
    // once.
    job->Replace = TRUE;
    status = Extract(job, folder, detail);
  }
  wchar_t text[DETAIL_SIZE + 256];
  // On success, or when no entry is concerned, only the status text is shown; otherwise the entry
  // follows on its own line.
  if (status == SfxOk || !detail[0])
    wcsncpy(text, SfxStatusText(status), DETAIL_SIZE + 255);
  else
    _snwprintf(text, DETAIL_SIZE + 255, L"%ls\r\n%ls", SfxStatusText(status), detail);
  text[DETAIL_SIZE + 255] = L'\0';
  Report(job, text, status != SfxOk);
  // The window closes only on TRUE; silent mode turns the result into exit code 0 or 1.
  return status == SfxOk;
}

static BOOL StartsWith(const wchar_t* text, const wchar_t* prefix) {
  // The comparison ignores case, so "/d=" works as well as "/D=".
  return _wcsnicmp(text, prefix, wcslen(prefix)) == 0;
}

/* ---- the window ---- */

static Job* TheJob;
// EdtPassword stays NULL when no entry is encrypted, and the extract command then passes a NULL
// password.
static HWND EdtPassword, EdtFolder;

static HWND AddControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x,
                       int y, int w, int h, int id) {
  HWND control = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                 (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
  // Without WM_SETFONT, child controls would draw in the system font rather than the usual dialog
  // font.
  SendMessageW(control, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
  return control;
}

// Fills the folder field with the chosen folder. If the choice has no file-system path, the field
// stays as it was; the item list is always freed.
static void Browse(HWND window) {
  BROWSEINFOW info = {0};
  info.hwndOwner = window;
  info.lpszTitle = L"Zielordner wählen";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return;
  wchar_t path[MAX_PATH];
  if (SHGetPathFromIDListW(chosen, path)) SetWindowTextW(EdtFolder, path);
  CoTaskMemFree(chosen);
}

static wchar_t* TextOf(HWND control) {
  int length = GetWindowTextLengthW(control) + 1;
  // calloc zeroes the buffer, so the string is terminated even if GetWindowTextW copies less; a
  // NULL result counts as an empty field in Run.
  wchar_t* text = calloc((size_t)length, sizeof(wchar_t));
  if (text) GetWindowTextW(control, text, length);
  return text;
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CREATE: {
      // The password field and its label exist only for archives with encrypted entries; otherwise
      // their space stays empty.
      BOOL needsPassword = SfxNeedsPassword(&TheJob->Archive);
      AddControl(window, L"STATIC", L"Zielordner:", 0, 12, 14, 360, 16, 0);
      EdtFolder = AddControl(window, L"EDIT", TheJob->Folder,
                             WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 12, 32, 330, 22, ID_FOLDER);
      AddControl(window, L"BUTTON", L"...", WS_TABSTOP, 348, 32, 30, 22, ID_BROWSE);
      if (needsPassword) {
        AddControl(window, L"STATIC", L"Passwort:", 0, 12, 64, 360, 16, 0);
        EdtPassword =
            AddControl(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL,
                       12, 82, 366, 22, ID_PASSWORD);
      }
      AddControl(window, L"BUTTON", L"Entpacken", WS_TABSTOP | BS_DEFPUSHBUTTON, 196, 118, 88, 26,
                 ID_EXTRACT);
      // IsDialogMessageW turns Escape into IDCANCEL, so Escape closes the window like this button.
      AddControl(window, L"BUTTON", L"Abbrechen", WS_TABSTOP, 290, 118, 88, 26, IDCANCEL);
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case ID_BROWSE:
          Browse(window);
          return 0;
        case ID_EXTRACT:
          // Read at the moment of the click, so changes made by typing or by Browse since the
          // window opened take effect.
          TheJob->Folder = TextOf(EdtFolder);
          TheJob->Password = EdtPassword ? TextOf(EdtPassword) : NULL;
          // On failure the window stays open, so the folder or password can be corrected and the
          // extraction tried again.
          if (Run(TheJob)) DestroyWindow(window);
          return 0;
        case IDCANCEL:
          DestroyWindow(window);
          return 0;
      }
      // Other commands go on to DefWindowProcW.
      break;
    case WM_DESTROY:
      // Posts WM_QUIT, which makes GetMessageW in ShowWindowAndRun return 0 and ends its loop.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

static int ShowWindowAndRun(Job* job, HINSTANCE instance) {
  // Must be set before CreateWindowExW, because WM_CREATE, which reads it, is sent during that
  // call.
  TheJob = job;
  WNDCLASSW cls = {0};
  cls.lpfnWndProc = WindowProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursor(NULL, IDC_ARROW);
  cls.hIcon = LoadIcon(NULL, IDI_APPLICATION);
  // Windows takes a system colour index plus one as a class brush.
  cls.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  cls.lpszClassName = L"KardomelSfx";
  RegisterClassW(&cls);
  // Client area sized to the controls, whose outer edge is the Cancel button at 290+88=378 by
  // 118+26=144. AdjustWindowRect grows this to the outer window size for the style.
  RECT area = {0, 0, 390, 156};
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  AdjustWindowRect(&area, style, FALSE);
  HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, cls.lpszClassName, CAPTION, style,
                                CW_USEDEFAULT, CW_USEDEFAULT, area.right - area.left,
                                area.bottom - area.top, NULL, NULL, instance, NULL);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  // GetMessageW returns -1 on error and 0 on WM_QUIT; testing > 0 ends the loop on both.
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    // IsDialogMessageW gives Tab movement between WS_TABSTOP controls and routes Enter and Escape
    // to the buttons.
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Window mode exits with 0 whether extraction happened, failed or was cancelled.
  return 0;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)previous;
  (void)commandLine;
  (void)show;
  Job job = {0};
  int argc = 0;
  // Uses GetCommandLineW so that argv[0] is the program and the options start at 1. argv is kept
  // for the whole run because Folder and Password point into its strings.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; argv && i < argc; ++i) {
    // Options may come in any order, unknown ones are ignored, and a repeated option wins with its
    // last value. A folder containing blanks needs the whole "/D=..." argument in quotes.
    if (_wcsicmp(argv[i], L"/S") == 0)
      job.Silent = TRUE;
    else if (StartsWith(argv[i], L"/D="))
      job.Folder = argv[i] + 3;
    else if (StartsWith(argv[i], L"/P="))
      job.Password = argv[i] + 3;
    else if (_wcsicmp(argv[i], L"/O") == 0)
      job.Replace = TRUE;
  }

  wchar_t self[MAX_PATH * 4];
  DWORD length = GetModuleFileNameW(NULL, self, MAX_PATH * 4);
  // The archive is read from this program's own file, which is opened read-only.
  HANDLE file = length
                    ? CreateFileW(self, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL)
                    : INVALID_HANDLE_VALUE;
  // Exit code 2 sets a missing or unreadable archive apart from a failed extraction, which gives
  // 1.
  if (file == INVALID_HANDLE_VALUE || !SfxOpenArchive(file, &job.Archive)) {
    Report(&job, L"Dieses Programm enthält kein lesbares Archiv.", TRUE);
    return 2;
  }
  int code;
  if (job.Silent) {
    code = Run(&job) ? 0 : 1;
  } else {
    /* The target folder starts as the folder this program lies in. */
    wchar_t* slash = wcsrchr(self, L'\\');
    // Cuts self down to its folder. Only window mode gets this default; silent mode needs /D=.
    if (slash) *slash = L'\0';
    if (!job.Folder) job.Folder = self;
    code = ShowWindowAndRun(&job, instance);
  }
  SfxCloseArchive(&job.Archive);
  CloseHandle(file);
  return code;
}
