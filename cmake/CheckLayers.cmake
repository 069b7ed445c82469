# Holds every `#include "..."` of the product's folders against the direction of use: a folder may
# include itself and the folders listed after it, never a folder above it. A layer may also be one
# file (a program's main), held to its own entry instead of its folder's.
# Run: cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake   (fails with one line per wrong include)
# tests/, bench/, fuzz/ and tools/ may use anything and are not checked.

cmake_minimum_required(VERSION 3.25)

# layer | the layers it may include besides itself
set(kLayers
  "include|"
  "platform/rtl|"
  "platform/os|platform/rtl include"
  "platform/toolkit|platform/os platform/rtl resources include"
  "platform/htmdraw|platform/os platform/rtl include"
  "platform/logclient|platform/os platform/rtl include"
  "support|platform/toolkit platform/logclient platform/htmdraw platform/os platform/rtl include"
  "resources|"
  "hostlink|support platform/os platform/rtl include"
  "dialogs|support platform/toolkit platform/os platform/rtl resources include"
  "blank|dialogs hostlink support platform/os platform/rtl include"
  "windows|blank dialogs hostlink support platform/toolkit platform/htmdraw platform/os platform/rtl resources include"
  "plugin|windows blank dialogs hostlink support platform/toolkit platform/htmdraw platform/os platform/rtl resources include"
  "host/store|platform/rtl include"
  "host/model|host/store platform/os platform/rtl include"
  "host/app|host/model host/store platform/os platform/rtl include"
  "host/console|host/app host/model host/store platform/os platform/rtl include"
  # pp-host's main: the commands of host/app and the console above them.
  "host/app/main.cpp|host/console host/app host/model host/store platform/os platform/rtl include"
)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()

# The layer an include path names: "pt_pp/..." is the C interface in include/; platform/ and host/
# are a layer a sub-folder.
function(layer_of path out)
  string(REGEX MATCH "^[^/]+" first "${path}")
  if(first STREQUAL "pt_pp")
    set(${out} "include" PARENT_SCOPE)
  elseif(first STREQUAL "platform" OR first STREQUAL "host")
    string(REGEX MATCH "^[^/]+/[^/]+" layer "${path}")
    set(${out} "${layer}" PARENT_SCOPE)
  else()
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()

set(known "")
foreach(entry IN LISTS kLayers)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 layer)
  list(APPEND known "${layer}")
endforeach()

set(failures 0)
foreach(entry IN LISTS kLayers)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} layer)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${entry}" ${start} -1 uses)
  separate_arguments(allowed UNIX_COMMAND "${uses}")
  list(APPEND allowed "${layer}")
  if(IS_DIRECTORY "${ROOT}/${layer}")
    file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${ROOT}"
         "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.c" "${ROOT}/${layer}/*.cpp")
    list(REMOVE_ITEM sources ${known})  # files that are layers of their own
  elseif(EXISTS "${ROOT}/${layer}")
    set(sources "${layer}")
  else()
    set(sources "")
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" path "${line}")
      if(NOT path MATCHES "/")
        continue()  # a file beside the includer
      endif()
      layer_of("${path}" target)
      if(NOT target IN_LIST allowed)
        if(target IN_LIST known)
          message("${source}: includes \"${path}\": ${layer} may not use ${target}")
        else()
          message("${source}: includes \"${path}\": ${target} is no layer of the product")
        endif()
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) against the direction of use")
endif()
