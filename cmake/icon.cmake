# The game's icon, drawn by tools/make_icon from the player's standing figure in the sprite
# sheet: the PNG files a desktop looks for (installed into the hicolor theme) and the
# window's icon, which the game compiles in.
# The tool writes its PNG files with the platform's writer, as the screenshots are.
add_executable(make_icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp ${CMAKE_SOURCE_DIR}/tools/text_art.cpp
  ${CMAKE_SOURCE_DIR}/platform/capture/png_file.cpp)
target_link_libraries(make_icon PRIVATE PNG::PNG)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(
  OUTPUT ${ICON_DIR}/256x256/apps/bludiste.png ${GEN_DIR}/window_icon.h
  COMMAND make_icon ${CMAKE_SOURCE_DIR}/assets/sprites.txt ${ICON_DIR} ${GEN_DIR}/window_icon.h
  DEPENDS make_icon ${CMAKE_SOURCE_DIR}/assets/sprites.txt
  COMMENT "Drawing the game's icon"
  VERBATIM)
add_custom_target(icon ALL DEPENDS ${ICON_DIR}/256x256/apps/bludiste.png ${GEN_DIR}/window_icon.h)
