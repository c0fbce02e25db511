/* Numbers of the kernel tests' resource script (shared by the script and the tests). */
#define IDS_HELLO 1
#define IDS_LAST_IN_BLOCK 15
#define IDS_OTHER_BLOCK 0x1234
#define IDS_QUOTES 2
#define IDS_LONG 3
#define IDS_COPYRIGHT 4
#define IDS_RAW_LATIN1 5

#define IDM_OPEN 100
#define IDM_EXIT 101
#define IDM_BOLD 110
#define IDM_DEEP 120
#define IDM_HELP 130

#define IDD_ABOUT 200
#define IDC_NAME 201
#define IDC_LIST 202
#define IDC_CHECK 203
#define IDC_CUSTOM 204

#define IDR_DATA 300
#define IDR_CHIME 301
#define IDV_VERSION 1
