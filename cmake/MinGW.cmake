# The part the two MinGW-w64 toolchain files share; PP_MINGW_TRIPLET names the target.
# The posix thread model is the one whose C++ library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${PP_MINGW_TRIPLET})
set(CMAKE_C_COMPILER ${PP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PP_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${PP_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
