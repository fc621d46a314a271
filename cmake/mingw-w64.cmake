# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the POSIX thread model, for
# std::thread) and the libraries Debian builds for them under /usr/x86_64-w64-mingw32.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZOLT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZOLT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOLT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZOLT_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZOLT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program is one file: the compiler's own run-time libraries and the thread library are
# linked in, so no DLL has to travel beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# zlib's static library, not its import library: no zlib1.dll beside the tools.
set(ZLIB_USE_STATIC_LIBS ON)
# GCC 12 warns of overlapping copies and of uninitialised members inside std::string that only
# this build's inlining makes up (GCC bugs 105329 and 107138); the Linux build of the same
# sources keeps both warnings.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict -Wno-maybe-uninitialized")
# The release programs without their symbol tables: a quarter of their size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
