# The library's reference: HTML made by doxygen from the public headers' comments, built with
# everything else, and installed with the development package. A public name without a comment
# fails the build, so the reference cannot fall behind the headers.
find_program(ZOLT_DOXYGEN doxygen)
set(reference_default OFF)
if(ZOLT_DOXYGEN)
  set(reference_default ON)
endif()
option(ZOLT_BUILD_REFERENCE "Build the library's HTML reference (needs doxygen)" ${reference_default})
if(NOT ZOLT_BUILD_REFERENCE)
  return()
endif()
if(NOT ZOLT_DOXYGEN)
  message(FATAL_ERROR "ZOLT_BUILD_REFERENCE is on, but doxygen was not found")
endif()

set(ZOLT_REFERENCE_DIR ${CMAKE_CURRENT_BINARY_DIR}/reference)
set(ZOLT_REFERENCE_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/library.md)
list(TRANSFORM ZOLT_PUBLIC_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE reference_headers)
list(JOIN reference_headers " " ZOLT_REFERENCE_INPUT)
string(APPEND ZOLT_REFERENCE_INPUT " ${ZOLT_REFERENCE_MAINPAGE}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/Doxyfile.in ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile @ONLY)

add_custom_command(
  OUTPUT ${ZOLT_REFERENCE_DIR}/html/index.html
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZOLT_REFERENCE_DIR}
  COMMAND ${ZOLT_DOXYGEN} ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile
  DEPENDS ${reference_headers} ${ZOLT_REFERENCE_MAINPAGE} ${PROJECT_SOURCE_DIR}/cmake/Doxyfile.in
          ${PROJECT_SOURCE_DIR}/cmake/doc_comments.awk
  COMMENT "Making the library's reference from the public headers"
  VERBATIM)
add_custom_target(reference ALL DEPENDS ${ZOLT_REFERENCE_DIR}/html/index.html)
install(DIRECTORY ${ZOLT_REFERENCE_DIR}/html/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libzolt-dev/reference COMPONENT dev)
