# The font: assets/font.txt (text art) -> TextFont in the generated font_data.cpp.
add_executable(make_font ${CMAKE_SOURCE_DIR}/tools/make_font.cpp)
add_custom_command(
  OUTPUT ${GEN_DIR}/font_data.cpp
  COMMAND make_font ${CMAKE_SOURCE_DIR}/assets/font.txt ${GEN_DIR}/font_data.cpp
  DEPENDS make_font ${CMAKE_SOURCE_DIR}/assets/font.txt
  COMMENT "Building the font table from assets/font.txt")
target_sources(bludiste_system PRIVATE ${GEN_DIR}/font_data.cpp)
add_custom_target(font_table DEPENDS ${GEN_DIR}/font_data.cpp)
add_dependencies(game_data font_table)
