# PE32+ images for x86-64 UEFI. The compiler's own calling convention is the firmware's.
set(VORN_VARIANT firmware)
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(flags
    -O2 -g1 -DNDEBUG
    -ffunction-sections -fno-asynchronous-unwind-tables -fno-stack-protector -fno-math-errno
    -mcmodel=small -mno-stack-arg-probe -mno-ms-bitfields -mstringop-strategy=libcall
    # The C functions are our own, in platform/runtime, and come from no DLL.
    -D_CRTIMP= -D__USE_MINGW_ANSI_STDIO=0 -D__USE_MINGW_SETJMP_NON_SEH -D__CRT__NO_INLINE)
list(JOIN flags " " CMAKE_C_FLAGS_INIT)
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT} -fno-threadsafe-statics")
