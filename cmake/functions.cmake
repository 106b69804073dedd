# The few kinds of thing that this project builds.

set(GENERATED ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${GENERATED})

# Headers that tools write. Everything is compiled after them.
add_custom_target(generated_headers)

function(glob_sources result folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cc)
  set(${result} ${files} PARENT_SCOPE)
endfunction()

# run_tool(<tool> OUTPUT <file>... [ARGS <argument>...] [DEPENDS <file>...])
# Runs tools/<tool>.py in the source folder. A header among the outputs is made before any compile.
function(run_tool tool)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "OUTPUT;ARGS;DEPENDS")
  list(GET arg_OUTPUT 0 first)
  file(RELATIVE_PATH shown ${CMAKE_BINARY_DIR} ${first})
  add_custom_command(
    OUTPUT ${arg_OUTPUT}
    COMMAND /usr/bin/python3 tools/${tool}.py ${arg_ARGS}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/${tool}.py ${arg_DEPENDS}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Making ${shown}"
    VERBATIM)
  list(FILTER arg_OUTPUT INCLUDE REGEX "\\.(h|inc)$")
  target_sources(generated_headers PRIVATE ${arg_OUTPUT})
endfunction()

# compile_forms(<source> <namespace> <header> [STRINGS <folder>] [SETUP_DATA <file>])
# Makes generated/<header> from a forms source and the files beside it that it includes.
function(compile_forms source namespace header)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "STRINGS;SETUP_DATA" "")
  get_filename_component(folder ${source} DIRECTORY)
  file(GLOB inputs CONFIGURE_DEPENDS ${folder}/*.forms ${CMAKE_SOURCE_DIR}/tools/forms/*.py)
  set(options --namespace ${namespace} --header ${GENERATED}/${header})
  if(arg_STRINGS)
    file(GLOB texts CONFIGURE_DEPENDS ${arg_STRINGS}/*.txt)
    list(APPEND options --strings ${arg_STRINGS})
  endif()
  if(arg_SETUP_DATA)
    list(APPEND options --setup-data ${arg_SETUP_DATA})
  endif()
  run_tool(compile_forms OUTPUT ${GENERATED}/${header} ${arg_SETUP_DATA} ARGS ${source} ${options}
           DEPENDS ${inputs} ${texts} ${CMAKE_SOURCE_DIR}/tools/strings.py)
endfunction()

# add_layer(<folder> [USES <target>...] [EXCLUDE <sub-folder>])
function(add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "USES")
  glob_sources(sources ${name})
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
  endif()
  file(CONFIGURE OUTPUT ${GENERATED}/empty.cc CONTENT "")
  add_library(${name} STATIC ${sources} ${GENERATED}/empty.cc)
  add_dependencies(${name} generated_headers)
  target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()

# add_image(<name> [APPLICATION] [OPTIONAL] SOURCES <file>... [USES <target>...])
# Links <name>.efi, a boot-service driver unless APPLICATION is given. <name>.debug has the symbols.
function(add_image name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "APPLICATION;OPTIONAL" "" "SOURCES;USES")
  set(subsystem 11)
  if(arg_APPLICATION)
    set(subsystem 10)
  endif()
  add_executable(${name}_linked EXCLUDE_FROM_ALL ${arg_SOURCES} $<TARGET_OBJECTS:runtime>)
  set_target_properties(${name}_linked PROPERTIES OUTPUT_NAME ${name} SUFFIX .debug)
  add_dependencies(${name}_linked generated_headers)
  # The standard library's archive only lends the insides of its containers.
  target_link_libraries(${name}_linked PRIVATE ${arg_USES} platform stdc++ gcc)
  target_link_options(
    ${name}_linked PRIVATE -nostdlib -shared -static
    LINKER:--subsystem,${subsystem},--entry,ImageEntry,--image-base,0,--gc-sections
    LINKER:--exclude-all-symbols,--disable-auto-import,--disable-runtime-pseudo-reloc
    LINKER:--no-insert-timestamp,--enable-reloc-section,--nxcompat)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${name}.efi
    COMMAND ${CMAKE_STRIP} -o ${name}.efi ${name}.debug
    DEPENDS ${name}_linked
    COMMENT "Making ${name}.efi")
  if(NOT arg_OPTIONAL)
    set(all ALL)
  endif()
  add_custom_target(${name} ${all} DEPENDS ${CMAKE_BINARY_DIR}/${name}.efi)
endfunction()

# setting(<NAME> <TEXT|ASCII|type> <default> <meaning>)
# -DVORN_<NAME>=value overrides the default. The code sees it as settings::kName.
function(setting name type default meaning)
  if(NOT DEFINED VORN_${name})
    set(VORN_${name} "${default}")
    set(VORN_${name} "${default}" PARENT_SCOPE)
  endif()
  set(constant k)
  string(REPLACE _ ";" words ${name})
  foreach(word ${words})
    string(SUBSTRING ${word} 0 1 head)
    string(SUBSTRING ${word} 1 -1 tail)
    string(TOLOWER "${tail}" tail)
    string(APPEND constant ${head}${tail})
  endforeach()
  if(type STREQUAL TEXT)
    set(definition "char16_t ${constant}[] = u\"${VORN_${name}}\"")
  elseif(type STREQUAL ASCII)
    set(definition "char ${constant}[] = \"${VORN_${name}}\"")
  else()
    set(definition "${type} ${constant} = ${VORN_${name}}")
  endif()
  set(SETTINGS "${SETTINGS}// ${meaning}\ninline constexpr ${definition};\n" PARENT_SCOPE)
endfunction()

function(write_settings_header)
  file(CONFIGURE OUTPUT ${GENERATED}/settings.h @ONLY CONTENT
"// Written from settings.cmake.
#pragma once

#include <cstddef>
#include <cstdint>

namespace settings {
@SETTINGS@}
")
endfunction()
