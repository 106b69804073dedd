# The reference board: its boot manager, its services and the images that the emulator runs.

if(VORN_VARIANT STREQUAL firmware)
  glob_sources(sources board/services)
  add_image(BoardServices SOURCES ${sources} USES graphics bearssl)
endif()
