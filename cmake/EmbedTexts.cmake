# pp_embed_texts(<target> NAMESPACE <ns> FUNCTION <name> FILES <files...>)
# A static library with one function, std::string_view <ns>::<name>(std::string_view stem), that
# answers the text of the file with that stem (its name without folder and extension), or an empty
# view. The files are compiled in as they stand (UTF-8); declare the function in a header.
function(pp_embed_texts TARGET)
  cmake_parse_arguments(ARG "" "NAMESPACE;FUNCTION" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_texts.cpp)
  string(REPLACE ";" "|" files "${ARG_FILES}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAMESPACE=${ARG_NAMESPACE} -DFUNCTION=${ARG_FUNCTION}
            "-DFILES=${files}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedTextsScript.cmake
    DEPENDS ${ARG_FILES} ${PROJECT_SOURCE_DIR}/cmake/EmbedTextsScript.cmake
    VERBATIM)
  add_library(${TARGET} STATIC ${out})
  target_include_directories(${TARGET} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
