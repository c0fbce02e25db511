// Constants of the demo's child: its resource numbers and where it reports.
#pragma once

#define IDS_TITLE 1

#define CHILD_INI "ZQCHILD.INI"
#define CHILD_SECTION "Platform Child"
#define KEY_CMDLINE "CmdLine"
#define KEY_CMDSHOW "CmdShow"
