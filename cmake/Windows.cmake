# What a Windows build (MinGW-w64, see the toolchain files) adds: the oldest Windows the system calls
# need (7 SP1: the loader's search flags, sockets that are not inherited) and the GCC run time.
#
# Every module carries the C++ library and the thread library of GCC inside it, so a host needs no
# MinGW DLLs of a particular build. 64-bit Windows unwinds exceptions through the system's own tables,
# so the exception run time is static too. 32-bit MinGW unwinds with DWARF tables that each copy of the
# exception run time knows only for the modules registered with it; an exception that passes from the
# plug-in through libppos (a window procedure called from a modal loop) needs one shared copy, so the
# 32-bit build links libgcc_s_dw2-1.dll (and the libwinpthread-1.dll it needs) and puts both beside
# the other DLLs.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_link_options(-static)
else()
  add_link_options(-static-libstdc++)
  foreach(dll IN ITEMS libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "the 32-bit GCC run time ${dll} is not where the compiler says")
    endif()
    file(COPY ${path} DESTINATION ${CMAKE_BINARY_DIR})
  endforeach()
endif()
