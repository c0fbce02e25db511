// Command, control and resource numbers of the dialog demo, shared by its code and its
// resource script.
#pragma once

#define IDM_MAIN 1
#define IDA_MAIN 1
#define IDD_SETTINGS 1

// Menu commands.
#define IDM_SETTINGS 100
#define IDM_EXIT 101
#define IDM_LOUD 110
#define IDM_QUIET 111
#define IDM_ABOUT 120

// Controls of the settings dialog.
#define IDC_NAME 200
#define IDC_ONCE 201
#define IDC_DAILY 202
#define IDC_WEEKLY 203
#define IDC_SOUND 204
#define IDC_SPEAK 205
#define IDC_TUNES 206
#define IDC_DEVICE 207
#define IDC_VOLUME 208
#define IDC_SNOOZE 209
