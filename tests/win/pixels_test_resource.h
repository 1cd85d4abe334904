// Resource numbers of the Windows pixel tests.
#pragma once

#define IDB_TEST_ANCHOR 901
