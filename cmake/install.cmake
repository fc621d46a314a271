# What `cmake --install` puts under the prefix, and the Debian package that holds the same:
# the program and bgf in bin/, the program's files in share/drizel/, the man pages, the
# README, and the library for other programs (public headers, static libraries, a CMake
# package).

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
  install(FILES ${header} DESTINATION ${ZOLT_INCLUDE_INSTALL_DIR}/${folder})
endforeach()

set(ZOLT_INSTALL_TARGETS zolt zolt_platform zolt_headless)
if(ZOLT_BUILD_SDL)
  list(APPEND ZOLT_INSTALL_TARGETS zolt_sdl)
endif()
install(TARGETS ${ZOLT_INSTALL_TARGETS} EXPORT zoltTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT zoltTargets NAMESPACE zolt:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zolt)
include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/zoltConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/zoltConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zolt)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zoltConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zoltConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/zoltConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zolt)

# The programs, the rain's files where the program's search path finds them beside bin/, the
# man pages and the README.
if(ZOLT_BUILD_SDL)
  install(TARGETS drizel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS bgf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES assets/letters4.pcx assets/Fonts.fnt assets/Arrow.spr
        DESTINATION ${CMAKE_INSTALL_DATADIR}/drizel)
install(FILES man/drizel.1 man/bgf.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drizel)

# cpack -G DEB: one package with all of the above under /usr. Its run-time dependencies (SDL2,
# X11, the C and C++ run-time) are read off the installed program by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME drizel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "drizel developers <drizel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-glyph rain, with the zolt 16-bit graphics library")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Programs built on the SDL back end link SDL2 and X11 themselves.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libsdl2-dev, libx11-dev, cmake, g++")
set(CPACK_GENERATOR DEB)
include(CPack)
