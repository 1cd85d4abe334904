# The program as it ships: 32-bit Windows, built with mingw-w64. ctest runs its tests under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TARVO_MINGW_TRIPLE i686-w64-mingw32)
# Every x86 that runs Windows 7 has SSE2: the template matcher's vector path is built in, and float
# and double arithmetic uses SSE registers rather than the x87's wider ones, so the 32-bit program
# rounds as the 64-bit build its tests run.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
