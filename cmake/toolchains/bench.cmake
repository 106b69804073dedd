# The host benchmarks: optimised as the firmware is, and without the sanitizers.
set(VORN_VARIANT bench)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

set(CMAKE_C_FLAGS_INIT "-O2 -g1 -DNDEBUG")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
set(CMAKE_EXE_LINKER_FLAGS_INIT -fuse-ld=lld)
