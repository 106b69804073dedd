# The reference board: its boot manager, its services and the images that the emulator runs.

if(VORN_VARIANT STREQUAL firmware)
  glob_sources(sources board/services)
  add_image(BoardServices SOURCES ${sources} USES graphics bearssl)
endif()

foreach(image logo small_logo large_screen_prompt)
  run_tool(build_logo OUTPUT ${GENERATED}/board/${image}.bmp
           ARGS board/art/${image}.svg ${GENERATED}/board/${image}.bmp
           DEPENDS ${CMAKE_SOURCE_DIR}/board/art/${image}.svg)
endforeach()
