# What `cmake --install` puts under the prefix, which the two Debian packages of debian/ split
# between them: `drizel` (component program, the default of every install rule: the program
# and bgf in bin/, the program's files and glyph sets in share/drizel/, the screensaver's
# settings file, the man pages, the README and the licence) and `libzolt-dev` (component dev:
# the library for other programs, its public headers, static libraries and CMake package, a
# font for their text and the example program's sources).

# The headers a program on the library includes. Everything else (the blit kernels and
# lanes, the pixel rules, the archive format, the read-only file layer, the platform's own
# helpers, the headless back end's reset) stays in the build.
set(ZOLT_PUBLIC_HEADERS
  zolt.h
  core/dialogs.h core/end_run.h core/image.h core/io_error.h core/log.h core/memory.h
  core/pointer_state.h core/rgb565.h core/startup.h core/strings.h core/version.h
  display/frame_timer.h display/keys.h display/present.h display/window.h
  draw/line_walk.h draw/lines.h draw/pixels.h draw/shapes.h draw/spans.h
  files/bigfile.h files/io_messages.h files/load_file.h files/search_path.h
  images/colour_ops.h images/glyph_source.h images/pcx.h images/pcx_writer.h images/pointer.h
  images/scale_rotate.h images/sprite_blits.h images/sprite_file.h
  platform/executable_folder.h platform/exit_codes.h platform/message_box.h platform/os.h
  platform/overlay.h platform/window.h platform/window_handle.h platform/headless/script.h
  text/font.h text/text_drawing.h text/text_settings.h)
foreach(header IN LISTS ZOLT_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${ZOLT_INCLUDE_INSTALL_DIR}/${folder} COMPONENT dev)
endforeach()

set(ZOLT_INSTALL_TARGETS zolt zolt_platform zolt_headless)
if(ZOLT_BUILD_SDL)
  list(APPEND ZOLT_INSTALL_TARGETS zolt_sdl)
endif()
install(TARGETS ${ZOLT_INSTALL_TARGETS} EXPORT zoltTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(EXPORT zoltTargets NAMESPACE zolt:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zolt
        COMPONENT dev)
include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/zoltConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/zoltConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zolt)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zoltConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zoltConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/zoltConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zolt COMPONENT dev)

# A font for a program's text (a program loads it by its path: the library has no data folder
# of its own), and the example program's sources, which build on the installed package as they
# are (examples/CMakeLists.txt).
install(FILES assets/Fonts.fnt DESTINATION ${CMAKE_INSTALL_DATADIR}/zolt COMPONENT dev)
install(FILES examples/CMakeLists.txt examples/draw_example.cpp
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libzolt-dev/examples COMPONENT dev)

# The programs, the rain's files where the program's search path finds them beside bin/, the
# sources of the glyph sets beside their sheets (examples of the text form), the
# screensaver's settings file and the locker's saver module where each looks for them, the man
# pages, the README and the licence.
if(ZOLT_BUILD_SDL)
  install(TARGETS drizel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS bgf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES assets/letters4.pcx assets/Fonts.fnt assets/Arrow.spr
        DESTINATION ${CMAKE_INSTALL_DATADIR}/drizel)
foreach(set IN LISTS DRIZEL_GLYPH_SETS)
  install(FILES assets/src/glyphs/${set}.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/drizel/glyphs)
endforeach()
install(FILES xscreensaver/drizel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# xsecurelock looks for a saver module named without a folder in libexec/xsecurelock/; the
# module runs the program installed with it by its full path, known once the install's prefix
# is (cmake --install --prefix gives it then).
install(CODE "
  set(saver_program \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/drizel\")
  configure_file(\"${PROJECT_SOURCE_DIR}/xsecurelock/saver_drizel.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/saver_drizel\" @ONLY)")
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/saver_drizel
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xsecurelock)

# Man pages go in compressed, as Debian has them; gzip -n keeps the files the same from build
# to build.
set(ZOLT_PACKAGE_DOCS ${CMAKE_CURRENT_BINARY_DIR}/package-docs)
set(ZOLT_COMPRESSED_DOCS)
foreach(source IN ITEMS man/drizel.1 man/bgf.1)
  get_filename_component(name ${source} NAME)
  set(compressed ${ZOLT_PACKAGE_DOCS}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOLT_PACKAGE_DOCS}
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
  list(APPEND ZOLT_COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(package_docs ALL DEPENDS ${ZOLT_COMPRESSED_DOCS})
# Every build that installs builds bgf, so the compressed files are there for the install.
add_dependencies(bgf package_docs)
install(FILES ${ZOLT_PACKAGE_DOCS}/drizel.1.gz ${ZOLT_PACKAGE_DOCS}/bgf.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drizel)
include(cmake/reference.cmake)
