# Windows 32-bit.
set(TAVRO_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64.cmake)

# SSE2 arithmetic, so doubles and floats round exactly as on x86-64 (no 80-bit x87 intermediates).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
