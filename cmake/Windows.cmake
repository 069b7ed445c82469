# What a Windows build (MinGW-w64, see the toolchain files) adds: the oldest Windows the system calls
# need (7 SP1: the loader's search flags, sockets that are not inherited) and the GCC run time.
#
# Every module carries GCC's C++ library inside it. 64-bit Windows unwinds exceptions through the
# system's own tables, so there the exception and thread run times are static too and a host needs no
# MinGW DLL at all. 32-bit MinGW unwinds with DWARF tables that each copy of the exception run time
# knows only for the modules registered with it; an exception that passes from the plug-in through
# libppos (a window procedure called from a modal loop) needs one shared copy, so the 32-bit build
# links libgcc_s_dw2-1.dll and the thread library it needs, libwinpthread-1.dll (which the modules then
# share too), and puts both beside the other DLLs.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)

# pp_windows_exports(<target>): the module exports what the definition file beside it names,
# exports_win32.def or exports_win64.def, and nothing else. 32-bit Windows decorates stdcall names
# (PT_Initialize@20), so its file maps the plain names onto them.
function(pp_windows_exports target)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/exports_win32.def)
  else()
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/exports_win64.def)
  endif()
endfunction()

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
