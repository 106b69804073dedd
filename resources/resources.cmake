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
