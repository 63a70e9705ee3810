# The default level set BLUDISTE.BLD, built from the level sources in assets/levels (one
# file a level, in the order of their names) and the signature of the message catalogue.
add_executable(make_levels ${CMAKE_SOURCE_DIR}/tools/make_levels.cpp
  ${CMAKE_SOURCE_DIR}/platform/codepage.cpp)
file(GLOB LEVEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/*.txt)
list(SORT LEVEL_SOURCES)
set(LEVEL_MESSAGES ${CMAKE_SOURCE_DIR}/texts/messages.txt)
add_custom_command(
  OUTPUT ${GAME_DIR}/BLUDISTE.BLD
  COMMAND make_levels ${LEVEL_MESSAGES} ${GAME_DIR}/BLUDISTE.BLD ${LEVEL_SOURCES}
  DEPENDS make_levels ${LEVEL_MESSAGES} ${LEVEL_SOURCES}
  COMMENT "Building the default level set"
  VERBATIM)
add_custom_target(level_set_data DEPENDS ${GAME_DIR}/BLUDISTE.BLD)
add_dependencies(game_data level_set_data)
list(APPEND GAME_DATA_FILES BLUDISTE.BLD)
