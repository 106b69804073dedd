// setjmp and longjmp, with which FreeType and libpng leave their decoders. The 256-byte buffer
// takes the registers that a callee must preserve, the stack pointer and the return address.

asm(R"(
  .text
  .globl _setjmp
_setjmp:
  .set slot, 0
  .irp register, rbx, rbp, rsi, rdi, r12, r13, r14, r15
  mov %\register, slot(%rcx)
  .set slot, slot + 8
  .endr
  .irp number, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
  movups %xmm\number, slot(%rcx)
  .set slot, slot + 16
  .endr
  lea 8(%rsp), %rax
  mov %rax, slot(%rcx)
  mov (%rsp), %rax
  mov %rax, slot + 8(%rcx)
  xor %eax, %eax
  ret

  .globl longjmp
longjmp:
  .set slot, 0
  .irp register, rbx, rbp, rsi, rdi, r12, r13, r14, r15
  mov slot(%rcx), %\register
  .set slot, slot + 8
  .endr
  .irp number, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
  movups slot(%rcx), %xmm\number
  .set slot, slot + 16
  .endr
  mov slot(%rcx), %rsp
  mov %edx, %eax
  cmp $1, %eax  # A value of 0 comes back as 1.
  adc $0, %eax
  jmp *slot + 8(%rcx)
)");
