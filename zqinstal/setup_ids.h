// Resource numbers of Setup: dialogs, their controls and the string table. Shared by the
// code and the resource script (so only #defines here).
#pragma once

// Dialogs
#define IDD_ABOUT 3
#define IDD_DISKPROMPT 4
#define IDD_CONFLICT 5
#define IDD_DESTINATION 6
#define IDD_COPY 8

// Controls
#define IDC_MESSAGE 109      // the first text of the prompts and the destination dialog
#define IDC_PATH 114         // the directory edit field
#define IDC_INSTALLHINT 116  // "Click Install to replace the existing file."
#define IDC_SKIPHINT 122     // "Click Skip to leave the existing file installed."
#define IDC_NEWVERSION 123   // version or size of the file being installed
#define IDC_OLDVERSION 124   // ... of the installed file
#define IDC_NEWSTAMP 125     // date and time of the file being installed
#define IDC_OLDSTAMP 126     // ... of the installed file
#define IDC_COPYFILE 129     // the copy dialog's current file
#define IDC_EXITSETUP 110    // "&Exit Setup"
#define IDC_SKIP 119         // "&Skip"

// Strings
#define IDS_NOCLASS 1002
#define IDS_RESTARTWINDOWS 1004
#define IDS_UNEXPECTED 1005
#define IDS_INUSE 1006
#define IDS_SHARING 1007
#define IDS_NOMEMORY 1008
#define IDS_DISKFULL 1009
#define IDS_READERROR 1010
#define IDS_CANCELSETUP 1012
#define IDS_CONFIRMINSTALL 1014
#define IDS_VERSION 1016
#define IDS_BYTES 1017
#define IDS_GROUPERROR 1018
#define IDS_NOPROGMAN 1019
#define IDS_CREATINGGROUPS 1020
#define IDS_SCRIPTNAME 1021
#define IDS_HELPNAME 1022
#define IDS_PRODUCTNAME 1023
#define IDS_TITLE 1024
#define IDS_COMPLETED 1025
#define IDS_BADDESTINATION 1026
#define IDS_INIMODIFIED 1027
#define IDS_REMOVEDRIVERS 1028
#define IDS_VOLUMEWARNING 1029
#define IDS_NODIRECTORY 1030
#define IDS_REBOOT 1031
#define IDS_DISKSPACE 1032
#define IDS_ABOUTMENU 1033
#define IDS_NAMEOUTSIDE 1040  // a [files] name that climbs out of its destination
