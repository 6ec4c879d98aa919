# The loops of gte_irq.c: (out, count), one word stored per iteration.
# The GTE command is SQR (sf 0): MAC1-3 = IR1-3 squared, IR1-3 = MAC1-3.
    .set noreorder
    .set noat
    .text

# A GTE command at the loop head: IR1 = 1 + (k & 127), out[k] = IR1 squared.
    .globl loop_gte
    .globl loop_gte_end
    .globl loop_gte_head
    .ent loop_gte
loop_gte:
    move    $t2, $zero
    li      $t1, 1
    mtc2    $t1, $9
    nop
loop_gte_head:
1:  .word   0x4A000028          # sqr (the head)
    nop
    nop
    mfc2    $t0, $25
    nop
    sw      $t0, 0($a0)
    addiu   $a0, $a0, 4
    addiu   $t2, $t2, 1
    andi    $t1, $t2, 127
    addiu   $t1, $t1, 1
    mtc2    $t1, $9
    bne     $t2, $a1, 1b
    nop
    jr      $ra
    nop
loop_gte_end:
    .end loop_gte

# A COP2 move at the loop head, the command further down; same results.
    .globl loop_move
    .globl loop_move_end
    .globl loop_move_head
    .ent loop_move
loop_move:
    move    $t2, $zero
    li      $t1, 1
loop_move_head:
1:  mtc2    $t1, $9             # the head
    nop
    .word   0x4A000028          # sqr
    nop
    nop
    mfc2    $t0, $25
    nop
    sw      $t0, 0($a0)
    addiu   $a0, $a0, 4
    addiu   $t2, $t2, 1
    andi    $t1, $t2, 127
    bne     $t2, $a1, 1b
    addiu   $t1, $t1, 1
    jr      $ra
    nop
loop_move_end:
    .end loop_move

# A plain instruction at the loop head: out[k] = 3 (k + 1).
    .globl loop_plain
    .globl loop_plain_end
    .globl loop_plain_head
    .ent loop_plain
loop_plain:
    move    $t2, $zero
    move    $t3, $zero
loop_plain_head:
1:  addiu   $t3, $t3, 3         # the head
    sw      $t3, 0($a0)
    addiu   $a0, $a0, 4
    addiu   $t2, $t2, 1
    bne     $t2, $a1, 1b
    nop
    jr      $ra
    nop
loop_plain_end:
    .end loop_plain

# A SYSCALL (a0 = 0: changes nothing) at the loop head, then a long straight
# run: interpreted code is checked for interrupts at a transfer once a few
# thousand instructions ran, so the checks land at the head. out[k] is
# 5000 (k + 1).
    .globl loop_syscall
    .globl loop_syscall_end
    .globl loop_syscall_head
    .ent loop_syscall
loop_syscall:
    move    $t0, $a0
    move    $a0, $zero
    move    $t2, $zero
    move    $t3, $zero
loop_syscall_head:
1:  syscall                     # the head
    .rept 5000
    addiu   $t3, $t3, 1
    .endr
    sw      $t3, 0($t0)
    addiu   $t0, $t0, 4
    addiu   $t2, $t2, 1
    bne     $t2, $a1, 1b
    nop
    jr      $ra
    nop
loop_syscall_end:
    .end loop_syscall
