// Where the language and its library would throw or abort, the machine stops with a message.

#include <bits/functexcept.h>

#include <cstdlib>
#include <exception>

#include "platform/debug.h"

extern "C" void abort() { Panic("abort"); }
extern "C" void exit(int) { Panic("exit"); }
extern "C" void __cxa_pure_virtual() { Panic("call of a pure virtual function"); }

namespace std {

void terminate() noexcept { Panic("terminate"); }
void __throw_bad_alloc() { Panic("out of memory"); }
void __throw_bad_array_new_length() { Panic("array too long"); }
void __throw_bad_function_call() { Panic("call of an empty function"); }
void __throw_length_error(const char* where) { Panic(where); }
void __throw_logic_error(const char* where) { Panic(where); }
void __throw_out_of_range(const char* where) { Panic(where); }
void __throw_out_of_range_fmt(const char* where, ...) { Panic(where); }

}  // namespace std
