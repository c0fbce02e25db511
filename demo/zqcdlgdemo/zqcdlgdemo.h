// Command, control and resource numbers of the common dialogs demo, shared by its code and
// its resource script.
#pragma once

#define IDM_MAIN 1
#define IDA_MAIN 1

// Menu commands.
#define IDM_OPEN 100
#define IDM_LOAD 101
#define IDM_SAVEAS 102
#define IDM_COLOR 103
#define IDM_EXIT 104

// Controls of the "Load File" template beyond the file dialog's own.
#define IDC_PREVIEW 821
#define IDC_PREVIEWTEXT 822
