# Start-up of a guest test program: zeroes the bss, calls main(a0, a1) with
# the arguments it was started with and returns main's result to whoever
# started it, with that caller's ra and gp intact (a loader sets sp).
    .set noreorder
    .set noat
    .section .text.start, "ax", @progbits
    .globl _start
    .ent _start
_start:
    addiu   $sp, $sp, -24
    sw      $ra, 20($sp)
    sw      $gp, 16($sp)
    la      $gp, _gp
    la      $t0, __bss_start
    la      $t1, __bss_end
1:  beq     $t0, $t1, 2f
    nop
    sw      $zero, 0($t0)
    b       1b
    addiu   $t0, $t0, 4
2:  jal     main
    nop
    lw      $ra, 20($sp)
    lw      $gp, 16($sp)
    jr      $ra
    addiu   $sp, $sp, 24
    .end _start
