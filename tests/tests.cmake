# A test's own forms: <name>.forms becomes generated/<name>_forms.h, in namespace <name>_forms.
file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.forms)
foreach(source ${sources})
  get_filename_component(name ${source} NAME_WE)
  compile_forms(${source} ${name}_forms ${name}_forms.h)
endforeach()

if(VORN_VARIANT STREQUAL firmware)
  # Images that only a system test puts on the machine: one source file each.
  add_custom_target(system_tests)
  file(GLOB images CONFIGURE_DEPENDS tests/system/drivers/*.cc tests/system/applications/*.cc)
  foreach(source ${images})
    get_filename_component(name ${source} NAME_WE)
    set(kind "")
    if(source MATCHES /applications/)
      set(kind APPLICATION)
    endif()
    add_image(${name} ${kind} OPTIONAL SOURCES ${source} USES update)
    add_dependencies(system_tests ${name})
  endforeach()

  # And those of the benchmarks.
  add_image(meter OPTIONAL SOURCES tests/bench/meter.cc)
  add_image(long_forms OPTIONAL SOURCES tests/bench/long_forms.cc)
  add_image(stopwatch APPLICATION OPTIONAL SOURCES tests/bench/stopwatch.cc)
  add_image(timed_download APPLICATION OPTIONAL SOURCES tests/bench/timed_download.cc USES update)
  add_custom_target(benchmarks)
  add_dependencies(benchmarks meter long_forms stopwatch timed_download)
  return()
endif()

if(VORN_VARIANT STREQUAL bench)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(pixman REQUIRED IMPORTED_TARGET pixman-1)
  add_executable(kit_bench tests/bench/kit_bench.cc)
  target_link_libraries(kit_bench PRIVATE graphics PkgConfig::pixman)
  return()
endif()

find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

# Files that the host tests read. Add to it with target_sources(test_data PRIVATE <file>).
add_custom_target(test_data)
add_dependencies(test_data fonts_and_art)

# The simulated firmware: the system table and the hardware.
glob_sources(sources tests/host/firmware)
glob_sources(board_forms board/services/forms)
add_library(simulated_firmware STATIC ${sources} ${board_forms})
add_dependencies(simulated_firmware generated_headers)
target_link_libraries(simulated_firmware PUBLIC platform png zlib GTest::gmock)
target_compile_definitions(simulated_firmware PUBLIC
                           SOURCE_FOLDER="../../" BUILD_FOLDER="")

if(VORN_VARIANT STREQUAL fuzz)
  # Of the layers above the engine only the readers are compiled, which halves the build. The linker
  # drops those of their functions that would need the screens.
  file(GLOB readers CONFIGURE_DEPENDS
       app/dialogs/setting_changes.cc app/favorites/favorites.cc
       app/form_rows/pages.cc app/form_rows/question_values.cc
       update/image/*.cc update/net/*_message.cc update/net/index.cc update/net/zip.cc
       update/net/ppp/*.cc update/net/transport.cc toolkit/control/bound_value.cc)
  add_library(fuzz_support STATIC ${readers} tests/fuzz/boot_machine.cc
              tests/host/forms/forms_fixture.cc)
  target_link_libraries(fuzz_support PUBLIC engine toolkit simulated_firmware lzma uthash)
  target_compile_options(fuzz_support PRIVATE -ffunction-sections)
  target_link_options(fuzz_support PUBLIC LINKER:--gc-sections)
  add_library(fuzz_main OBJECT tests/fuzz/fuzz.cc tests/host/forms/fake_setup.cc)
  add_dependencies(fuzz_main generated_headers)

  # Each file of tests/fuzz/targets is a program.
  add_custom_target(fuzz_targets)
  glob_sources(targets tests/fuzz/targets)
  foreach(source ${targets})
    get_filename_component(name ${source} NAME_WE)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE fuzz_main fuzz_support -fsanitize=fuzzer)
    add_dependencies(fuzz_targets fuzz_${name})
  endforeach()
  return()
endif()

# add_host_tests(<name> FOLDERS <folder of tests/host>... USES <target>...)
# ctest starts each test in a process of its own, so the driver's globals are always fresh.
function(add_host_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES")
  foreach(folder ${arg_FOLDERS})
    glob_sources(found tests/host/${folder})
    list(APPEND all_sources ${found})
  endforeach()
  add_executable(${name} tests/host/main.cc ${all_sources})
  add_dependencies(${name} test_data)
  target_link_libraries(${name} PRIVATE ${arg_USES} simulated_firmware)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES LABELS ${name} TIMEOUT 600)
endfunction()

# Each layer's tests link that layer and what it uses. What a layer above would install, a test
# support file installs in its place.
add_host_tests(platform_tests FOLDERS platform USES platform)
add_host_tests(graphics_tests FOLDERS graphics USES graphics)
add_host_tests(core_tests FOLDERS core USES core)
add_host_tests(forms_tests FOLDERS forms USES forms)
add_host_tests(engine_tests FOLDERS engine USES engine)
target_sources(engine_tests PRIVATE tests/host/core/boot/boot_fixture.cc
               tests/host/forms/fake_setup.cc tests/host/forms/forms_fixture.cc)
add_host_tests(toolkit_tests FOLDERS toolkit USES toolkit)
add_host_tests(app_tests FOLDERS app update board USES update)
target_sources(app_tests PRIVATE board/services/keyboard_panel.cc board/services/pointer_events.cc
               board/services/hardware/fan_controller.cc board/services/hardware/memory_profiles.cc)

# The rig that drives the graphical setup.
target_sources(toolkit_tests PRIVATE board/services/image_provider.cc)
target_sources(app_tests PRIVATE board/services/image_provider.cc tests/host/toolkit/rig.cc)
