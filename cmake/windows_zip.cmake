# The release archive of the Windows build, drizel-windows-VERSION.zip in the build folder:
# the screensaver, the program, the archive tool, the README and the licence, side by side.
#
#   cmake --build --preset windows --target windows_zip
set(ZOLT_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/drizel-windows-${PROJECT_VERSION}.zip)
set(zip_folder ${CMAKE_BINARY_DIR}/windows-zip)
set(zip_documents ${PROJECT_SOURCE_DIR}/README.md)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  list(APPEND zip_documents ${PROJECT_SOURCE_DIR}/LICENSE)
endif()
set(zip_names drizel.scr drizel.exe bgf.exe)
foreach(document IN LISTS zip_documents)
  get_filename_component(name ${document} NAME)
  list(APPEND zip_names ${name})
endforeach()
add_custom_command(OUTPUT ${ZOLT_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:drizel_scr> $<TARGET_FILE:drizel>
          $<TARGET_FILE:bgf> ${zip_documents} ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_folder} ${CMAKE_COMMAND} -E tar cf ${ZOLT_WINDOWS_ZIP}
          --format=zip -- ${zip_names}
  DEPENDS drizel_scr drizel bgf ${zip_documents}
  COMMENT "Packing drizel-windows-${PROJECT_VERSION}.zip"
  VERBATIM)
add_custom_target(windows_zip DEPENDS ${ZOLT_WINDOWS_ZIP})
