# The reference board: its boot manager, its services and the images that the emulator runs.

file(MAKE_DIRECTORY ${GENERATED}/board)
compile_forms(${CMAKE_SOURCE_DIR}/board/forms/board.forms board::forms board_forms.h
              STRINGS ${CMAKE_SOURCE_DIR}/board/forms/strings
              SETUP_DATA ${GENERATED}/board/setup_data.bin)

if(VORN_VARIANT STREQUAL firmware)
  glob_sources(sources board/services)
  add_image(BoardServices SOURCES ${sources} USES graphics bearssl)
endif()

foreach(image logo small_logo large_screen_prompt)
  run_tool(build_logo OUTPUT ${GENERATED}/board/${image}.bmp
           ARGS board/art/${image}.svg ${GENERATED}/board/${image}.bmp
           DEPENDS ${CMAKE_SOURCE_DIR}/board/art/${image}.svg)
endforeach()

if(VORN_VARIANT STREQUAL firmware)
  include(board/machine.cmake)
endif()
