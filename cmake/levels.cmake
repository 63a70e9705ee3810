# The default level set BLUDISTE.BLD, built from the level sources in assets/levels (one
# file a level, in the order of their names) with the header the program's own records
# code makes from its texts.
add_executable(make_levels ${CMAKE_SOURCE_DIR}/tools/make_levels.cpp
  $<TARGET_OBJECTS:bludiste_level_map> ${CMAKE_SOURCE_DIR}/records/level_records.cpp
  ${CMAKE_SOURCE_DIR}/base/texts.cpp ${CMAKE_SOURCE_DIR}/base/strings.cpp ${GEN_DIR}/texts_data.cpp)
add_dependencies(make_levels texts_data)
file(GLOB LEVEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/*.txt)
list(SORT LEVEL_SOURCES)
add_custom_command(
  OUTPUT ${GAME_DIR}/BLUDISTE.BLD
  COMMAND make_levels ${GAME_DIR}/BLUDISTE.BLD ${LEVEL_SOURCES}
  DEPENDS make_levels ${LEVEL_SOURCES}
  COMMENT "Building the default level set"
  VERBATIM)
add_custom_target(level_set_data DEPENDS ${GAME_DIR}/BLUDISTE.BLD)
add_dependencies(game_data level_set_data)
list(APPEND GAME_DATA_FILES BLUDISTE.BLD)
