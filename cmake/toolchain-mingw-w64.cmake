# Shared by both Windows toolchain files, which set TAVRO_PROCESSOR first.
# Cross-compiles with the posix-thread mingw-w64 compilers (std::mutex needs them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TAVRO_PROCESSOR})
set(TAVRO_TRIPLE ${TAVRO_PROCESSOR}-w64-mingw32)

set(CMAKE_C_COMPILER ${TAVRO_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVRO_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVRO_TRIPLE}-windres)

# libpng and Google Benchmark for Windows are built from Debian's sources by tools/setup.sh into this cache.
set(TAVRO_DEPS_DIR "$ENV{HOME}/.cache/tavro-deps/${TAVRO_TRIPLE}" CACHE PATH "Windows libraries built by the set-up")
set(CMAKE_FIND_ROOT_PATH /usr/${TAVRO_TRIPLE} ${TAVRO_DEPS_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ZLIB_USE_STATIC_LIBS ON)
set(PNG_USE_STATIC_LIBS ON)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# No compiler runtime DLL may travel with the plug-in: link it all statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
