# The program's texts: texts/*.txt become the scrambled tables of texts_data.cpp with the
# names of text_names.h, the read-me becomes the third required data file CTIMNE.TXT, and
# the host side's texts (texts/host.txt) the constants of host_texts.h.
add_executable(make_texts ${CMAKE_SOURCE_DIR}/tools/make_texts.cpp
  ${CMAKE_SOURCE_DIR}/platform/pc/codepage.cpp)
set(TEXT_SOURCES
  ${CMAKE_SOURCE_DIR}/texts/messages.txt ${CMAKE_SOURCE_DIR}/texts/dialogs.txt
  ${CMAKE_SOURCE_DIR}/texts/exit_notices.txt ${CMAKE_SOURCE_DIR}/texts/banner.txt
  ${CMAKE_SOURCE_DIR}/texts/notice.txt ${CMAKE_SOURCE_DIR}/texts/readme.txt
  ${CMAKE_SOURCE_DIR}/texts/host.txt)
add_custom_command(
  OUTPUT ${GEN_DIR}/texts_data.cpp ${GEN_DIR}/text_names.h ${GAME_DIR}/CTIMNE.TXT
         ${GEN_DIR}/host_texts.h
  COMMAND make_texts ${CMAKE_SOURCE_DIR}/texts ${GEN_DIR}/texts_data.cpp ${GEN_DIR}/text_names.h
          ${GAME_DIR}/CTIMNE.TXT ${GEN_DIR}/host_texts.h
  DEPENDS make_texts ${TEXT_SOURCES}
  COMMENT "Building the text tables"
  VERBATIM)
add_custom_target(texts_data DEPENDS ${GEN_DIR}/texts_data.cpp ${GEN_DIR}/text_names.h ${GAME_DIR}/CTIMNE.TXT
  ${GEN_DIR}/host_texts.h)
add_dependencies(game_data texts_data)
target_sources(bludiste_system PRIVATE ${GEN_DIR}/texts_data.cpp)
add_dependencies(bludiste_system texts_data)
add_dependencies(bludiste_platform texts_data)
list(APPEND GAME_DATA_FILES CTIMNE.TXT)
