# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler, the one
# with POSIX threads (std::thread needs them):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# scripts/deps.sh --windows installs the compiler.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwTriple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingwTriple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingwTriple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingwTriple}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingwTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Libraries of the target kept elsewhere (scripts/windows.sh passes the
# unpacked SDK's and its own folder of header-only libraries): searched as
# part of the target's root, and pkg-config reads only their .pc files.
# Set here, not in the environment of the first configure, so that CMake's
# own re-runs see the same.
if(SELRECT_TARGET_PREFIXES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SELRECT_TARGET_PREFIXES})
  set(pkgConfigFolders "")
  foreach(prefix IN LISTS SELRECT_TARGET_PREFIXES)
    list(APPEND pkgConfigFolders ${prefix}/lib/pkgconfig)
  endforeach()
  string(REPLACE ";" ":" pkgConfigFolders "${pkgConfigFolders}")
  set(ENV{PKG_CONFIG_LIBDIR} "${pkgConfigFolders}")
  set(PKG_CONFIG_ARGN --define-prefix CACHE STRING "")
endif()
