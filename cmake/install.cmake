# What `cmake --install` puts under the prefix, and the two Debian packages that hold the
# same: `drizel` (component program, the default of every install rule: the program and bgf
# in bin/, the program's files and glyph sets in share/drizel/, the screensaver's settings
# file, the man pages, the README) and `libzolt-dev` (component dev: the library for other
# programs, its public headers, static libraries and CMake package).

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

# The programs, the rain's files where the program's search path finds them beside bin/, the
# sources of the glyph sets beside their sheets (examples of the text form), the
# screensaver's settings file in its own folder, the man pages, and per package the README,
# the copyright and the changelog that Debian's tools look for.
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

# Man pages and the changelog go in compressed, as Debian has them; gzip -n keeps the files
# the same from build to build.
set(ZOLT_PACKAGE_DOCS ${CMAKE_CURRENT_BINARY_DIR}/package-docs)
configure_file(cmake/changelog.in ${ZOLT_PACKAGE_DOCS}/changelog @ONLY)
set(ZOLT_COMPRESSED_DOCS)
foreach(source IN ITEMS man/drizel.1 man/bgf.1 ${ZOLT_PACKAGE_DOCS}/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${ZOLT_PACKAGE_DOCS}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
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
install(FILES README.md LICENSE cmake/copyright ${ZOLT_PACKAGE_DOCS}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drizel)
install(FILES cmake/copyright ${ZOLT_PACKAGE_DOCS}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libzolt-dev COMPONENT dev)

# cpack -G DEB: the two packages, under /usr, programs stripped. The program's run-time
# dependencies (SDL2, X11, the C and C++ run-time) are read off it by dpkg-shlibdeps; the
# development package needs what programs on the SDL back end link.
set(CPACK_PACKAGE_NAME drizel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "drizel developers <drizel@users.noreply.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME drizel)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "falling-glyph rain for X, also as a screensaver
Columns of glyphs slide down a window, the whole screen or a screensaver's
window, each at its own speed and every cell with its own shade, so that each
column breaks into runs that brighten upwards from a dark cell. Frames are
drawn as 16-bit pictures and scaled to the window.

The package holds the program, the archive tool bgf, the program's glyph
sheet, font and pointer, its glyph sets, and its settings file for
xscreensaver.")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "xscreensaver")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libzolt-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsdl2-dev, libx11-dev, libxext-dev, libxrender-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "cmake, g++")
set(CPACK_DEBIAN_DEV_DESCRIPTION "small 16-bit graphics library (development files)
zolt draws into 16-bit RGB565 images: counted memory, a log and message
boxes, an archive reader, PCX pictures, sprites and blits, colour operations,
scaling and rotation, bitmap fonts and text, lines and shapes, a frame timer,
and a window with a scaled frame on SDL2.

This package holds the public headers, the static libraries (the library, a
headless back end for tests and tools, and the SDL2 back end) and the CMake
package (find_package(zolt)).")
set(CPACK_GENERATOR DEB)
include(CPack)
include(cmake/reference.cmake)
