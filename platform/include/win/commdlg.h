// The common dialogs ("COMMDLG"): choosing a colour, and the Open and Save As dialogs, with
// the templates and hooks programs customize them by. Our own definitions; numeric values
// and the 16-bit field layouts are the documented ones (pointers are pointer-wide).
#pragma once

#include "win/types.h"

// ---------------------------------------------------------------------------------------
// Hooks. A hook sees every message of its dialog first, from WM_INITDIALOG on (whose lParam
// is the caller's structure); a nonzero answer means it handled the message and the
// dialog leaves it alone.
typedef UINT (CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT (CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// ---------------------------------------------------------------------------------------
// Open and Save As
struct OPENFILENAME {
    DWORD lStructSize;  // sizeof(OPENFILENAME), or the 16-bit size OPENFILENAME_SIZE16
    HWND hwndOwner;
    HINSTANCE hInstance;  // the module of lpTemplateName; a template handle (as WORD) with OFN_ENABLETEMPLATEHANDLE
    LPCSTR lpstrFilter;   // pairs of description and pattern ("*.txt;*.doc"), ended by an empty string
    LPSTR lpstrCustomFilter;  // a pair the dialog keeps a typed pattern in, or NULL
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1 = the first pair of lpstrFilter, 0 = the custom filter
    LPSTR lpstrFile;     // the initial name or pattern in, the chosen path out
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;  // the chosen name without its directory, or NULL
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;  // NULL: the template's caption
    DWORD Flags;
    UINT nFileOffset;     // where the name starts in lpstrFile
    UINT nFileExtension;  // where the extension starts (after the dot)
    LPCSTR lpstrDefExt;   // appended to a name typed without an extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAME* LPOPENFILENAME;
#define OPENFILENAME_SIZE16 76

#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_SHOWHELP 0x00000010L
#define OFN_ENABLEHOOK 0x00000020L
#define OFN_ENABLETEMPLATE 0x00000040L
#define OFN_ENABLETEMPLATEHANDLE 0x00000080L
#define OFN_NOVALIDATE 0x00000100L
#define OFN_ALLOWMULTISELECT 0x00000200L
#define OFN_EXTENSIONDIFFERENT 0x00000400L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L
#define OFN_CREATEPROMPT 0x00002000L
#define OFN_SHAREAWARE 0x00004000L
#define OFN_NOREADONLYRETURN 0x00008000L
#define OFN_NOTESTFILECREATE 0x00010000L
#define OFN_LONGNAMES 0x00200000L

// Answers to the SHAREVISTRING message
#define OFN_SHAREFALLTHROUGH 2
#define OFN_SHARENOWARN 1
#define OFN_SHAREWARN 0

BOOL GetOpenFileName(OPENFILENAME FAR* ofn);
BOOL GetSaveFileName(OPENFILENAME FAR* ofn);
// The name of a file without its directory: 0 when it was copied, the size needed
// (terminator included) when `size` is too small, a negative value for an invalid name.
short GetFileTitle(LPCSTR file, LPSTR title, WORD size);

// Control IDs of the file dialogs, which a program's own template must use.
#define chx1 0x0410   // "Read Only" check box
#define pshHelp 0x040e  // "Help" button
#define stc1 0x0440   // the current directory
#define stc2 0x0441   // "List Files of Type:" label
#define stc3 0x0442   // "File Name:" label
#define stc4 0x0443   // "Drives:" label
#define lst1 0x0460   // the files
#define lst2 0x0461   // the directories
#define cmb1 0x0470   // the file types
#define cmb2 0x0471   // the drives
#define edt1 0x0480   // the file name

// ---------------------------------------------------------------------------------------
// Choosing a colour
struct CHOOSECOLOR {
    DWORD lStructSize;  // sizeof(CHOOSECOLOR), or the 16-bit size CHOOSECOLOR_SIZE16
    HWND hwndOwner;
    HINSTANCE hInstance;  // the module of lpTemplateName; a template handle (as WORD) with CC_ENABLETEMPLATEHANDLE
    COLORREF rgbResult;   // the initial colour with CC_RGBINIT, the chosen one out
    COLORREF FAR* lpCustColors;  // 16 custom colours, in and out
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLOR* LPCHOOSECOLOR;
#define CHOOSECOLOR_SIZE16 32

#define CC_RGBINIT 0x00000001L
#define CC_FULLOPEN 0x00000002L
#define CC_PREVENTFULLOPEN 0x00000004L
#define CC_SHOWHELP 0x00000008L
#define CC_ENABLEHOOK 0x00000010L
#define CC_ENABLETEMPLATE 0x00000020L
#define CC_ENABLETEMPLATEHANDLE 0x00000040L

BOOL ChooseColor(CHOOSECOLOR FAR* cc);

// Control IDs of the colour dialog.
#define COLOR_LUMSCROLL 702   // the luminosity bar
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709     // the "Color|Solid" sample
#define COLOR_RAINBOW 710     // the field of hues and saturations
#define COLOR_ADD 712         // "Add to Custom Colors"
#define COLOR_SOLID 713       // takes the solid colour (the mnemonic of "Solid")
#define COLOR_MIX 719         // "Define Custom Colors >>"
#define COLOR_BOX1 720        // the basic colours
#define COLOR_CUSTOM1 721     // the custom colours
#define COLOR_HUEACCEL 723    // the labels of the edit fields
#define COLOR_SATACCEL 724
#define COLOR_LUMACCEL 725
#define COLOR_REDACCEL 726
#define COLOR_GREENACCEL 727
#define COLOR_BLUEACCEL 728
#define COLOR_SOLID_LEFT 730  // "Color"
#define COLOR_SOLID_RIGHT 731 // "|Solid"

// ---------------------------------------------------------------------------------------
// Messages the dialogs register (RegisterWindowMessage) and send to hooks and owners.
#define HELPMSGSTRING "commdlg_help"                 // to the owner: the Help button, lParam the structure
#define FILEOKSTRING "commdlg_FileNameOK"             // to the hook before OK: nonzero keeps the dialog open
#define LBSELCHSTRING "commdlg_LBSelChangedNotify"    // to the hook: wParam the list, lParam MAKELONG(item, CD_LBSEL*)
#define SHAREVISTRING "commdlg_ShareViolation"        // to the hook: a sharing violation, answered with OFN_SHARE*
#define COLOROKSTRING "commdlg_ColorOK"               // to the hook before OK: nonzero keeps the dialog open
#define SETRGBSTRING "commdlg_SetRGBColor"            // to the colour dialog: lParam the colour to show

#define CD_LBSELNOITEMS (-1)
#define CD_LBSELCHANGE 0
#define CD_LBSELSUB 1
#define CD_LBSELADD 2

// ---------------------------------------------------------------------------------------
// Why the last dialog call failed; 0 after a success or a cancel.
DWORD CommDlgExtendedError(void);

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define CDERR_REGISTERMSGFAIL 0x000C

#define FNERR_FILENAMECODES 0x3000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003  // the first two bytes of lpstrFile hold the size needed

#define CCERR_CHOOSECOLORCODES 0x5000
