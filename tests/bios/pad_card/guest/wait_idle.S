# wait_idle(status_address, limit): fills every register but k0, k1, sp and
# the loop's own (a0, a1, t8, t9) with a pattern (register n holds
# 0x5A5A0000 + n, ra too), then reads the byte at status_address until its
# bit 0 is set or limit passes are made, stores r1-r31 at 0x80197E00 + 4n and
# returns the passes made. Interrupts taken meanwhile must leave the pattern.
    .set noreorder
    .set noat
    .text
    .globl wait_idle
    .ent wait_idle
wait_idle:
    lui     $t9, 0x8019
    sw      $ra, 0x7F80($t9)
    sw      $s0, 0x7F84($t9)
    sw      $s1, 0x7F88($t9)
    sw      $s2, 0x7F8C($t9)
    sw      $s3, 0x7F90($t9)
    sw      $s4, 0x7F94($t9)
    sw      $s5, 0x7F98($t9)
    sw      $s6, 0x7F9C($t9)
    sw      $s7, 0x7FA0($t9)
    sw      $gp, 0x7FA4($t9)
    sw      $fp, 0x7FA8($t9)
    lui     $at, 0x5A5A
    ori     $v0, $at, 2
    ori     $v1, $at, 3
    ori     $a2, $at, 6
    ori     $a3, $at, 7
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
    ori     $ra, $at, 31
    ori     $at, $at, 1
    move    $t8, $zero
1:  lbu     $t9, 0($a0)
    nop
    andi    $t9, $t9, 1
    bne     $t9, $zero, 2f
    nop
    addiu   $t8, $t8, 1
    bne     $t8, $a1, 1b
    nop
2:  lui     $t9, 0x8019
    sw      $1, 0x7E04($t9)
    sw      $2, 0x7E08($t9)
    sw      $3, 0x7E0C($t9)
    sw      $6, 0x7E18($t9)
    sw      $7, 0x7E1C($t9)
    sw      $8, 0x7E20($t9)
    sw      $9, 0x7E24($t9)
    sw      $10, 0x7E28($t9)
    sw      $11, 0x7E2C($t9)
    sw      $12, 0x7E30($t9)
    sw      $13, 0x7E34($t9)
    sw      $14, 0x7E38($t9)
    sw      $15, 0x7E3C($t9)
    sw      $16, 0x7E40($t9)
    sw      $17, 0x7E44($t9)
    sw      $18, 0x7E48($t9)
    sw      $19, 0x7E4C($t9)
    sw      $20, 0x7E50($t9)
    sw      $21, 0x7E54($t9)
    sw      $22, 0x7E58($t9)
    sw      $23, 0x7E5C($t9)
    sw      $28, 0x7E70($t9)
    sw      $30, 0x7E78($t9)
    sw      $31, 0x7E7C($t9)
    lw      $ra, 0x7F80($t9)
    lw      $s0, 0x7F84($t9)
    lw      $s1, 0x7F88($t9)
    lw      $s2, 0x7F8C($t9)
    lw      $s3, 0x7F90($t9)
    lw      $s4, 0x7F94($t9)
    lw      $s5, 0x7F98($t9)
    lw      $s6, 0x7F9C($t9)
    lw      $s7, 0x7FA0($t9)
    lw      $gp, 0x7FA4($t9)
    lw      $fp, 0x7FA8($t9)
    jr      $ra
    move    $v0, $t8
    .end wait_idle
