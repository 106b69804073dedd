# The driver's strings, fonts and artwork.

file(GLOB DRIVER_STRINGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/strings/*.txt)
run_tool(strings
         OUTPUT ${GENERATED}/strings.hii ${GENERATED}/strings.h
         ARGS resources/strings --package ${GENERATED}/strings.hii --header ${GENERATED}/strings.h
         DEPENDS ${DRIVER_STRINGS})

if(VORN_VARIANT STREQUAL firmware)
  # The firmware installs a resource of type HII on the image handle as its package list.
  set(STRING_RESOURCE ${GENERATED}/strings.obj)
  file(CONFIGURE OUTPUT ${GENERATED}/strings.rc CONTENT "1 HII \"strings.hii\"\n")
  add_custom_command(OUTPUT ${STRING_RESOURCE}
                     COMMAND x86_64-w64-mingw32-windres --preprocessor=cat strings.rc strings.obj
                     DEPENDS ${GENERATED}/strings.hii
                     WORKING_DIRECTORY ${GENERATED})
endif()

file(GLOB ART_LISTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/art/*.txt)
file(GLOB_RECURSE ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/art/*.svg)
run_tool(build_images OUTPUT ${GENERATED}/images.h
         ARGS header ${GENERATED}/images.h ${ART_LISTS} DEPENDS ${ART_LISTS})
run_tool(build_images OUTPUT ${GENERATED}/art/images.pkg ${GENERATED}/art/volume.txt
         ARGS images ${GENERATED}/art ${ART_LISTS} DEPENDS ${ART_LISTS} ${ART_SOURCES})

run_tool(build_fonts OUTPUT ${GENERATED}/built_in_font.inc
         ARGS font regular ${GENERATED}/built_in_font.inc)

# The text fonts hold every character of the driver's strings and the board's.
file(GLOB_RECURSE BOARD_STRINGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/board/*.txt)
set(FONTS ${GENERATED}/fonts)
file(MAKE_DIRECTORY ${FONTS})
run_tool(build_fonts OUTPUT ${FONTS}/characters.txt
         ARGS characters ${FONTS}/characters.txt ${DRIVER_STRINGS} ${BOARD_STRINGS}
         DEPENDS ${DRIVER_STRINGS} ${BOARD_STRINGS})
foreach(style regular medium)
  run_tool(build_fonts OUTPUT ${FONTS}/${style}.ttf
           ARGS font ${style} ${FONTS}/${style}.ttf ${FONTS}/characters.txt
           DEPENDS ${FONTS}/characters.txt)
endforeach()
# For large figures only.
run_tool(build_fonts OUTPUT ${FONTS}/light.ttf ARGS font light ${FONTS}/light.ttf)

add_custom_target(fonts_and_art DEPENDS ${GENERATED}/art/images.pkg
                  ${FONTS}/regular.ttf ${FONTS}/medium.ttf ${FONTS}/light.ttf)
