# The same sources for 64-bit Windows. Used to run the Windows tests under 64-bit Wine on hosts whose
# kernel refuses 32-bit programs (and with them 32-bit Wine).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TARVO_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
