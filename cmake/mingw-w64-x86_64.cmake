# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model, so
# std::thread and friends work). Tests run through Wine: ctest and
# gtest_discover_tests call CMAKE_CROSSCOMPILING_EMULATOR for every .exe.
#
#   cmake -S . -B build-win -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DGTest_DIR=<gtest prefix>/lib/cmake/GTest
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RODER_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RODER_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RODER_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RODER_MINGW_TRIPLET}-windres)

# One self-contained .exe: no libstdc++/libgcc/winpthread DLLs to put beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Look for libraries and headers in the target's sysroot only, for build tools on
# the host. Packages only in the sysroot too: pass GTest_DIR (or Qt6_DIR) explicitly
# for anything installed elsewhere.
set(CMAKE_FIND_ROOT_PATH /usr/${RODER_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(RODER_WINE NAMES wine wine64 PATHS /usr/lib/wine)
if(RODER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RODER_WINE})
endif()
