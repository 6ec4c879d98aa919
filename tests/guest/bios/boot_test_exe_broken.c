/* The broken demo: TEST.EXE with its formatted-output check expecting another
   text, so that the screen shows FAIL and that check's name. */
#define DEMO_BROKEN 1
#include "boot_test_exe.c"
