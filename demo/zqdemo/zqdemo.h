// Constants of the platform demo: resource numbers (shared with zqdemo.rc), its settings
// and the child it starts. Plain #defines only, so that the resource compiler can read it.
#pragma once

// String table
#define IDS_TITLE 1
#define IDS_MODULE_FILE 2
#define IDS_WINDOWS_DIR 3
#define IDS_RUN_COUNT 4
#define IDS_LAST_RUN 5
#define IDS_NOTE 6
#define IDS_VERSION 7
#define IDS_STARTING 8
#define IDS_STARTED 9
#define IDS_CHILD_CMDLINE 10
#define IDS_CHILD_CMDSHOW 11
#define IDS_DONE 12
#define IDS_ERR_STRING 20
#define IDS_ERR_MODULE 21
#define IDS_ERR_RESOURCE 22
#define IDS_ERR_SETTINGS 23
#define IDS_ERR_START 24
#define IDS_ERR_NO_REPORT 25

// Other resources
#define IDR_NOTE 1
#define IDR_VERSION 1
#define RT_DEMONOTE "DEMONOTE"

// Settings
#define DEMO_INI "ZQDEMO.INI"
#define DEMO_SECTION "Platform Demo"
#define KEY_RUN_COUNT "RunCount"
#define KEY_LAST_RUN "LastRun"

// The child and its report
#define CHILD_COMMAND "ZQCHILD.EXE hello from demo"
#define CHILD_INI "ZQCHILD.INI"
#define CHILD_SECTION "Platform Child"
#define KEY_CMDLINE "CmdLine"
#define KEY_CMDSHOW "CmdShow"
