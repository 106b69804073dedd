# The libraries, compiled from Debian's source packages with only the modules that we call.

# add_foreign(<name> <package folder> SOURCES <file>... INCLUDE <folder>... [DEFINE ...] [USES ...])
function(add_foreign name package)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;INCLUDE;DEFINE;USES")
  list(TRANSFORM arg_SOURCES PREPEND ${VORN_SOURCES}/${package}/)
  list(TRANSFORM arg_INCLUDE PREPEND ${VORN_SOURCES}/${package}/)
  file(GLOB sources ${arg_SOURCES})
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${sources})
  target_include_directories(${name} SYSTEM PUBLIC ${arg_INCLUDE})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINE})
  # They are not ours to mend, so only AddressSanitizer watches them.
  target_compile_options(${name} PRIVATE -O2 -w -fno-sanitize=undefined)
  target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()

add_foreign(zlib zlib INCLUDE . DEFINE NO_GZIP
            SOURCES adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)
if(VORN_VARIANT STREQUAL host)
  # For the screenshots of the host tests.
  foreach(source compress.c deflate.c trees.c)
    target_sources(zlib PRIVATE ${VORN_SOURCES}/zlib/${source})
  endforeach()
endif()

# Reading only, and nothing of the operating system.
file(STRINGS ${VORN_SOURCES}/libpng1.6/scripts/pnglibconf.h.prebuilt options REGEX "^#define PNG_")
list(FILTER options EXCLUDE REGEX "WRITE|SAVE_INT|STDIO|CONSOLE_IO|SIMPLIFIED|PROGRESSIVE|FLOATING|_tIME")
list(FILTER options EXCLUDE REGEX "TIME_RFC|_(TEXT|tEXt|zTXt|iTXt|iCCP|sCAL|pCAL|COMPRESSED_TEXT)_SUP")
list(JOIN options "\n" options)
file(CONFIGURE OUTPUT ${GENERATED}/png/pnglibconf.h @ONLY
     CONTENT "#ifndef PNGLCONF_H\n#define PNGLCONF_H\n@options@\n#endif\n")
add_foreign(png libpng1.6 INCLUDE . USES zlib DEFINE PNG_ABORT=abort
            SOURCES png.c pngerror.c pngget.c pngmem.c pngread.c pngrio.c pngrtran.c pngrutil.c
                    pngset.c pngtrans.c)
target_include_directories(png SYSTEM PUBLIC ${GENERATED}/png)

add_foreign(freetype freetype INCLUDE include DEFINE FT2_BUILD_LIBRARY
            SOURCES src/base/ftbase.c src/base/ftbbox.c src/base/ftbitmap.c src/base/ftdebug.c
                    src/base/ftglyph.c src/base/ftinit.c src/base/ftstroke.c src/base/ftsynth.c
                    src/base/ftsystem.c src/sfnt/sfnt.c src/smooth/smooth.c src/truetype/truetype.c)
target_compile_definitions(freetype PUBLIC
                           [[FT_CONFIG_OPTIONS_H="cmake/config/freetype_options.h"]]
                           [[FT_CONFIG_MODULES_H="cmake/config/freetype_modules.h"]])

add_foreign(lzma xz-utils/src
            INCLUDE liblzma/api common liblzma/common liblzma/check liblzma/lz liblzma/lzma
                    liblzma/rangecoder liblzma/delta liblzma/simple
            DEFINE HAVE_DECODER_LZMA1 HAVE_DECODERS HAVE_STDBOOL_H HAVE_STDINT_H HAVE_INTTYPES_H
                   HAVE_LIMITS_H HAVE_STRING_H
            SOURCES liblzma/common/alone_decoder.c liblzma/common/common.c
                    liblzma/lz/lz_decoder.c liblzma/lzma/lzma_decoder.c)
target_compile_definitions(lzma PUBLIC LZMA_API_STATIC)

add_foreign(bearssl bearssl INCLUDE inc src
            SOURCES src/codec/*.c src/hash/md5.c src/hash/sha*.c src/int/i31_*.c src/int/i32_div32.c
                    src/rsa/rsa_i31_pub.c src/rsa/rsa_i31_pkcs1_vrfy.c
                    src/rsa/rsa_pkcs1_sig_unpad.c)

# Its folder is the host's own, which the firmware compiler must not see.
configure_file(/usr/include/uthash.h ${GENERATED}/uthash/uthash.h COPYONLY)
add_library(uthash INTERFACE)
target_include_directories(uthash SYSTEM INTERFACE ${GENERATED}/uthash)
