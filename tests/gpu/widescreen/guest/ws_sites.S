# Widescreen site probe: runs one instruction of each kind the interpreter
# widens at a listed site and stores what it computed as word i of the result
# block at 0x80180000, the address of site i at 0x80180100 + 4 * i, and the
# count at 0x801801FC. Then runs RTPT sixteen times (48 projected vertices).
    .set noreorder
    .set noat
    .text
    .globl main
    .ent main

#define SITE(i, label) la $t0, label; sw $t0, 0x100 + 4 * (i)($t9)

main:
    lui     $t9, 0x8018
    la      $a2, probe_data

    # 0: SLTI against the screen width.
    li      $a0, 340
s_slti:
    slti    $v0, $a0, 320
    sw      $v0, 0($t9)
    SITE(0, s_slti)

    # 1: SLTIU range test.
    li      $a0, 330
s_range:
    sltiu   $v0, $a0, 320
    sw      $v0, 4($t9)
    SITE(1, s_range)

    # 2: BLTZ: 1 when taken.
    li      $a0, -20
    li      $v0, 0
s_bltz:
    bltz    $a0, 1f
    nop
    b       2f
    nop
1:  li      $v0, 1
2:  sw      $v0, 8($t9)
    SITE(2, s_bltz)

    # 3: BGEZ: 1 when taken.
    li      $v0, 0
s_bgez:
    bgez    $a0, 1f
    nop
    b       2f
    nop
1:  li      $v0, 1
2:  sw      $v0, 12($t9)
    SITE(3, s_bgez)

    # 4: BEQ at a branch-keep site: 1 when taken.
    li      $a0, 7
    li      $a1, 7
    li      $v0, 0
s_keep:
    beq     $a0, $a1, 1f
    nop
    b       2f
    nop
1:  li      $v0, 1
2:  sw      $v0, 16($t9)
    SITE(4, s_keep)

    # 5: negation at a negsub site.
    li      $a0, 10
s_negsub:
    subu    $v0, $zero, $a0
    sw      $v0, 20($t9)
    SITE(5, s_negsub)

    # 6: ADDIU at a bias site.
    li      $a0, 100
s_bias:
    addiu   $v0, $a0, 5
    sw      $v0, 24($t9)
    SITE(6, s_bias)

    # 7: ADDIU loading a view half-angle.
s_angle:
    addiu   $v0, $zero, 512
    sw      $v0, 28($t9)
    SITE(7, s_angle)

    # 8: ADDIU loading a signed screen bound.
s_bound:
    addiu   $v0, $zero, -10
    sw      $v0, 32($t9)
    SITE(8, s_bound)

    # 9: LH of a clip edge (0).
s_clip:
    lh      $v0, 0($a2)
    nop
    sw      $v0, 36($t9)
    SITE(9, s_clip)

    # 10: LW of a clip-plane normal x (1000).
s_plane:
    lw      $v0, 4($a2)
    nop
    sw      $v0, 40($t9)
    SITE(10, s_plane)

    # 11: SH of a backdrop x (0), read back.
    li      $a0, 0
s_backdrop:
    sh      $a0, 8($a2)
    lh      $v0, 8($a2)
    nop
    sw      $v0, 44($t9)
    SITE(11, s_backdrop)

    # 12: SLTU at a scale site (1000 < 1200).
    li      $a0, 1000
    li      $a1, 1200
s_scale:
    sltu    $v0, $a0, $a1
    sw      $v0, 48($t9)
    SITE(12, s_scale)

    # 13: SLT at a keep site (1 < 0).
    li      $a0, 1
    li      $a1, 0
s_keepslt:
    slt     $v0, $a0, $a1
    sw      $v0, 52($t9)
    SITE(13, s_keepslt)

    # 14: ORI loading a signed screen bound.
s_ori:
    ori     $v0, $zero, 10
    sw      $v0, 56($t9)
    SITE(14, s_ori)

    li      $t0, 15
    sw      $t0, 0x1FC($t9)

    # Sixteen perspective transformations of three vertices.
    li      $t1, 16
3:  .word   0x4A280030
    addiu   $t1, $t1, -1
    bnez    $t1, 3b
    nop

    jr      $ra
    move    $v0, $zero
    .end main

    .data
    .align 2
probe_data:
    .word   0
    .word   1000
    .word   0
