// FreeType for fonts in memory: no files, no bytecode interpreter, only Unicode character maps.
#pragma once

#define FT_CONFIG_OPTION_DISABLE_STREAM_SUPPORT
#define FT_CONFIG_OPTION_INLINE_MULFIX
#define FT_CONFIG_OPTION_FORCE_INT64
#define FT_RENDER_POOL_SIZE 16384L
#define FT_MAX_MODULES 4

#define TT_CONFIG_CMAP_FORMAT_4
#define TT_CONFIG_CMAP_FORMAT_12
#define TT_CONFIG_OPTION_MAX_RUNNABLE_OPCODES 0

// A header of the base module needs these even without the PostScript drivers.
#define T1_MAX_CHARSTRINGS_OPERANDS 256
#define T1_MAX_SUBRS_CALLS 16
