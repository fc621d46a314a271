# The rain's named glyph sets: every source in assets/src/glyphs/ becomes a sheet
# share/drizel/glyphs/NAME.pcx in the build tree, made by make-assets at build time, where the
# program built here finds it beside its own folder, and is installed to the same place under
# the prefix.
set(DRIZEL_GLYPH_SET_DIR ${CMAKE_BINARY_DIR}/share/drizel/glyphs)
set(DRIZEL_GLYPH_SHEETS)
foreach(set IN LISTS DRIZEL_GLYPH_SETS)
  set(source ${PROJECT_SOURCE_DIR}/assets/src/glyphs/${set}.txt)
  set(sheet ${DRIZEL_GLYPH_SET_DIR}/${set}.pcx)
  add_custom_command(OUTPUT ${sheet}
    COMMAND make-assets --glyph-set ${source} ${sheet}
    DEPENDS make-assets ${source}
    COMMENT "Building the glyph set ${set}"
    VERBATIM)
  list(APPEND DRIZEL_GLYPH_SHEETS ${sheet})
endforeach()
add_custom_target(glyph_sets ALL DEPENDS ${DRIZEL_GLYPH_SHEETS})
if(TARGET drizel)
  add_dependencies(drizel glyph_sets)
  if(EMSCRIPTEN)
    # The page packs the sheets: it is made again when they change.
    set_property(TARGET drizel APPEND PROPERTY LINK_DEPENDS ${DRIZEL_GLYPH_SHEETS})
  endif()
endif()
install(FILES ${DRIZEL_GLYPH_SHEETS} DESTINATION ${CMAKE_INSTALL_DATADIR}/drizel/glyphs)
