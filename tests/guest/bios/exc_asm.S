# regs_around(code, status1, status2, mode): fills every register but k0, k1,
# sp and ra with a pattern (register n holds 0x5A5A0000 + n), hi and lo too,
# then (mode 0) issues SYSCALL with a0 = code, or (mode 1) spins until the
# words at status1 and status2 both read 0x4000 (two events made ready by
# interrupts), and stores r1-r31, hi and lo at 0x7E00 + 4n (hi 0x7E80, lo
# 0x7E84). at and v0 are the loop's (at = the last word read, v0 = 0x4000).
    .set noreorder
    .set noat
    .text
    .globl regs_around
    .ent regs_around
regs_around:
    sw      $s0, 0x7E90($zero)
    sw      $s1, 0x7E94($zero)
    sw      $s2, 0x7E98($zero)
    sw      $s3, 0x7E9C($zero)
    sw      $s4, 0x7EA0($zero)
    sw      $s5, 0x7EA4($zero)
    sw      $s6, 0x7EA8($zero)
    sw      $s7, 0x7EAC($zero)
    sw      $gp, 0x7EB0($zero)
    sw      $fp, 0x7EB4($zero)
    move    $t8, $a0          # code
    move    $t9, $a3          # mode
    lui     $at, 0x5A5A
    ori     $v1, $at, 3
    ori     $t0, $at, 8
    ori     $t1, $at, 9
    ori     $t2, $at, 10
    ori     $t3, $at, 11
    ori     $t4, $at, 12
    ori     $t5, $at, 13
    ori     $t6, $at, 14
    ori     $t7, $at, 15
    ori     $s0, $at, 16
    ori     $s1, $at, 17
    ori     $s2, $at, 18
    ori     $s3, $at, 19
    ori     $s4, $at, 20
    ori     $s5, $at, 21
    ori     $s6, $at, 22
    ori     $s7, $at, 23
    ori     $gp, $at, 28
    ori     $fp, $at, 30
    ori     $a3, $at, 0x80
    mthi    $a3
    ori     $a3, $at, 0x84
    mtlo    $a3
    ori     $a3, $at, 7
    bne     $t9, $zero, spin
    ori     $t9, $at, 25
    move    $a0, $t8
    ori     $t8, $at, 24
    ori     $a1, $at, 5
    ori     $a2, $at, 6
    ori     $v0, $at, 2
    ori     $at, $at, 1
    syscall
    b       store
    nop
spin:
    ori     $t8, $at, 24
    li      $v0, 0x4000
1:  lw      $at, 0($a1)
    nop
    bne     $at, $v0, 1b
    nop
    lw      $at, 0($a2)
    nop
    bne     $at, $v0, 1b
    nop
store:
    sw      $1, 0x7E04($zero)
    sw      $2, 0x7E08($zero)
    sw      $3, 0x7E0C($zero)
    sw      $4, 0x7E10($zero)
    sw      $5, 0x7E14($zero)
    sw      $6, 0x7E18($zero)
    sw      $7, 0x7E1C($zero)
    sw      $8, 0x7E20($zero)
    sw      $9, 0x7E24($zero)
    sw      $10, 0x7E28($zero)
    sw      $11, 0x7E2C($zero)
    sw      $12, 0x7E30($zero)
    sw      $13, 0x7E34($zero)
    sw      $14, 0x7E38($zero)
    sw      $15, 0x7E3C($zero)
    sw      $16, 0x7E40($zero)
    sw      $17, 0x7E44($zero)
    sw      $18, 0x7E48($zero)
    sw      $19, 0x7E4C($zero)
    sw      $20, 0x7E50($zero)
    sw      $21, 0x7E54($zero)
    sw      $22, 0x7E58($zero)
    sw      $23, 0x7E5C($zero)
    sw      $24, 0x7E60($zero)
    sw      $25, 0x7E64($zero)
    sw      $26, 0x7E68($zero)
    sw      $27, 0x7E6C($zero)
    sw      $28, 0x7E70($zero)
    sw      $29, 0x7E74($zero)
    sw      $30, 0x7E78($zero)
    sw      $31, 0x7E7C($zero)
    mfhi    $t0
    sw      $t0, 0x7E80($zero)
    mflo    $t0
    sw      $t0, 0x7E84($zero)
    lw      $s0, 0x7E90($zero)
    lw      $s1, 0x7E94($zero)
    lw      $s2, 0x7E98($zero)
    lw      $s3, 0x7E9C($zero)
    lw      $s4, 0x7EA0($zero)
    lw      $s5, 0x7EA4($zero)
    lw      $s6, 0x7EA8($zero)
    lw      $s7, 0x7EAC($zero)
    lw      $gp, 0x7EB0($zero)
    lw      $fp, 0x7EB4($zero)
    jr      $ra
    nop
    .end regs_around

# misaligned_load(): a word load from an odd address (address error).
    .globl misaligned_load
    .ent misaligned_load
misaligned_load:
    lw      $v0, 0x7E01($zero)
    jr      $ra
    nop
    .end misaligned_load
