/* Numbers of rcprog's resources, shared by its script, its code and the tests. */
#define IDS_RCPROG_TITLE 1
#define IDS_RCPROG_GREETING 17
#define IDM_RCPROG_QUIT 100
