// Resource ids of the skinned-dialog tests.
#pragma once

// A dialog laid out like the main window's template (the four picture buttons only).
#define IDD_SKIN_TEST 9102
