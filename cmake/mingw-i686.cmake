# The program as it ships: 32-bit Windows, built with mingw-w64. ctest runs its tests under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TARVO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
