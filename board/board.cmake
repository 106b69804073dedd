# The reference board: its boot manager, its services and the images that the emulator runs.

file(MAKE_DIRECTORY ${GENERATED}/board)
compile_forms(${CMAKE_SOURCE_DIR}/board/forms/board.forms board::forms board_forms.h
              STRINGS ${CMAKE_SOURCE_DIR}/board/forms/strings
              SETUP_DATA ${GENERATED}/board/setup_data.bin)

if(VORN_VARIANT STREQUAL firmware)
  glob_sources(sources board/services)
  set(flash_service board/flash/board_flash.cc board/flash/flash_service.cc
                    board/flash/sealed_image.cc)
  add_image(BoardServices SOURCES ${sources} ${flash_service} USES graphics bearssl)
  add_image(FlashDriver SOURCES board/flash/flash_driver.cc ${flash_service} USES bearssl)

  # A key that is replaced changes the header; one that is missing is made with it.
  file(GLOB existing_key ${VORN_UPDATE_KEY})
  run_tool(update_key OUTPUT ${GENERATED}/board/update_key.h
           ARGS ${VORN_UPDATE_KEY} ${GENERATED}/board/update_key.h DEPENDS ${existing_key})
endif()

foreach(image logo small_logo large_screen_prompt)
  run_tool(build_logo OUTPUT ${GENERATED}/board/${image}.bmp
           ARGS board/art/${image}.svg ${GENERATED}/board/${image}.bmp
           DEPENDS ${CMAKE_SOURCE_DIR}/board/art/${image}.svg)
endforeach()

if(VORN_VARIANT STREQUAL firmware)
  include(board/machine.cmake)
endif()
