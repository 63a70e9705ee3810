# The picture library OBRAZKY.OBR, built from the sprite sheet and the pictures' text art.
add_executable(make_pictures ${CMAKE_SOURCE_DIR}/tools/make_pictures.cpp $<TARGET_OBJECTS:bludiste_text_art>)
file(GLOB PICTURE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/*.txt)
list(SORT PICTURE_SOURCES)
add_custom_command(
  OUTPUT ${GAME_DIR}/OBRAZKY.OBR
  COMMAND make_pictures ${GAME_DIR}/OBRAZKY.OBR ${CMAKE_SOURCE_DIR}/assets/sprites.txt
          ${PICTURE_SOURCES}
  DEPENDS make_pictures ${CMAKE_SOURCE_DIR}/assets/sprites.txt ${PICTURE_SOURCES}
  COMMENT "Building the picture library OBRAZKY.OBR"
  VERBATIM)
add_custom_target(picture_library DEPENDS ${GAME_DIR}/OBRAZKY.OBR)
add_dependencies(game_data picture_library)
list(APPEND GAME_DATA_FILES OBRAZKY.OBR)
